/*
 * Keeps two position samples, shifted on each Update, and derives the movement direction from
 * them, while the origin and blade direction come from the current transform. A cut's identity is
 * the SliceID, which changes only through BeginNewSlice here.
 */
#include "slicing/samples/GvKnife.h"

#include <glm/glm.hpp>

#include "engine/scene/Transform.h"
#include "slicing/game/SliceIdProvider.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicerSamples::GvKnife, "GvKnife");

namespace Gorvane::ObjectSlicerSamples {

void GvKnife::Reflect(Engine::FieldList& f) {
    f.Field("_origin", &GvKnife::_origin).Field("_direction", &GvKnife::_direction);
}

void GvKnife::Awake() {
    // Equal samples make MoveDirection zero until an Update finds the object elsewhere.
    _prevPos = _pos = transform()->position();
}

void GvKnife::Update() {
    _prevPos = _pos;
    _pos = transform()->position();
}

glm::vec3 GvKnife::Origin() const {
    return transform()->TransformPoint(_origin);
}

glm::vec3 GvKnife::BladeDirection() const {
    const float length = glm::length(_direction);
    return transform()->rotation() * (length > 0.f ? _direction / length : glm::vec3(0.f));
}

glm::vec3 GvKnife::MoveDirection() const {
    const glm::vec3 d = _pos - _prevPos;
    // The threshold avoids dividing by a near-zero length.
    const float length = glm::length(d);
    return length > 1e-6f ? d / length : glm::vec3(0.f);
}

void GvKnife::BeginNewSlice() {
    SliceID = SliceIdProvider::GetNewSliceId();
}

}  // namespace Gorvane::ObjectSlicerSamples
