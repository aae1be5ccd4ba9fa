#pragma once
// Queries and settings of the current World's physics. Queries see colliders as of the last
// physics step, plus colliders enabled since (SyncTransforms also moves static and kinematic
// shapes to their Transforms now). Every entry point is main-thread only and answers "nothing"
// (false, 0, empty) when there is no World or the arguments are not finite.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;

class Physics {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    static constexpr int IGNORE_RAYCAST_LAYER = 1 << 2;
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~IGNORE_RAYCAST_LAYER;
    static constexpr int ALL_LAYERS = ~0;

    /// The closest hit of a ray (direction need not be unit length). Colliders that contain the
    /// origin are not hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// One hit per collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = INFINITE_DISTANCE,
        int layerMask = DEFAULT_RAYCAST_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Sweeps a capsule (hemisphere centres `point1`, `point2`) along `direction` and writes
    /// one hit per collider, nearest first, into `results` (at most `capacity`, the nearest
    /// ones). Colliders the capsule overlaps at the start are hits at distance 0. Returns the
    /// number written. Allocates nothing once warmed up.
    static int CapsuleCastNonAlloc(
        const glm::vec3& point1, const glm::vec3& point2, float radius, const glm::vec3& direction,
        RaycastHit* results, int capacity, float maxDistance = INFINITE_DISTANCE,
        int layerMask = DEFAULT_RAYCAST_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The closest hit of a capsule sweep.
    static bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                            const glm::vec3& direction, RaycastHit& hit,
                            float maxDistance = INFINITE_DISTANCE,
                            int layerMask = DEFAULT_RAYCAST_LAYERS,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                           int layerMask = DEFAULT_RAYCAST_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Colliders overlapping a sphere or a box (half extents, rotation). The pointers are valid
    /// for the calling code only: keep Ref<Collider> across frames.
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, int layerMask = ALL_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        const glm::vec3& center, const glm::vec3& halfExtents,
        const glm::quat& orientation = glm::quat(1, 0, 0, 0), int layerMask = ALL_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Whether collider a, placed at (positionA, rotationA), overlaps collider b at its pose; if
    /// so, `direction` (unit) and `distance` (> 0) are the shortest move of a that separates
    /// them. The poses are those of the colliders' Transforms (shape centres and scale apply).
    static bool ComputePenetration(const Collider* a, const glm::vec3& positionA,
                                   const glm::quat& rotationA, const Collider* b,
                                   const glm::vec3& positionB, const glm::quat& rotationB,
                                   glm::vec3& direction, float& distance);

    /// Makes the two colliders pass through each other and report no trigger or contact with
    /// each other (until called again with false, or either is destroyed).
    static void IgnoreCollision(const Collider* a, const Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    /// The layer collision matrix of the current World: by default every layer meets every
    /// layer. Applies to contacts, triggers and to nothing else (queries use masks).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    /// World gravity (m/s²), (0, -9.81, 0) by default.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);
    /// Whether queries asked with UseGlobal report triggers (true by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// Moves static shapes, triggers and kinematic bodies to their Transforms now.
    static void SyncTransforms();
};

}  // namespace Engine
