/*
 * Static entry points that check their arguments and hand the work to the current PhysicsWorld.
 * Calls made without a world log an error and return a neutral result: no hit, an empty list or a
 * default setting. Queries refuse NaN and infinite input before it reaches Bullet, though an
 * infinite maximum distance is allowed. The sphere cast and both capsule casts share one sweep in
 * the world, while the overlap queries build a temporary Bullet shape and pass it on.
 */
#include "engine/physics/Physics.h"

#include "engine/io/Check.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

// Every entry point comes here first.
PhysicsWorld* Current(const char* what) {
#ifndef NDEBUG
    // Debug builds check the calling thread here; with NDEBUG defined the check is compiled out.
    Check::MainThreadOnly(__FILE__, __LINE__, (std::string("Physics::") + what).c_str());
#endif
    // Callers have to handle null: the error is logged here, but the call goes on with its own
    // fallback.
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) Log::Error(std::string("Physics::") + what + " without a World: create one first");
    return w;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// An infinite distance is the default; NaN is a caller's bug.
bool FiniteRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    // Tests the distance with isnan and not isfinite, so that infinity passes as "no limit".
    return Finite(origin) && Finite(direction) && !std::isnan(maxDistance);
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

constexpr const char* RAY_FIX =
    "ray query with a NaN or infinite origin, direction or distance; check the caller's "
    "arithmetic (a normalised zero vector gives NaN)";
constexpr const char* SWEEP_FIX =
    "sweep with a NaN or infinite point, radius, direction or distance; check the caller's "
    "arithmetic";
constexpr const char* LAYER_FIX = "layers are 0 to 31; use LayerMask::NameToLayer";

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // The world is looked up before the arguments are checked, so a missing world is logged even
    // when the ray is bad too.
    PhysicsWorld* w = Current("Raycast");
    ENGINE_FAIL_COND_V_MSG(!FiniteRay(origin, direction, maxDistance), false, RAY_FIX);
    return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current("Raycast");
    ENGINE_FAIL_COND_V_MSG(!FiniteRay(origin, direction, maxDistance), false, RAY_FIX);
    // Passing null for the hit asks the world for a yes or no only.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    // Declared before the checks because the failure path returns it, still empty, as the result.
    std::vector<RaycastHit> out;
    PhysicsWorld* w = Current("RaycastAll");
    ENGINE_FAIL_COND_V_MSG(!FiniteRay(origin, direction, maxDistance), out, RAY_FIX);
    if (w) w->RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
    return out;
}

int Physics::CapsuleCastNonAlloc(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                 const glm::vec3& direction, RaycastHit* results, int capacity,
                                 float maxDistance, int layerMask,
                                 QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current("CapsuleCastNonAlloc");
    // A null buffer is accepted when capacity is 0; with a larger capacity the world would have
    // nowhere to write its hits.
    ENGINE_FAIL_COND_V_MSG(capacity < 0 || (capacity > 0 && !results), 0,
                           "CapsuleCastNonAlloc: pass a buffer of `capacity` hits (and a "
                           "capacity of 0 or more)");
    // FiniteRay repeats the test of point1 but is needed for the direction and the distance.
    ENGINE_FAIL_COND_V_MSG(!Finite(point1) || !Finite(point2) || !std::isfinite(radius) ||
                               !FiniteRay(point1, direction, maxDistance),
                           0, SWEEP_FIX);
    return w ? w->CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, triggers,
                              results, capacity)
             : 0;
}

bool Physics::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                          const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                          int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current("CapsuleCast");
    ENGINE_FAIL_COND_V_MSG(!Finite(point1) || !Finite(point2) || !std::isfinite(radius) ||
                               !FiniteRay(point1, direction, maxDistance),
                           false, SWEEP_FIX);
    // Room for one hit is enough here, as the count returned is only compared with 0.
    return w && w->CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, triggers,
                               &hit, 1) > 0;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current("SphereCast");
    ENGINE_FAIL_COND_V_MSG(!std::isfinite(radius) || !FiniteRay(origin, direction, maxDistance),
                           false, SWEEP_FIX);
    // A sphere is swept as a capsule whose two end points coincide, so it shares the capsule's
    // code path.
    return w && w->CapsuleCast(origin, origin, radius, direction, maxDistance, layerMask, triggers,
                               &hit, 1) > 0;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld* w = Current("OverlapSphere");
    ENGINE_FAIL_COND_V_MSG(!Finite(center) || !std::isfinite(radius), out,
                           "OverlapSphere: centre and radius must be finite numbers; check the "
                           "caller's arithmetic");
    // Written as !(radius > 0) so that zero, negative and NaN radii all give an empty list.
    // Summing the coordinates tests them in one call; it also turns away finite values so large
    // that their sum overflows to infinity.
    if (!w || !std::isfinite(radius) || !(radius > 0.f) ||
        !std::isfinite(center.x + center.y + center.z))
        return out;
    // The shape lives on the stack, so it exists only for the duration of this query.
    btSphereShape sphere(radius);
    w->Overlap(sphere,
               btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z)),
               layerMask, triggers, out);
    return out;
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld* w = Current("OverlapBox");
    ENGINE_FAIL_COND_V_MSG(
        !Finite(center) || !Finite(halfExtents) ||
            !std::isfinite(orientation.x + orientation.y + orientation.z + orientation.w),
        out,
        "OverlapBox: centre, extents and orientation must be finite numbers; "
        "check the caller's arithmetic");
    // A negative extent describes the same box as its positive value, so the sign is dropped
    // before the sizes are used.
    const glm::vec3 h = glm::abs(halfExtents);
    if (!w || !std::isfinite(h.x + h.y + h.z) || !std::isfinite(center.x + center.y + center.z) ||
        !std::isfinite(orientation.x + orientation.y + orientation.z + orientation.w)) {
        return out;
    }
    // Each half extent is raised to at least 0.0001, so a flat box, say one with a height of 0,
    // still has some volume to test.
    btBoxShape box(btVector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)));
    // The margin is a quarter of the smallest half extent, at most 0.04: 0.5 gives 0.125 and is
    // cut to 0.04, while 0.1 gives 0.025. This keeps the margin well inside thin boxes. Bullet's
    // box takes the margin out of its inner size, so the outer size stays the same.
    box.setMargin(std::min(0.04f, 0.25f * std::max(1e-4f, std::min(h.x, std::min(h.y, h.z)))));
    // Bullet expects a unit quaternion for a rotation; one of another length would distort the
    // transform. btQuaternion takes x, y, z, w, whereas glm's constructor by default puts w first.
    const glm::quat q = glm::normalize(orientation);
    w->Overlap(
        box, btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(center.x, center.y, center.z)),
        layerMask, triggers, out);
    return out;
}

bool Physics::ComputePenetration(const Collider* a, const glm::vec3& positionA,
                                 const glm::quat& rotationA, const Collider* b,
                                 const glm::vec3& positionB, const glm::quat& rotationB,
                                 glm::vec3& direction, float& distance) {
    // Cleared before anything can return, so the caller reads zeros and not old values when there
    // is no world.
    direction = glm::vec3(0.f);
    distance = 0.f;
    PhysicsWorld* w = Current("ComputePenetration");
    return w && w->ComputePenetration(a, positionA, rotationA, b, positionB, rotationB, direction,
                                      distance);
}

void Physics::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
    // The setting is kept by the current world, so without one the call changes nothing beyond
    // logging the error.
    if (PhysicsWorld* w = Current("IgnoreCollision")) w->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    PhysicsWorld* w = Current("GetIgnoreCollision");
    return w && w->IsIgnored(a, b);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Checked before the world is asked, since a layer outside 0 to 31 has no bit in a 32-bit
    // mask.
    ENGINE_FAIL_COND_MSG(!ValidLayer(layer1) || !ValidLayer(layer2), LAYER_FIX);
    if (PhysicsWorld* w = Current("IgnoreLayerCollision"))
        w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = Current("GetIgnoreLayerCollision");
    ENGINE_FAIL_COND_V_MSG(!ValidLayer(layer1) || !ValidLayer(layer2), false, LAYER_FIX);
    if (!w) return false;
    // The world answers whether two layers collide, the opposite of the question asked here, hence
    // the negation. The line above returns false without a world, meaning that nothing is ignored.
    return !w->LayersCollide(layer1, layer2);
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = Current("gravity");
    // Without a world this gives 9.81 m/s² downwards along y, so callers that compute with gravity
    // still get a usable number.
    return w ? w->gravity() : glm::vec3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsWorld* w = Current("SetGravity")) w->SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = Current("queriesHitTriggers");
    // Reads as true without a world; otherwise the world's own setting is returned.
    return !w || w->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = Current("SetQueriesHitTriggers")) w->SetQueriesHitTriggers(hit);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = Current("SyncTransforms")) w->SyncTransforms();
}

}  // namespace Engine
