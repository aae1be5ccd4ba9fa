/*
 * Turns a knife's trigger contact into a Slice call on a sliceable found at this object or the
 * nearest ancestor that has one. OnEnable caches that target, OnTriggerEnter starts a routine, and
 * the routine builds the plane and cuts after a one-frame wait.
 */
#include "slicing/samples/KnifeSliceableAsync.h"

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "slicing/samples/GvKnife.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicerSamples::KnifeSliceableAsync, "KnifeSliceableAsync");

namespace Gorvane::ObjectSlicerSamples {

void KnifeSliceableAsync::OnEnable() {
    if (_found) return;
    _found = true;
    for (Engine::GameObject* go = gameObject(); go; go = go->ParentObject()) {
        for (const auto& c : go->components()) {
            if (c->IsDestroyed()) continue;
            if (auto* s = dynamic_cast<ObjectSlicer::IGvSliceableNoRepeat*>(c.get())) {
                _sliceableAsync = s;
                _sliceableComponent = c.get();
                return;
            }
        }
    }
}

ObjectSlicer::GvPlane KnifeSliceableAsync::KnifePlane(const GvKnife& knife, const glm::vec3& at) {
    const glm::vec3 blade = knife.BladeDirection();
    const glm::vec3 origin = knife.Origin();
    // Slides the origin along the blade to the spot nearest `at`: origin (2,0,0), blade (0,1,0)
    // and at (5,3,0) give (2,3,0).
    const glm::vec3 point = origin + blade * glm::dot(at - origin, blade);
    // Perpendicular to both directions, so the plane holds them: movement (1,0,0) and blade
    // (0,1,0) give normal (0,0,1).
    glm::vec3 normal = glm::cross(knife.MoveDirection(), blade);
    const float length = glm::length(normal);
    normal = length > 1e-6f ? normal / length : glm::vec3(0.f);
    return ObjectSlicer::GvPlane::FromNormalAndPoint(normal, point);
}

void KnifeSliceableAsync::OnTriggerEnter(Engine::Collider* other) {
    if (!other) return;
    GvKnife* knife = other->GetComponent<GvKnife>();
    if (!knife) return;
    StartRoutine(SliceNextFrame(this, knife));
}

Engine::Routine KnifeSliceableAsync::SliceNextFrame(Engine::Ref<KnifeSliceableAsync> self,
                                                    Engine::Ref<GvKnife> knife) {
    co_await Engine::WaitFrame{};
    KnifeSliceableAsync* s = self.Get();
    GvKnife* k = knife.Get();
    // The refs are resolved after the wait because any of these objects may have gone meanwhile.
    // Plane and SliceID are likewise read now, not at contact.
    if (!s || !k || !s->_sliceableComponent) co_return;
    const ObjectSlicer::GvPlane plane = KnifePlane(*k, s->transform()->position());
    s->_sliceableAsync->Slice(plane, k->SliceID, nullptr);
}

}  // namespace Gorvane::ObjectSlicerSamples
