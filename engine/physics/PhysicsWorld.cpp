// The world itself: the Bullet objects, their life, the hook into the fixed step, material
// combining and gravity.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace Engine {

using detail::BodyState;
using detail::Bt;
using detail::ColliderState;
using detail::Finite;
using detail::Glm;
using detail::InfoOf;
using detail::ObjectInfo;
using detail::PairKey;
using detail::ProxyKind;

namespace {

// Unity-style combining: the mode listed last in PhysicMaterialCombine wins.
btScalar CombineValues(PhysicMaterialCombine mode, btScalar a, btScalar b) {
    switch (mode) {
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
        case PhysicMaterialCombine::Average:
            break;
    }
    return (a + b) * btScalar(0.5);
}

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    if (!ia || !ib) return a->getFriction() * b->getFriction();
    return CombineValues(std::max(ia->frictionCombine, ib->frictionCombine), a->getFriction(),
                         b->getFriction());
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    if (!ia || !ib) return a->getRestitution() * b->getRestitution();
    return CombineValues(std::max(ia->bounceCombine, ib->bounceCombine), a->getRestitution(),
                         b->getRestitution());
}

}  // namespace

// The components take drag as v *= 1 / (1 + dt * drag) per step.
btScalar detail::BulletDamping(float drag) {
    if (!(drag > 0.f)) return 0;
    const double dt = 0.02;
    const double perStep = 1.0 / (1.0 + dt * drag);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

btTransform detail::ColliderState::world_pose() const {
    if (kind == ProxyKind::Body && body && body->body)
        return body->body->getWorldTransform() * local;
    return world;
}

// --- Life ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    // Bullet's default pools (4,096 contact manifolds and as many pair algorithms, about 5 MB,
    // every page written when the world is made) cost a first frame milliseconds; 512 of each
    // still cost it 0.4 ms more than 128. Every level of this game, won, peaks at 40 manifolds
    // and 50 pairs, and any beyond the pools come from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 128;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    m_config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                        m_solver.get(), m_config.get());
    m_world->setGravity(Bt(m_gravity));
    // Static and sleeping shapes keep their boxes; this world refreshes the ones it moves.
    m_world->setForceUpdateAllAabbs(false);
    m_filter = detail::MakePairFilter(this);
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
}

PhysicsWorld::~PhysicsWorld() {
    if (m_owner && m_hookId) m_owner->RemoveHook(m_hookId);
    DropUnusedAlgorithms(true);
    // Components unregister when their objects go, which the World does before its systems;
    // whatever is left is taken out of Bullet before Bullet goes.
    for (detail::JointState* j : m_joints) {
        RemoveConstraint(j);
        j->registered = false;
        j->physics = nullptr;
    }
    for (ColliderState* s : m_colliders) {
        if (s->object) m_world->removeCollisionObject(s->object.get());
        s->registered = false;
        s->physics = nullptr;
    }
    for (ColliderState* s : m_pendingColliders) s->physics = nullptr;
    for (BodyState* b : m_bodies) {
        if (b->body) m_world->removeRigidBody(b->body.get());
        b->registered = false;
        b->physics = nullptr;
    }
    for (BodyState* b : m_pendingBodies) b->physics = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    PhysicsWorld& p = w->System<PhysicsWorld>();
    if (!p.m_owner) p.Attach(*w);
    return &p;
}

void PhysicsWorld::Attach(World& world) {
    m_owner = &world;
    m_hookId = world.AddHook(FramePhase::PhysicsStep, [this](float dt) { Step(dt); });
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    if (!Finite(g)) {
        Log::Error("Physics::SetGravity: the gravity must be finite; kept the old one");
        return;
    }
    m_gravity = g;
    m_world->setGravity(Bt(g));
    for (BodyState* b : m_bodies) {
        if (b->body && !b->owner->m_isKinematic) b->body->activate(true);
    }
}

}  // namespace Engine
