#pragma once
// Results of ray casts and sweeps.

#include <glm/glm.hpp>
#include <limits>

#include "engine/scene/Object.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  // Physics::QueriesHitTriggers() decides (true unless changed)
    Ignore = 1,
    Collide = 2,
};

struct RaycastHit {
    /// World point where the ray or swept shape first touches the collider. For a sweep that
    /// starts already overlapping the collider: a point of the overlap.
    glm::vec3 point{0.f};
    /// Surface normal at `point`, facing the query. A sweep that starts overlapping reports the
    /// reverse of its direction.
    glm::vec3 normal{0.f};
    /// Distance travelled along the direction until the hit (0 for a starting overlap).
    float distance = 0.f;
    /// The collider hit; null once it is destroyed.
    Ref<Collider> collider;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace Engine
