#pragma once
// What the PhysicsWorld sources share: conversions, checks, pair keys and the walk over the
// colliders behind one Bullet object. Not for use outside engine/physics/.

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/physics/PhysicsWorld.h"

namespace Engine::detail {

inline btVector3 Bt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 Glm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion Bt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat Glm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

inline bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline std::uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

inline const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

/// A sphere, box or capsule in world space, for closed-form overlap tests.
struct Primitive {
    enum Kind { Other, Sphere, Box, Capsule } kind = Other;
    btVector3 centre{0, 0, 0};
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    btVector3 half{0, 0, 0};           // a box's inner half extents (without its margin)
    btScalar radius = 0;               // how far the shape reaches beyond its core: a box's margin
    btVector3 a{0, 0, 0}, b{0, 0, 0};  // a capsule's segment; a sphere's or box's centre twice
};
/// What `shape` at `pose` is, kind Other for any shape but a sphere, box or capsule.
Primitive DescribePrimitive(const btCollisionShape* shape, const btTransform& pose);
/// Whether two primitives (neither Other) are closer than `tolerance`, overlapping included.
bool PrimitivesTouch(const Primitive& a, const Primitive& b, btScalar tolerance);

/// The filter that asks PhysicsWorld::NeedsContact whether Bullet may pair two objects.
std::unique_ptr<btOverlapFilterCallback> MakePairFilter(const PhysicsWorld* world);

}  // namespace Engine::detail

namespace Engine {

/// Calls f(state, pose) for each collider of `obj`: the shape of a static or trigger object, or
/// every solid part of a body at its pose now.
template <class F>
void PhysicsWorld::ForEachCollider(const btCollisionObject* obj, F&& f) const {
    const detail::ObjectInfo* info = detail::InfoOf(obj);
    if (!info) return;
    if (info->kind == detail::ProxyKind::Static || info->kind == detail::ProxyKind::Trigger) {
        f(info->collider, info->collider->world);
    } else if (info->kind == detail::ProxyKind::Body && info->body->body) {
        const btTransform& bw = info->body->body->getWorldTransform();
        for (detail::ColliderState* s : info->body->solids) {
            if (s->kind == detail::ProxyKind::Body) f(s, bw * s->local);
        }
    }
}

}  // namespace Engine
