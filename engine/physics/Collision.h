#pragma once
// What OnCollisionEnter receives: the other side of a new contact.

#include <glm/glm.hpp>

#include "engine/scene/Object.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    /// The other collider; its rigidbody when it has one.
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    /// A contact point in world space and the contact normal, pointing from the other side
    /// towards the receiver.
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    /// Velocity of the other side relative to the receiver at the contact (m/s).
    glm::vec3 relativeVelocity{0.f};

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace Engine
