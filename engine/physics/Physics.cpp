#include "engine/physics/Physics.h"

#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

PhysicsWorld* Current(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) Log::Error(std::string("Physics::") + what + " without a World: create one first");
    return w;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current("Raycast");
    return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current("Raycast");
    return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (PhysicsWorld* w = Current("RaycastAll"))
        w->RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
    return out;
}

int Physics::CapsuleCastNonAlloc(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                 const glm::vec3& direction, RaycastHit* results, int capacity,
                                 float maxDistance, int layerMask,
                                 QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current("CapsuleCastNonAlloc");
    return w ? w->CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, triggers,
                              results, capacity)
             : 0;
}

bool Physics::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                          const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                          int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current("CapsuleCast");
    return w && w->CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, triggers,
                               &hit, 1) > 0;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current("SphereCast");
    return w && w->CapsuleCast(origin, origin, radius, direction, maxDistance, layerMask, triggers,
                               &hit, 1) > 0;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld* w = Current("OverlapSphere");
    if (!w || !std::isfinite(radius) || !(radius > 0.f) ||
        !std::isfinite(center.x + center.y + center.z))
        return out;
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
    const glm::vec3 h = glm::abs(halfExtents);
    if (!w || !std::isfinite(h.x + h.y + h.z) || !std::isfinite(center.x + center.y + center.z) ||
        !std::isfinite(orientation.x + orientation.y + orientation.z + orientation.w)) {
        return out;
    }
    btBoxShape box(btVector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)));
    box.setMargin(std::min(0.04f, 0.25f * std::max(1e-4f, std::min(h.x, std::min(h.y, h.z)))));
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
    direction = glm::vec3(0.f);
    distance = 0.f;
    PhysicsWorld* w = Current("ComputePenetration");
    return w && w->ComputePenetration(a, positionA, rotationA, b, positionB, rotationB, direction,
                                      distance);
}

void Physics::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
    if (PhysicsWorld* w = Current("IgnoreCollision")) w->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    PhysicsWorld* w = Current("GetIgnoreCollision");
    return w && w->IsIgnored(a, b);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = Current("IgnoreLayerCollision"))
        w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = Current("GetIgnoreLayerCollision");
    if (!w || layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !w->LayersCollide(layer1, layer2);
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = Current("gravity");
    return w ? w->gravity() : glm::vec3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsWorld* w = Current("SetGravity")) w->SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = Current("queriesHitTriggers");
    return !w || w->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = Current("SetQueriesHitTriggers")) w->SetQueriesHitTriggers(hit);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = Current("SyncTransforms")) w->SyncTransforms();
}

}  // namespace Engine
