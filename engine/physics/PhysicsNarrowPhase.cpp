// Narrow phase: the deepest contact of two shapes, broadphase candidates in a box, the bounded
// length of an unbounded query, and the collider behind a contact.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <limits>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace Engine {

using detail::BodyState;
using detail::ColliderState;
using detail::InfoOf;
using detail::ObjectInfo;
using detail::ProxyKind;

namespace {

// Answers the geometric questions behind queries and contact events. Candidates gathers the
// objects whose broadphase boxes meet a given box, and Contact runs Bullet's algorithm for two
// shapes and keeps the deepest point. ShapeWorld gives a collider's pose, QueryLength bounds a
// ray, and ColliderOf leads from a Bullet object back to a collider. Candidates and Contact work
// in shared members (m_candidates and the two probes), so each call overwrites what the previous
// one left there.
struct AabbCollector : btBroadphaseAabbCallback {
    explicit AabbCollector(std::vector<const btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& out;
};

// The deepest contact of one shape pair, expressed for the caller's order (A, B).
class DeepestContact : public btManifoldResult {
public:
    DeepestContact(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                   const btCollisionObject* objA)
        : btManifoldResult(a, b), m_objA(objA) {}
    void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld,
                         btScalar depth) override {
        // Depth is a signed distance, negative when the shapes overlap, so smaller means deeper:
        // after -0.1, a point at -0.3 replaces it and one at -0.05 is dropped.
        if (found && depth >= this->depth) return;
        // Bullet reports the normal on the manifold's second object, pointing at its first.
        const bool aFirst = !m_manifoldPtr || m_manifoldPtr->getBody0() == m_objA;
        found = true;
        this->depth = depth;
        if (aFirst) {
            normalBtoA = normalOnBInWorld;
            pointOnB = pointInWorld;
        } else {
            normalBtoA = -normalOnBInWorld;
            // Moves the point along the normal to the other surface, which is the caller's B here.
            // With normal (0, 1, 0), point (0, 1, 0) and depth -0.2 this gives (0, 0.8, 0), and
            // the normal becomes (0, -1, 0).
            pointOnB = pointInWorld + normalOnBInWorld * depth;
        }
    }
    bool found = false;
    btScalar depth = 0;
    btVector3 normalBtoA{0, 1, 0}, pointOnB{0, 0, 0};

private:
    const btCollisionObject* m_objA;
};

}  // namespace

btTransform PhysicsWorld::ShapeWorld(const ColliderState* s) const {
    // The pose of a simulated body's part follows from the body, which the solver moves; for the
    // rest the stored pose applies.
    if (s->kind == ProxyKind::Body && s->body && s->body->body)
        return s->body->body->getWorldTransform() * s->local;
    return s->world;
}

void PhysicsWorld::PlaceProbes(const btCollisionShape* shapeA, const btTransform& poseA,
                               const btCollisionShape* shapeB, const btTransform& poseB) {
    m_probeA.setCollisionShape(const_cast<btCollisionShape*>(shapeA));
    m_probeA.setWorldTransform(poseA);
    m_probeB.setCollisionShape(const_cast<btCollisionShape*>(shapeB));
    m_probeB.setWorldTransform(poseB);
}

// True means that a point was reported, not that the shapes overlap: depth can be positive for
// shapes slightly apart, so callers must look at its sign. The outputs are left untouched on
// false.
bool PhysicsWorld::Contact(const btCollisionShape* shapeA, const btTransform& poseA,
                           const btCollisionShape* shapeB, const btTransform& poseB,
                           btScalar& depth, btVector3& normalBtoA, btVector3& pointOnB) {
    PlaceProbes(shapeA, poseA, shapeB, poseB);
    btCollisionObjectWrapper wa(nullptr, shapeA, &m_probeA, poseA, -1, -1);
    btCollisionObjectWrapper wb(nullptr, shapeB, &m_probeB, poseB, -1, -1);
    btCollisionAlgorithm* algorithm =
        m_dispatcher->findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return false;
    DeepestContact result(&wa, &wb, &m_probeA);
    algorithm->processCollision(&wa, &wb, m_world->getDispatchInfo(), &result);
    // The algorithm lives in memory of the dispatcher, so it is destroyed by hand and its block
    // given back; delete would be wrong here.
    algorithm->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(algorithm);
    if (!result.found) return false;
    depth = result.depth;
    normalBtoA = result.normalBtoA;
    pointOnB = result.pointOnB;
    return true;
}

void PhysicsWorld::Candidates(const btVector3& min, const btVector3& max) {
    m_candidates.clear();
    AabbCollector collector(m_candidates);
    m_broadphase->aabbTest(min, max, collector);
}

// Expects a unit direction, as the result is compared with maxDistance as a length. From the
// origin along +X with the world's box ending at x = 9, the widened box ends at 10 and the result
// is 11, or 5 if maxDistance is 5.
float PhysicsWorld::QueryLength(const btVector3& from, const btVector3& dir,
                                float maxDistance) const {
    // An unbounded query is cut where it leaves the box of everything in the world: a shorter
    // ray keeps Bullet's fractions precise.
    btVector3 mn, mx;
    m_broadphase->getBroadphaseAabb(mn, mx);
    mn -= btVector3(1, 1, 1);
    mx += btVector3(1, 1, 1);
    float exit = std::numeric_limits<float>::infinity();
    // Only the face the ray heads for matters on each axis, and the nearest such exit wins. Axes
    // with almost no movement are left out to avoid dividing by nearly zero.
    for (int i = 0; i < 3; ++i) {
        if (dir[i] > 1e-9f)
            exit = std::min(exit, static_cast<float>((mx[i] - from[i]) / dir[i]));
        else if (dir[i] < -1e-9f)
            exit = std::min(exit, static_cast<float>((mn[i] - from[i]) / dir[i]));
    }
    // The ray starts beyond the box on some axis and moves further away, so it can meet nothing.
    if (!(exit > 0.f)) return 0.f;
    return std::min(maxDistance, exit + 1.f);
}

// Finds the collider behind a contact. Objects other than bodies name it directly; a body needs
// the child index when its shape is a compound, and otherwise its single shape carries the
// pointer.
ColliderState* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    const ObjectInfo* info = InfoOf(obj);
    if (!info) return nullptr;
    if (info->kind != ProxyKind::Body) return info->collider;
    const BodyState* b = info->body;
    if (!b->body) return nullptr;
    const btCollisionShape* shape = b->body->getCollisionShape();
    if (b->compound && shape == b->compound.get()) {
        if (childIndex >= 0 && childIndex < b->compound->getNumChildShapes()) {
            return static_cast<ColliderState*>(
                b->compound->getChildShape(childIndex)->getUserPointer());
        }
        // With no usable child index the part is unknown, so the body's first solid stands for it.
        return b->solids.empty() ? nullptr : b->solids.front();
    }
    return static_cast<ColliderState*>(shape->getUserPointer());
}

}  // namespace Engine
