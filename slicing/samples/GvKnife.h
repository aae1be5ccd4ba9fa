#pragma once
// A blade that cuts what its trigger touches (with KnifeSliceableAsync on the target): it tracks
// its own movement each frame, and the cutting plane holds the blade and the movement.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Gorvane::ObjectSlicerSamples {

class GvKnife final : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);

    void Awake() override;
    void Update() override;

    /// World point at the local offset `_origin`.
    glm::vec3 Origin() const;
    /// The blade's world direction (`_direction` turned by the object's rotation).
    glm::vec3 BladeDirection() const;
    /// Unit world movement since the previous frame (zero when it did not move).
    glm::vec3 MoveDirection() const;
    /// Starts a new cut: a new slice id, so every object can be cut once more.
    void BeginNewSlice();

    std::int32_t SliceID = 0;
    glm::vec3 _origin{0.f, -1.f, 0.f};
    glm::vec3 _direction{0.f, 1.f, 0.f};

private:
    glm::vec3 _prevPos{0.f};
    glm::vec3 _pos{0.f};
};

}  // namespace Gorvane::ObjectSlicerSamples
