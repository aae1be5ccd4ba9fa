#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

using detail::BodyState;
using detail::ColliderState;
using detail::ObjectInfo;
using detail::ProxyKind;

namespace {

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

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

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

struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world->NeedsContact(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorld* world;
};

struct AabbCollector : btBroadphaseAabbCallback {
    explicit AabbCollector(std::vector<const btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& out;
};

struct RayCollector : btBroadphaseRayCallback {
    RayCollector(const btVector3& from, const btVector3& to,
                 std::vector<const btCollisionObject*>& o)
        : out(o) {
        btVector3 dir = to - from;
        dir.normalize();
        m_rayDirectionInverse[0] =
            dir[0] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[0];
        m_rayDirectionInverse[1] =
            dir[1] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[1];
        m_rayDirectionInverse[2] =
            dir[2] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[2];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& out;
};

// The closest hit of one ray against one shape.
struct ShapeRayResult : btCollisionWorld::RayResultCallback {
    explicit ShapeRayResult(const btTransform& pose) : shapePose(pose) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal =
            normalInWorldSpace ? r.m_hitNormalLocal : shapePose.getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    const btTransform& shapePose;
    btVector3 normal{0, 0, 0};
};

// The closest hit of one swept convex shape against one shape. Returning the closest fraction
// (not the reported one) keeps triangle meshes reporting their nearest triangle.
struct ShapeSweepResult : btCollisionWorld::ConvexResultCallback {
    explicit ShapeSweepResult(const btTransform& pose) : shapePose(pose) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal =
                normalInWorldSpace ? r.m_hitNormalLocal : shapePose.getBasis() * r.m_hitNormalLocal;
            point = r.m_hitPointLocal;
            hit = true;
        }
        return m_closestHitFraction;
    }
    const btTransform& shapePose;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    bool hit = false;
};

// The deepest contact of one shape pair, expressed for the caller's order (A, B).
class DeepestContact : public btManifoldResult {
public:
    DeepestContact(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                   const btCollisionObject* objA)
        : btManifoldResult(a, b), m_objA(objA) {}
    void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld,
                         btScalar depth) override {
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
            pointOnB = pointInWorld + normalOnBInWorld * depth;
        }
    }
    bool found = false;
    btScalar depth = 0;
    btVector3 normalBtoA{0, 1, 0}, pointOnB{0, 0, 0};

private:
    const btCollisionObject* m_objA;
};

void CallSafely(Component* c, const char* message, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(message) + " of '" + c->name() + "' threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(message) + " of '" + c->name() + "' threw an unknown exception");
    }
}

enum Phase { PHASE_EXIT = 0, PHASE_ENTER = 1, PHASE_STAY = 2 };

// Slab test of a unit-direction ray against a box; `entry` is the distance where it enters
// (0 when it starts inside).
bool RayEntersBox(const btVector3& from, const btVector3& dir, const btVector3& mn,
                  const btVector3& mx, float length, float& entry) {
    float t0 = 0.f, t1 = length;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dir[i]) < 1e-12f) {
            if (from[i] < mn[i] || from[i] > mx[i]) return false;
            continue;
        }
        float a = (mn[i] - from[i]) / dir[i], b = (mx[i] - from[i]) / dir[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    entry = t0;
    return true;
}

// A ray against a box or a sphere, exactly. A ray that starts inside the shape does not hit it.
bool RayPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                  const btVector3& dir, float length, float& t, btVector3& normal) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
        const btVector3 oc = from - pose.getOrigin();
        const btScalar c = oc.length2() - r * r;
        if (c < 0) return false;
        const btScalar b = oc.dot(dir);
        const btScalar disc = b * b - c;
        if (disc < 0) return false;
        t = static_cast<float>(-b - std::sqrt(disc));
        if (t < 0.f || t > length) return false;
        normal = (oc + dir * t) / r;
        return true;
    }
    const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    const btMatrix3x3 inv = pose.getBasis().transpose();
    const btVector3 o = inv * (from - pose.getOrigin());
    const btVector3 d = inv * dir;
    float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float a = (-h[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        if (a > t0) {
            t0 = a;
            axis = i;
        }
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    if (axis < 0 || t0 < 0.f || t0 > length) return false;  // behind, inside or too far
    t = t0;
    btVector3 local(0, 0, 0);
    local[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
    normal = pose.getBasis() * local;
    return true;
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
    m_config = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                        m_solver.get(), m_config.get());
    m_world->setGravity(Bt(m_gravity));
    // Static and sleeping shapes keep their boxes; this world refreshes the ones it moves.
    m_world->setForceUpdateAllAabbs(false);
    m_filter = std::make_unique<PairFilter>(this);
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
}

PhysicsWorld::~PhysicsWorld() {
    if (m_owner && m_hookId) m_owner->RemoveHook(m_hookId);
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

// --- Registration --------------------------------------------------------------------------

void PhysicsWorld::Enable(Collider* c) {
    if (!c->m_state) {
        c->m_state = std::make_unique<ColliderState>();
        c->m_state->owner = c;
    }
    ColliderState* s = c->m_state.get();
    if (s->physics && s->physics != this) s->physics->Disable(c);
    if (s->registered || s->pending) return;
    s->physics = this;
    s->pending = true;
    m_pendingColliders.push_back(s);
    m_needsFlush = true;
}

void PhysicsWorld::Disable(Collider* c) {
    ColliderState* s = c->m_state.get();
    if (!s || s->physics != this) return;
    if (s->pending) {
        std::erase(m_pendingColliders, s);
        s->pending = false;
    }
    if (s->registered) {
        Unplace(s);
        std::erase(m_colliders, s);
        s->registered = false;
    }
    DropPairsOf(c, false);
}

void PhysicsWorld::Destroyed(Collider* c) {
    Disable(c);
    DropPairsOf(c, true);
    if (!m_ignored.empty()) {
        const auto id = static_cast<std::uint32_t>(c->GetInstanceID());
        std::erase_if(m_ignored, [id](std::uint64_t k) {
            return static_cast<std::uint32_t>(k >> 32) == id || static_cast<std::uint32_t>(k) == id;
        });
    }
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    ColliderState* s = c->m_state.get();
    if (!s || s->physics != this || !s->registered) return;
    Flush();
    Unplace(s);
    Place(s);
    Flush();
}

void PhysicsWorld::Enable(Rigidbody* r) {
    if (!r->m_state) {
        r->m_state = std::make_unique<BodyState>();
        r->m_state->owner = r;
    }
    BodyState* b = r->m_state.get();
    if (b->physics && b->physics != this) b->physics->Disable(r);
    if (b->registered || b->pending) return;
    b->physics = this;
    b->pending = true;
    m_pendingBodies.push_back(b);
    m_needsFlush = true;
}

void PhysicsWorld::Disable(Rigidbody* r) {
    BodyState* b = r->m_state.get();
    if (!b || b->physics != this) return;
    if (b->pending) {
        std::erase(m_pendingBodies, b);
        b->pending = false;
    }
    if (!b->registered) return;
    // Its colliders go back to waiting: the next flush makes them static or parts of an outer
    // body, unless they are switched off with it.
    std::vector<ColliderState*> parts = b->solids;
    parts.insert(parts.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderState* s : parts) {
        Unplace(s);
        std::erase(m_colliders, s);
        s->registered = false;
        s->pending = true;
        m_pendingColliders.push_back(s);
        m_needsFlush = true;
    }
    RemoveBodyObject(b);
    std::erase(m_bodies, b);
    b->registered = false;
    b->movePosition.reset();
    b->moveRotation.reset();
}

void PhysicsWorld::BodyChanged(Rigidbody* r, bool kindChanged) {
    BodyState* b = r->m_state.get();
    if (!b || b->physics != this || !b->registered) return;
    // A body that turns dynamic needs convex shapes; rebuild the parts that differ by kind.
    if (kindChanged) {
        std::vector<ColliderState*> parts = b->solids;
        for (ColliderState* s : parts) {
            if (!s->owner->ShapeDependsOnBodyKind()) continue;
            Unplace(s);
            Place(s);
        }
    }
    b->dirty = true;
    m_needsFlush = true;
    Flush();
}

void PhysicsWorld::Flush() {
    if (!m_needsFlush) return;
    m_needsFlush = false;
    // Bodies first, so the colliders below them attach instead of turning static.
    auto bodies = std::move(m_pendingBodies);
    m_pendingBodies.clear();
    for (BodyState* b : bodies) {
        b->pending = false;
        AddBodyNow(b);
    }
    auto colliders = std::move(m_pendingColliders);
    m_pendingColliders.clear();
    for (ColliderState* s : colliders) {
        s->pending = false;
        AddColliderNow(s);
    }
    for (BodyState* b : m_bodies) {
        if (b->dirty) RebuildBody(b);
    }
    m_needsFlush = !m_pendingBodies.empty() || !m_pendingColliders.empty();
    UpdateJoints();
}

void PhysicsWorld::Enable(Joint* j) {
    if (!j->m_state) {
        j->m_state = std::make_unique<detail::JointState>();
        j->m_state->owner = j;
    }
    detail::JointState* s = j->m_state.get();
    if (s->registered) return;
    s->physics = this;
    s->registered = true;
    m_joints.push_back(s);
    m_jointsDirty = m_needsFlush = true;
}

void PhysicsWorld::Disable(Joint* j) {
    detail::JointState* s = j->m_state.get();
    if (!s || s->physics != this || !s->registered) return;
    RemoveConstraint(s);
    std::erase(m_joints, s);
    s->registered = false;
}

void PhysicsWorld::JointChanged(Joint* j) {
    detail::JointState* s = j->m_state.get();
    if (!s || s->physics != this || !s->registered) return;
    RemoveConstraint(s);
    m_jointsDirty = m_needsFlush = true;
    Flush();
}

void PhysicsWorld::RemoveConstraint(detail::JointState* j) {
    if (!j->constraint) return;
    m_world->removeConstraint(j->constraint.get());
    j->constraint.reset();
    j->bodyA = j->bodyB = nullptr;
    m_jointsDirty = true;
}

void PhysicsWorld::UpdateJoints() {
    if (!m_jointsDirty) return;
    m_jointsDirty = false;
    for (detail::JointState* j : m_joints) {
        Joint* joint = j->owner;
        Rigidbody* own = joint->GetComponent<Rigidbody>();
        BodyState* a =
            own && own->m_state && own->m_state->registered ? own->m_state.get() : nullptr;
        Rigidbody* other = joint->m_connectedBody.Get();
        BodyState* b =
            other && other->m_state && other->m_state->registered ? other->m_state.get() : nullptr;
        std::string error;
        const bool lostBody = !other && !joint->m_connectedBody.SameTarget(Ref<Rigidbody>());
        if (!a || !a->body)
            error = "its object has no simulated Rigidbody";
        else if (lostBody)
            error = "its connected body was destroyed";
        else if (other && (!b || !b->body))
            error = "the connected body '" + other->name() + "' is not simulated";
        else if (b == a)
            error = "it is connected to its own body";
        if (!error.empty()) {
            if (error != j->lastError)
                Log::Warning("joint of '" + joint->name() + "' holds nothing: " + error);
            j->lastError = error;
            continue;
        }
        j->lastError.clear();
        if (j->constraint && j->bodyA == a->body.get() && j->bodyB == (b ? b->body.get() : nullptr))
            continue;
        RemoveConstraint(j);
        m_jointsDirty = false;
        // The joint frame: at the anchor, turned so that its Z axis is the hinge axis.
        Transform* t = joint->transform();
        btVector3 axis(0, 0, 1);
        if (auto* hinge = dynamic_cast<HingeJoint*>(joint))
            axis = Bt(glm::normalize(hinge->m_axis));
        btVector3 z(0, 0, 1);
        const btQuaternion turn = shortestArcQuatNormalize2(z, axis);
        const btTransform anchorWorld(Bt(t->rotation()) * turn,
                                      Bt(t->TransformPoint(joint->m_anchor)));
        const btTransform frameA = a->body->getWorldTransform().inverse() * anchorWorld;
        btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
        const btTransform frameB =
            b ? b->body->getWorldTransform().inverse() * anchorWorld : anchorWorld;
        if (dynamic_cast<HingeJoint*>(joint)) {
            j->constraint = std::make_unique<btHingeConstraint>(*a->body, bodyB, frameA, frameB);
        } else {
            j->constraint = std::make_unique<btFixedConstraint>(*a->body, bodyB, frameA, frameB);
        }
        m_world->addConstraint(j->constraint.get(), true);
        j->bodyA = a->body.get();
        j->bodyB = b ? b->body.get() : nullptr;
        a->body->activate(true);
        if (b) b->body->activate(true);
    }
    m_jointsDirty = false;
}

void PhysicsWorld::AddBodyNow(BodyState* b) {
    b->registered = true;
    b->dirty = true;
    m_bodies.push_back(b);
    // Colliders already in the world below this body now belong to it.
    for (Collider* c : b->owner->gameObject()->GetComponentsInChildren<Collider>()) {
        ColliderState* s = c->m_state.get();
        if (!s || !s->registered || s->physics != this) continue;
        if (FindBody(c) != b || s->body == b) continue;
        Unplace(s);
        Place(s);
    }
}

void PhysicsWorld::AddColliderNow(ColliderState* s) {
    if (s->registered) return;
    s->registered = true;
    m_colliders.push_back(s);
    Place(s);
}

BodyState* PhysicsWorld::FindBody(const Collider* c) const {
    for (const GameObject* o = c->gameObject(); o; o = o->ParentObject()) {
        if (Rigidbody* r = o->GetComponent<Rigidbody>()) {
            BodyState* b = r->m_state.get();
            return b && b->registered && b->physics == this ? b : nullptr;
        }
    }
    return nullptr;
}

void PhysicsWorld::Place(ColliderState* s) {
    Collider* c = s->owner;
    Transform* t = c->transform();
    s->pos = t->position();
    s->rot = t->rotation();
    s->scale = t->lossyScale();
    s->layer = c->gameObject()->layer();
    s->kind = ProxyKind::None;
    s->body = FindBody(c);
    s->shape.Reset();
    const bool dynamicBody = s->body && !s->body->owner->m_isKinematic;
    std::string error;
    bool ok = Finite(s->pos) && Finite(s->rot) && Finite(s->scale);
    if (!ok) error = "its Transform holds a NaN or infinite value";
    if (ok)
        ok = c->BuildShape(s->shape, s->scale, dynamicBody || c->m_isTrigger, error) &&
             s->shape.shape;
    if (!ok) {
        if (error != s->lastError) {
            Log::Error("collider of '" + c->name() + "' has no shape: " + error);
            s->lastError = error;
        }
        s->shape.Reset();
        s->body = nullptr;
        return;
    }
    s->lastError.clear();
    s->shape.shape->setUserPointer(s);

    const PhysicMaterial defaults;
    const PhysicMaterial& mat = c->m_material ? *c->m_material : defaults;
    s->info = ObjectInfo{};
    s->info.collider = s;
    s->info.frictionCombine = mat.frictionCombine;
    s->info.bounceCombine = mat.bounceCombine;
    const glm::vec3 center = s->pos + s->rot * (s->scale * c->ShapeCenter());
    s->world = btTransform(Bt(s->rot), Bt(center));

    if (c->m_isTrigger || !s->body) {
        s->kind = c->m_isTrigger ? ProxyKind::Trigger : ProxyKind::Static;
        s->info.kind = s->kind;
        s->object = std::make_unique<btCollisionObject>();
        s->object->setCollisionShape(s->shape.shape.get());
        s->object->setWorldTransform(s->world);
        s->object->setUserPointer(&s->info);
        s->object->setFriction(mat.dynamicFriction);
        s->object->setRestitution(mat.bounciness);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c->m_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s->object->setCollisionFlags(flags);
        m_world->addCollisionObject(
            s->object.get(),
            c->m_isTrigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter);
        if (c->m_isTrigger) {
            m_triggers.push_back(s);
            if (s->body) s->body->triggers.push_back(s);
        } else {
            WakeAround(s->object.get());
        }
        return;
    }
    s->kind = ProxyKind::Body;
    s->info.kind = ProxyKind::Body;
    s->body->solids.push_back(s);
    s->body->dirty = true;
    m_needsFlush = true;
}

void PhysicsWorld::Unplace(ColliderState* s) {
    switch (s->kind) {
        case ProxyKind::Static:
        case ProxyKind::Trigger:
            if (s->object) m_world->removeCollisionObject(s->object.get());
            s->object.reset();
            if (s->kind == ProxyKind::Trigger) {
                std::erase(m_triggers, s);
                if (s->body) std::erase(s->body->triggers, s);
            }
            break;
        case ProxyKind::Body:
            if (s->body) {
                std::erase(s->body->solids, s);
                // The Bullet body still points at this shape: take it out now and rebuild it
                // at the next flush.
                RemoveBodyObject(s->body);
                s->body->dirty = true;
                m_needsFlush = true;
            }
            break;
        case ProxyKind::None:
            break;
    }
    s->shape.Reset();
    s->kind = ProxyKind::None;
    s->body = nullptr;
}

void PhysicsWorld::RemoveBodyObject(BodyState* b) {
    if (!b->body) return;
    Rigidbody* r = b->owner;
    if (!r->m_isKinematic) {
        r->m_velocity = Glm(b->body->getLinearVelocity());
        r->m_angularVelocity = Glm(b->body->getAngularVelocity());
    }
    // Constraints on the body go first: Bullet would step them with a freed body.
    for (detail::JointState* j : m_joints) {
        if (j->constraint && (j->bodyA == b->body.get() || j->bodyB == b->body.get()))
            RemoveConstraint(j);
    }
    m_world->removeRigidBody(b->body.get());
    b->body.reset();
    b->compound.reset();
}

void PhysicsWorld::RebuildBody(BodyState* b) {
    const bool wasAsleep = b->body && b->body->getActivationState() == ISLAND_SLEEPING;
    RemoveBodyObject(b);
    b->dirty = false;
    Rigidbody* r = b->owner;
    Transform* t = r->transform();
    const glm::vec3 bp = t->position();
    const glm::quat br = t->rotation();
    if (!Finite(bp) || !Finite(br)) {
        Log::Error("rigidbody of '" + r->name() +
                   "' is not simulated: its Transform holds a NaN or infinite value");
        return;
    }
    const glm::quat inv = glm::conjugate(br);
    b->layer = r->gameObject()->layer();

    // Shape centres relative to the body object, and their volumes for the automatic centre.
    struct Part {
        ColliderState* s;
        glm::vec3 center;
        glm::quat rot;
    };
    std::vector<Part> parts;
    glm::vec3 weighted(0.f);
    float totalWeight = 0.f;
    for (ColliderState* s : b->solids) {
        Transform* ct = s->owner->transform();
        s->pos = ct->position();
        s->rot = ct->rotation();
        const glm::vec3 center = s->pos + s->rot * (s->scale * s->owner->ShapeCenter());
        s->relPos = inv * (s->pos - bp);
        s->relRot = inv * s->rot;
        Part p{s, inv * (center - bp), inv * s->rot};
        parts.push_back(p);
        btVector3 mn, mx;
        s->shape.shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 e = mx - mn;
        const float w = std::max(static_cast<float>(e.x() * e.y() * e.z()), 1e-9f);
        weighted += p.center * w;
        totalWeight += w;
    }
    glm::vec3 com = r->m_customCenterOfMass
                        ? r->m_centerOfMass
                        : (totalWeight > 0.f ? weighted / totalWeight : glm::vec3(0.f));
    if (!Finite(com)) com = glm::vec3(0.f);
    b->com = Bt(com);

    btCollisionShape* shape = nullptr;
    bool direct = false;
    if (parts.empty()) {
        if (!b->empty) b->empty = std::make_unique<btEmptyShape>();
        shape = b->empty.get();
    } else if (parts.size() == 1 && glm::length(parts[0].center - com) < 1e-6f &&
               std::abs(std::abs(parts[0].rot.w) - 1.f) < 1e-6f) {
        shape = parts[0].s->shape.shape.get();
        parts[0].s->local.setIdentity();
        direct = true;
    } else {
        b->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (Part& p : parts) {
            p.s->local = btTransform(Bt(p.rot), Bt(p.center - com));
            b->compound->addChildShape(p.s->local, p.s->shape.shape.get());
        }
        shape = b->compound.get();
    }

    const bool kinematic = r->m_isKinematic;
    const btScalar mass = kinematic ? btScalar(0) : btScalar(r->m_mass);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (parts.empty()) {
            inertia = btVector3(1, 1, 1) * (mass / btScalar(6));
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
        for (int i = 0; i < 3; ++i) {
            if (!std::isfinite(inertia[i]) || inertia[i] < 0) inertia[i] = mass / btScalar(6);
        }
    }
    (void)direct;
    const PhysicMaterial defaults;
    const Collider* first = parts.empty() ? nullptr : parts[0].s->owner;
    const PhysicMaterial& mat = first && first->m_material ? *first->m_material : defaults;

    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = mat.dynamicFriction;
    info.m_restitution = mat.bounciness;
    info.m_linearDamping = detail::BulletDamping(r->m_drag);
    info.m_angularDamping = detail::BulletDamping(r->m_angularDrag);
    b->body = std::make_unique<btRigidBody>(info);
    btRigidBody* body = b->body.get();
    const btTransform frame(Bt(br), Bt(bp + br * com));
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    b->info = ObjectInfo{};
    b->info.kind = ProxyKind::Body;
    b->info.body = b;
    b->info.frictionCombine = mat.frictionCombine;
    b->info.bounceCombine = mat.bounceCombine;
    body->setUserPointer(&b->info);
    if (kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    if (!r->m_useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const int c = r->m_constraints;
    body->setLinearFactor(btVector3((c & FREEZE_POSITION_X) ? 0 : 1,
                                    (c & FREEZE_POSITION_Y) ? 0 : 1,
                                    (c & FREEZE_POSITION_Z) ? 0 : 1));
    body->setAngularFactor(btVector3((c & FREEZE_ROTATION_X) ? 0 : 1,
                                     (c & FREEZE_ROTATION_Y) ? 0 : 1,
                                     (c & FREEZE_ROTATION_Z) ? 0 : 1));
    m_world->addRigidBody(
        body, kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter,
        btBroadphaseProxy::AllFilter);
    if (!r->m_useGravity) body->setGravity(btVector3(0, 0, 0));
    if (!kinematic) {
        body->setLinearVelocity(Bt(r->m_velocity) * body->getLinearFactor());
        body->setAngularVelocity(Bt(r->m_angularVelocity) * body->getAngularFactor());
        if (wasAsleep && glm::length(r->m_velocity) == 0.f &&
            glm::length(r->m_angularVelocity) == 0.f) {
            body->setActivationState(ISLAND_SLEEPING);
        }
    }
    body->updateInertiaTensor();
    b->writtenPos = bp;
    b->writtenRot = br;
    if (!m_joints.empty()) m_jointsDirty = true;  // joints are remade for the new body
}

void PhysicsWorld::Teleport(BodyState* b, const glm::vec3& p, const glm::quat& q) {
    btRigidBody* body = b->body.get();
    if (!body || !Finite(p) || !Finite(q)) return;
    const btTransform frame(Bt(q), Bt(p + q * Glm(b->com)));
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    if (!b->owner->m_isKinematic) body->activate(true);
    m_world->updateSingleAabb(body);
    b->writtenPos = p;
    b->writtenRot = q;
}

// --- The step --------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.f)) return;
    Flush();
    SyncStaticsAndTriggers(false);
    SyncBodiesBeforeStep(dt);
    UpdateJoints();
    m_world->stepSimulation(dt, 0, dt);
    WriteBackBodies(dt);
    SyncStaticsAndTriggers(true);
    m_world->updateAabbs();
    CollectTriggers();
    CollectContacts();
    Dispatch();
}

void PhysicsWorld::SyncTransforms() {
    Flush();
    SyncStaticsAndTriggers(false);
    SyncBodiesBeforeStep(0.f);
}

void PhysicsWorld::SyncStaticsAndTriggers(bool triggersOnly) {
    // Index loop: re-placing a collider may change the trigger list but not this one.
    for (std::size_t i = 0; i < m_colliders.size(); ++i) {
        ColliderState* s = m_colliders[i];
        if (s->kind != ProxyKind::Trigger && (triggersOnly || s->kind != ProxyKind::Static))
            continue;
        Transform* t = s->owner->transform();
        const glm::vec3 p = t->position();
        const glm::quat q = t->rotation();
        const glm::vec3 sc = t->lossyScale();
        const int layer = s->owner->gameObject()->layer();
        if (sc != s->scale) {
            Unplace(s);
            Place(s);
            continue;
        }
        if (layer != s->layer) {
            s->layer = layer;
            RefreshProxy(s);
        }
        if (p == s->pos && q == s->rot) continue;
        if (!Finite(p) || !Finite(q)) continue;
        s->pos = p;
        s->rot = q;
        s->world = btTransform(Bt(q), Bt(p + q * (sc * s->owner->ShapeCenter())));
        s->object->setWorldTransform(s->world);
        m_world->updateSingleAabb(s->object.get());
        if (s->kind == ProxyKind::Static) WakeAround(s->object.get());
    }
}

void PhysicsWorld::SyncBodiesBeforeStep(float dt) {
    for (std::size_t i = 0; i < m_bodies.size(); ++i) {
        BodyState* b = m_bodies[i];
        Rigidbody* r = b->owner;
        Transform* t = r->transform();
        // Parts that were rescaled or moved relative to the body reshape it.
        bool reshape = false;
        for (ColliderState* s : b->solids) {
            Transform* ct = s->owner->transform();
            if (ct->lossyScale() != s->scale) {
                reshape = true;
                break;
            }
            if (ct != t) {
                const glm::quat inv = glm::conjugate(t->rotation());
                if (glm::length(inv * (ct->position() - t->position()) - s->relPos) > 1e-5f ||
                    std::abs(std::abs(glm::dot(inv * ct->rotation(), s->relRot)) - 1.f) > 1e-6f) {
                    reshape = true;
                    break;
                }
            }
        }
        if (reshape) {
            std::vector<ColliderState*> parts = b->solids;
            for (ColliderState* s : parts) {
                Unplace(s);
                Place(s);
            }
            RebuildBody(b);
        } else if (b->dirty) {
            RebuildBody(b);
        }
        btRigidBody* body = b->body.get();
        if (!body) continue;
        const int layer = r->gameObject()->layer();
        if (layer != b->layer) {
            b->layer = layer;
            m_world->refreshBroadphaseProxy(body);
            if (!r->m_isKinematic) body->activate(true);  // what held it up may no longer
        }
        const glm::vec3 p = t->position();
        const glm::quat q = t->rotation();
        if (r->m_isKinematic) {
            const glm::vec3 tp = b->movePosition.value_or(p);
            const glm::quat tq = b->moveRotation.value_or(q);
            if (Finite(tp) && Finite(tq)) {
                const btTransform frame(Bt(tq), Bt(tp + tq * Glm(b->com)));
                body->setWorldTransform(frame);
                if (dt <= 0.f) m_world->updateSingleAabb(body);
            }
        } else {
            if (b->movePosition || b->moveRotation) {
                const glm::vec3 tp = b->movePosition.value_or(p);
                const glm::quat tq = b->moveRotation.value_or(q);
                b->movePosition.reset();
                b->moveRotation.reset();
                if (Finite(tp) && Finite(tq)) {
                    const btTransform frame(Bt(tq), Bt(tp + tq * Glm(b->com)));
                    body->setWorldTransform(frame);
                    body->setInterpolationWorldTransform(frame);
                    body->activate(true);
                    m_world->updateSingleAabb(body);
                }
            } else if ((p != b->writtenPos || q != b->writtenRot) && Finite(p) && Finite(q)) {
                // Code moved the Transform of a dynamic body: teleport.
                const btTransform frame(Bt(q), Bt(p + q * Glm(b->com)));
                body->setWorldTransform(frame);
                body->setInterpolationWorldTransform(frame);
                body->activate(true);
                m_world->updateSingleAabb(body);
                b->writtenPos = p;
                b->writtenRot = q;
            }
            if (dt > 0.f &&
                (b->force != glm::vec3(0.f) || b->acceleration != glm::vec3(0.f) ||
                 b->torque != glm::vec3(0.f) || b->angularAcceleration != glm::vec3(0.f))) {
                body->activate(true);
                const btVector3 dv = (Bt(b->force) * body->getInvMass() + Bt(b->acceleration)) * dt;
                body->setLinearVelocity(body->getLinearVelocity() + dv * body->getLinearFactor());
                const btVector3 dw = (body->getInvInertiaTensorWorld() * Bt(b->torque) +
                                      Bt(b->angularAcceleration)) *
                                     dt;
                body->setAngularVelocity(body->getAngularVelocity() +
                                         dw * body->getAngularFactor());
            }
            if (dt > 0.f) {
                b->force = b->torque = b->acceleration = b->angularAcceleration = glm::vec3(0.f);
            }
        }
        b->preStepOrigin = body->getWorldTransform().getOrigin();
        b->preStepVelocity = body->getLinearVelocity();
        b->preStepAngularVelocity = body->getAngularVelocity();
    }
}

void PhysicsWorld::WriteBackBodies(float dt) {
    for (BodyState* b : m_bodies) {
        btRigidBody* body = b->body.get();
        if (!body) continue;
        Rigidbody* r = b->owner;
        Transform* t = r->transform();
        if (r->m_isKinematic) {
            if (b->movePosition || b->moveRotation) {
                const glm::vec3 p = b->movePosition.value_or(t->position());
                const glm::quat q = b->moveRotation.value_or(t->rotation());
                b->movePosition.reset();
                b->moveRotation.reset();
                if (Finite(p) && Finite(q)) t->SetPositionAndRotation(p, q);
            }
            continue;
        }
        if (!body->isActive()) continue;
        btTransform& tr = body->getWorldTransform();
        const float maxSpeed = r->m_maxDepenetrationVelocity;
        if (std::isfinite(maxSpeed) && maxSpeed < 1e30f) {
            // The solver pushes overlapping bodies apart by moving them beyond their velocity;
            // limit that extra motion to the body's depenetration speed.
            const btVector3 expected = b->preStepOrigin + body->getLinearVelocity() * dt;
            const btVector3 push = tr.getOrigin() - expected;
            const btScalar limit = btScalar(std::max(0.f, maxSpeed) * dt);
            const btScalar len = push.length();
            if (len > limit) {
                tr.setOrigin(expected + (len > 0 ? push * (limit / len) : btVector3(0, 0, 0)));
                body->setInterpolationWorldTransform(tr);
            }
        }
        const glm::quat q = glm::normalize(Glm(tr.getRotation()));
        const glm::vec3 p = Glm(tr.getOrigin()) - q * Glm(b->com);
        if (!Finite(p) || !Finite(q)) continue;
        t->SetPositionAndRotation(p, q);
        b->writtenPos = t->position();
        b->writtenRot = t->rotation();
    }
}

void PhysicsWorld::WakeAround(const btCollisionObject* obj) {
    if (m_bodies.empty()) return;
    btVector3 mn, mx;
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), mn, mx);
    Candidates(mn - btVector3(0.05f, 0.05f, 0.05f), mx + btVector3(0.05f, 0.05f, 0.05f));
    for (const btCollisionObject* o : m_candidates) {
        const ObjectInfo* info = InfoOf(o);
        if (info && info->kind == ProxyKind::Body && info->body->body)
            info->body->body->activate(true);
    }
}

void PhysicsWorld::RefreshProxy(ColliderState* s) {
    btCollisionObject* obj = nullptr;
    if (s->kind == ProxyKind::Body && s->body)
        obj = s->body->body.get();
    else
        obj = s->object.get();
    if (obj && obj->getBroadphaseHandle()) m_world->refreshBroadphaseProxy(obj);
}

// --- Filters ---------------------------------------------------------------------------------

bool PhysicsWorld::NeedsContact(const btCollisionObject* a, const btCollisionObject* b) const {
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    if (!ia || !ib) return false;
    if (ia->kind == ProxyKind::Trigger || ib->kind == ProxyKind::Trigger) return false;
    const bool dynA = ia->kind == ProxyKind::Body && !ia->body->owner->m_isKinematic;
    const bool dynB = ib->kind == ProxyKind::Body && !ib->body->owner->m_isKinematic;
    if (!dynA && !dynB) return false;
    auto layerOf = [](const ObjectInfo* i) {
        return i->kind == ProxyKind::Body ? i->body->owner->gameObject()->layer()
                                          : i->collider->owner->gameObject()->layer();
    };
    if (!LayersCollide(layerOf(ia), layerOf(ib))) return false;
    if (m_ignored.empty()) return true;
    // Bodies collide as a whole: only when every pair of their parts is ignored do they pass.
    auto partsOf = [](const ObjectInfo* i) {
        std::vector<const Collider*> parts;
        if (i->kind == ProxyKind::Body) {
            for (ColliderState* s : i->body->solids) parts.push_back(s->owner);
        } else {
            parts.push_back(i->collider->owner);
        }
        return parts;
    };
    const auto pa = partsOf(ia);
    const auto pb = partsOf(ib);
    if (pa.empty() || pb.empty()) return true;
    for (const Collider* x : pa) {
        for (const Collider* y : pb) {
            if (!IsIgnored(x, y)) return true;
        }
    }
    return false;
}

bool PhysicsWorld::Collides(const ColliderState* a, const ColliderState* b) const {
    if (!a->body && !b->body) return false;  // two static shapes never meet
    if (a->body && a->body == b->body) return false;
    if (!LayersCollide(a->owner->gameObject()->layer(), b->owner->gameObject()->layer()))
        return false;
    return m_ignored.empty() || !IsIgnored(a->owner, b->owner);
}

bool PhysicsWorld::PassesQuery(const ColliderState* s, int layerMask, bool hitTriggers) const {
    if (s->kind == ProxyKind::None || !s->shape.shape) return false;
    if (s->kind == ProxyKind::Trigger && !hitTriggers) return false;
    const int layer = s->owner->gameObject()->layer();
    return (static_cast<std::uint32_t>(layerMask) >> layer) & 1u;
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

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics::IgnoreLayerCollision: layers must be 0-31, got " + std::to_string(a) +
                   " and " + std::to_string(b));
        return;
    }
    const std::uint32_t before = m_layerIgnore[a];
    if (ignore) {
        m_layerIgnore[a] |= 1u << b;
        m_layerIgnore[b] |= 1u << a;
    } else {
        m_layerIgnore[a] &= ~(1u << b);
        m_layerIgnore[b] &= ~(1u << a);
    }
    if (before == m_layerIgnore[a]) return;
    // Existing pairs were admitted under the old matrix.
    btCollisionObjectArray& objects = m_world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) m_world->refreshBroadphaseProxy(objects[i]);
}

void PhysicsWorld::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    const std::uint64_t key = PairKey(a->GetInstanceID(), b->GetInstanceID());
    const bool changed = ignore ? m_ignored.insert(key).second : m_ignored.erase(key) > 0;
    if (!changed) return;
    for (const Collider* c : {a, b}) {
        ColliderState* s = c->m_state.get();
        if (s && s->physics == this && s->registered) RefreshProxy(s);
    }
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    if (!a || !b || m_ignored.empty()) return false;
    return m_ignored.count(PairKey(a->GetInstanceID(), b->GetInstanceID())) > 0;
}

// --- Narrow phase helpers --------------------------------------------------------------------

btTransform PhysicsWorld::ShapeWorld(const ColliderState* s) const {
    if (s->kind == ProxyKind::Body && s->body && s->body->body)
        return s->body->body->getWorldTransform() * s->local;
    return s->world;
}

template <class F>
void PhysicsWorld::ForEachCollider(const btCollisionObject* obj, F&& f) const {
    const ObjectInfo* info = InfoOf(obj);
    if (!info) return;
    if (info->kind == ProxyKind::Static || info->kind == ProxyKind::Trigger) {
        f(info->collider, info->collider->world);
    } else if (info->kind == ProxyKind::Body && info->body->body) {
        const btTransform& bw = info->body->body->getWorldTransform();
        for (ColliderState* s : info->body->solids) {
            if (s->kind == ProxyKind::Body) f(s, bw * s->local);
        }
    }
}

bool PhysicsWorld::Contact(const btCollisionShape* shapeA, const btTransform& poseA,
                           const btCollisionShape* shapeB, const btTransform& poseB,
                           btScalar& depth, btVector3& normalBtoA, btVector3& pointOnB) {
    m_probeA.setCollisionShape(const_cast<btCollisionShape*>(shapeA));
    m_probeA.setWorldTransform(poseA);
    m_probeB.setCollisionShape(const_cast<btCollisionShape*>(shapeB));
    m_probeB.setWorldTransform(poseB);
    btCollisionObjectWrapper wa(nullptr, shapeA, &m_probeA, poseA, -1, -1);
    btCollisionObjectWrapper wb(nullptr, shapeB, &m_probeB, poseB, -1, -1);
    btCollisionAlgorithm* algorithm =
        m_dispatcher->findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return false;
    DeepestContact result(&wa, &wb, &m_probeA);
    algorithm->processCollision(&wa, &wb, m_world->getDispatchInfo(), &result);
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

float PhysicsWorld::QueryLength(const btVector3& from, const btVector3& dir,
                                float maxDistance) const {
    // An unbounded query is cut where it leaves the box of everything in the world: a shorter
    // ray keeps Bullet's fractions precise.
    btVector3 mn, mx;
    m_broadphase->getBroadphaseAabb(mn, mx);
    mn -= btVector3(1, 1, 1);
    mx += btVector3(1, 1, 1);
    float exit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (dir[i] > 1e-9f)
            exit = std::min(exit, static_cast<float>((mx[i] - from[i]) / dir[i]));
        else if (dir[i] < -1e-9f)
            exit = std::min(exit, static_cast<float>((mn[i] - from[i]) / dir[i]));
    }
    if (!(exit > 0.f)) return 0.f;
    return std::min(maxDistance, exit + 1.f);
}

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
        return b->solids.empty() ? nullptr : b->solids.front();
    }
    return static_cast<ColliderState*>(shape->getUserPointer());
}

// --- Triggers and contacts -------------------------------------------------------------------

void PhysicsWorld::CollectTriggers() {
    if (m_triggers.empty() && m_triggerPairs.empty() && m_pendingExits.empty()) return;
    m_foundPairs.clear();
    // Nothing below changes the trigger or candidate lists (no shape is placed or removed).
    for (ColliderState* trig : m_triggers) {
        if (trig->kind != ProxyKind::Trigger) continue;
        btVector3 mn, mx;
        trig->shape.shape->getAabb(trig->world, mn, mx);
        Candidates(mn, mx);
        const int trigId = trig->owner->GetInstanceID();
        for (const btCollisionObject* obj : m_candidates) {
            if (obj == trig->object.get()) continue;
            ForEachCollider(obj, [&](ColliderState* other, const btTransform& otherPose) {
                if (other == trig) return;
                const int otherId = other->owner->GetInstanceID();
                // A pair of triggers is looked at once, from the one with the lower id.
                if (other->kind == ProxyKind::Trigger && otherId < trigId) return;
                if (!Collides(trig, other)) return;
                btScalar depth;
                btVector3 normal, point;
                if (!Contact(trig->shape.shape.get(), trig->world, other->shape.shape.get(),
                             otherPose, depth, normal, point))
                    return;
                if (depth >= TOUCH_TOLERANCE) return;
                PairRecord rec;
                rec.a = trig->owner;
                rec.b = other->owner;
                if (trig->body && trig->body->owner->gameObject() != trig->owner->gameObject())
                    rec.bodyObjectA = trig->body->owner->gameObject();
                if (other->body && other->body->owner->gameObject() != other->owner->gameObject())
                    rec.bodyObjectB = other->body->owner->gameObject();
                m_foundPairs[PairKey(trigId, otherId)] = rec;
            });
        }
    }
    m_events.clear();
    m_eventPairs.clear();
    for (auto& rec : m_pendingExits) {
        m_events.emplace_back(0, PHASE_EXIT);
        m_eventPairs.push_back(rec);
    }
    m_pendingExits.clear();
    std::vector<std::pair<std::uint64_t, int>> keyed;
    for (const auto& [key, rec] : m_triggerPairs) {
        if (!m_foundPairs.count(key)) keyed.emplace_back(key, PHASE_EXIT);
    }
    for (const auto& [key, rec] : m_foundPairs)
        keyed.emplace_back(key, m_triggerPairs.count(key) ? PHASE_STAY : PHASE_ENTER);
    std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        return x.second != y.second ? x.second < y.second : x.first < y.first;
    });
    for (const auto& [key, phase] : keyed) {
        m_events.emplace_back(key, phase);
        m_eventPairs.push_back(phase == PHASE_EXIT ? m_triggerPairs[key] : m_foundPairs[key]);
    }
    m_triggerPairs.swap(m_foundPairs);
}

void PhysicsWorld::CollectContacts() {
    m_touchingNow.clear();
    m_contactEvents.clear();
    const int n = m_dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        int best = -1;
        btScalar bestDistance = TOUCH_TOLERANCE;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btScalar d = m->getContactPoint(j).getDistance();
            if (d < bestDistance) {
                bestDistance = d;
                best = j;
            }
        }
        if (best < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(best);
        ColliderState* ca = ColliderOf(m->getBody0(), pt.m_index0);
        ColliderState* cb = ColliderOf(m->getBody1(), pt.m_index1);
        if (!ca || !cb) continue;
        const std::uint64_t key = PairKey(ca->owner->GetInstanceID(), cb->owner->GetInstanceID());
        if (!m_touchingNow.insert(key).second || m_touching.count(key)) continue;
        ContactEvent ev;
        ev.a = ca->owner;
        ev.b = cb->owner;
        ev.point = Glm(pt.getPositionWorldOnB());
        ev.normal = Glm(pt.m_normalWorldOnB);
        // The velocities the bodies met with, from before the solver separated them.
        auto velocityAt = [&pt](const btCollisionObject* o) {
            const ObjectInfo* info = InfoOf(o);
            const btRigidBody* body = btRigidBody::upcast(o);
            if (!info || info->kind != ProxyKind::Body || !body) return glm::vec3(0.f);
            const BodyState* b = info->body;
            const btVector3 r = pt.getPositionWorldOnB() - body->getCenterOfMassPosition();
            return Glm(b->preStepVelocity + b->preStepAngularVelocity.cross(r));
        };
        ev.velocityA = velocityAt(m->getBody0());
        ev.velocityB = velocityAt(m->getBody1());
        m_contactEvents.push_back(ev);
    }
    m_touching.swap(m_touchingNow);
}

void PhysicsWorld::DropPairsOf(const Collider* c, bool dispatchNow) {
    const int id = c->GetInstanceID();
    for (auto it = m_triggerPairs.begin(); it != m_triggerPairs.end();) {
        const auto key = it->first;
        if (static_cast<int>(key >> 32) == id ||
            static_cast<int>(static_cast<std::uint32_t>(key)) == id) {
            m_pendingExits.push_back(it->second);
            it = m_triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    if (!dispatchNow) return;
    // The collider is being destroyed: its memory goes at the end of this frame, before the
    // next step, so its exits go out now, to the other side only.
    std::vector<PairRecord> now;
    std::erase_if(m_pendingExits, [&](const PairRecord& rec) {
        const bool mine = rec.a.Get() == c || rec.b.Get() == c;
        if (mine) now.push_back(rec);
        return mine;
    });
    for (const PairRecord& rec : now) {
        const bool cIsA = rec.a.Get() == c;
        Deliver(rec, PHASE_EXIT, !cIsA, cIsA);
    }
}

void PhysicsWorld::Deliver(const PairRecord& pair, int phase, bool toA, bool toB) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (!a || !b) return;
    auto send = [phase](GameObject* go, Collider* other) {
        if (!go || !go->activeInHierarchy()) return;
        std::vector<Ref<Component>> targets;
        for (const auto& c : go->components()) {
            if (!c->IsDestroyed()) targets.emplace_back(c.get());
        }
        for (const Ref<Component>& ref : targets) {
            Component* c = ref.Get();
            if (!c) continue;
            switch (phase) {
                case PHASE_EXIT:
                    CallSafely(c, "OnTriggerExit", [c, other] { c->OnTriggerExit(other); });
                    break;
                case PHASE_ENTER:
                    CallSafely(c, "OnTriggerEnter", [c, other] { c->OnTriggerEnter(other); });
                    break;
                default:
                    CallSafely(c, "OnTriggerStay", [c, other] { c->OnTriggerStay(other); });
                    break;
            }
        }
    };
    if (toA) {
        send(a->gameObject(), b);
        if (GameObject* bodyObject = pair.bodyObjectA.Get()) send(bodyObject, b);
    }
    // The first side's handlers may have destroyed the second.
    a = pair.a.Get();
    b = pair.b.Get();
    if (toB && a && b) {
        send(b->gameObject(), a);
        if (GameObject* bodyObject = pair.bodyObjectB.Get()) send(bodyObject, a);
    }
}

void PhysicsWorld::Dispatch() {
    m_dispatching = true;
    const auto pairs = std::move(m_eventPairs);
    const auto events = std::move(m_events);
    m_eventPairs.clear();
    m_events.clear();
    for (std::size_t i = 0; i < pairs.size(); ++i) Deliver(pairs[i], events[i].second, true, true);

    const auto contacts = std::move(m_contactEvents);
    m_contactEvents.clear();
    for (const ContactEvent& ev : contacts) {
        auto sendCollision = [](Collider* self, Collider* other, const glm::vec3& point,
                                const glm::vec3& normal, const glm::vec3& relative) {
            if (!self || !other) return;
            Collision info;
            info.collider = other;
            info.rigidbody = other->attachedRigidbody();
            info.point = point;
            info.normal = normal;
            info.relativeVelocity = relative;
            std::vector<GameObject*> receivers{self->gameObject()};
            if (Rigidbody* body = self->attachedRigidbody();
                body && body->gameObject() != self->gameObject())
                receivers.push_back(body->gameObject());
            for (GameObject* go : receivers) {
                if (!go->activeInHierarchy()) continue;
                std::vector<Ref<Component>> targets;
                for (const auto& c : go->components()) targets.emplace_back(c.get());
                for (const Ref<Component>& ref : targets) {
                    if (Component* c = ref.Get())
                        CallSafely(c, "OnCollisionEnter",
                                   [c, &info] { c->OnCollisionEnter(info); });
                }
            }
        };
        sendCollision(ev.a.Get(), ev.b.Get(), ev.point, ev.normal, ev.velocityB - ev.velocityA);
        sendCollision(ev.b.Get(), ev.a.Get(), ev.point, -ev.normal, ev.velocityA - ev.velocityB);
    }
    m_dispatching = false;
}

// --- Queries ---------------------------------------------------------------------------------

bool PhysicsWorld::RayQuery(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            int layerMask, QueryTriggerInteraction triggers, bool closestOnly,
                            glm::vec3& dir, float& length) {
    m_hits.clear();
    Flush();
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0.f)) return false;
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    dir = direction / len;
    const btVector3 from = Bt(origin);
    length = QueryLength(from, Bt(dir), maxDistance);
    if (!(length > 0.f)) return false;
    const btVector3 to = from + Bt(dir) * length;
    const bool hitTriggers = ResolveTriggers(triggers);
    m_candidates.clear();
    RayCollector collector(from, to, m_candidates);
    m_broadphase->rayTest(from, to, collector);
    const btVector3 d = Bt(dir);
    // Nearest boxes first, so a closest-hit query stops at the first box beyond its best hit.
    m_rayOrder.clear();
    for (const btCollisionObject* obj : m_candidates) {
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        float entry = 0.f;
        if (proxy && !RayEntersBox(from, d, proxy->m_aabbMin, proxy->m_aabbMax, length, entry))
            continue;
        m_rayOrder.emplace_back(entry, obj);
    }
    std::sort(m_rayOrder.begin(), m_rayOrder.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    const btTransform fromT(btQuaternion::getIdentity(), from);
    const btTransform toT(btQuaternion::getIdentity(), to);
    btScalar best = 1;
    for (const auto& [entry, obj] : m_rayOrder) {
        if (closestOnly && !m_hits.empty() && entry > best * length) break;
        ForEachCollider(obj, [&](ColliderState* s, const btTransform& pose) {
            if (!PassesQuery(s, layerMask, hitTriggers)) return;
            ChildHit h{s, 2.f, {0, 0, 0}, {}};
            float t = 0.f;
            btVector3 n;
            const int type = s->shape.shape->getShapeType();
            if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
                // Exact and several times faster than Bullet's general convex cast.
                if (!RayPrimitive(*s->shape.shape, pose, from, d, length, t, n)) return;
                h.fraction = t / length;
                h.normal = n;
            } else {
                ShapeRayResult result(pose);
                result.m_closestHitFraction = closestOnly ? best : btScalar(1);
                // GJK casts place hits on round shapes within a tenth of a millimetre; the
                // default sub-simplex cast is off by millimetres.
                result.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
                btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj),
                                                s->shape.shape.get(), pose, result);
                if (!result.hasHit()) return;
                h.fraction = static_cast<float>(result.m_closestHitFraction);
                h.normal = result.normal.normalized();
            }
            if (closestOnly) {
                if (m_hits.empty())
                    m_hits.push_back(h);
                else if (h.fraction < m_hits[0].fraction)
                    m_hits[0] = h;
                best = m_hits[0].fraction;
            } else {
                m_hits.push_back(h);
            }
        });
    }
    return !m_hits.empty();
}

bool PhysicsWorld::ResolveTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::UseGlobal
               ? m_queriesHitTriggers
               : triggers == QueryTriggerInteraction::Collide;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    glm::vec3 dir;
    float length = 0.f;
    if (!RayQuery(origin, direction, maxDistance, layerMask, triggers, true, dir, length))
        return false;
    if (hit) {
        const ChildHit& h = m_hits.front();
        hit->distance = h.fraction * length;
        hit->point = origin + dir * hit->distance;
        hit->normal = Glm(h.normal);
        hit->collider = h.state->owner;
    }
    return true;
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                              std::vector<RaycastHit>& out) {
    out.clear();
    glm::vec3 dir;
    float length = 0.f;
    if (!RayQuery(origin, direction, maxDistance, layerMask, triggers, false, dir, length)) return;
    std::sort(m_hits.begin(), m_hits.end(), [](const ChildHit& x, const ChildHit& y) {
        return x.fraction != y.fraction
                   ? x.fraction < y.fraction
                   : x.state->owner->GetInstanceID() < y.state->owner->GetInstanceID();
    });
    out.reserve(m_hits.size());
    for (const ChildHit& h : m_hits) {
        RaycastHit r;
        r.distance = h.fraction * length;
        r.point = origin + dir * r.distance;
        r.normal = Glm(h.normal);
        r.collider = h.state->owner;
        out.push_back(std::move(r));
    }
}

int PhysicsWorld::CapsuleCast(const glm::vec3& p1, const glm::vec3& p2, float radius,
                              const glm::vec3& direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, RaycastHit* results, int capacity) {
    m_hits.clear();
    Flush();
    if (!results || capacity <= 0) return 0;
    if (!Finite(p1) || !Finite(p2) || !Finite(direction) || !std::isfinite(radius) ||
        !(radius > 0.f) || !(maxDistance >= 0.f)) {
        return 0;
    }
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return 0;
    const glm::vec3 dir = direction / len;
    const glm::vec3 axis = p2 - p1;
    const float h = glm::length(axis);
    const glm::vec3 center = (p1 + p2) * 0.5f;
    float length = maxDistance;
    if (!std::isfinite(length)) {
        length = QueryLength(Bt(center), Bt(dir), maxDistance) + radius + h;
    }
    btSphereShape sphere(radius);
    btCapsuleShape capsule(radius, h);
    const btConvexShape* cast = h > 1e-6f ? static_cast<const btConvexShape*>(&capsule) : &sphere;
    const btQuaternion rot = h > 1e-6f ? [&] {
        btVector3 up(0, 1, 0), to = Bt(axis / h);
        return shortestArcQuatNormalize2(up, to);
    }()
                                       : btQuaternion::getIdentity();
    const btTransform fromT(rot, Bt(center));
    const btTransform toT(rot, Bt(center + dir * length));
    btVector3 mn1, mx1, mn2, mx2;
    cast->getAabb(fromT, mn1, mx1);
    cast->getAabb(toT, mn2, mx2);
    mn1.setMin(mn2);
    mx1.setMax(mx2);
    Candidates(mn1, mx1);
    const bool hitTriggers = ResolveTriggers(triggers);
    const btVector3 back = -Bt(dir);
    for (const btCollisionObject* obj : m_candidates) {
        ForEachCollider(obj, [&](ColliderState* s, const btTransform& pose) {
            if (!PassesQuery(s, layerMask, hitTriggers)) return;
            btScalar depth;
            btVector3 normal, point;
            // Shapes the capsule already overlaps are hits at distance 0 (a sweep alone misses
            // them).
            if (Contact(cast, fromT, s->shape.shape.get(), pose, depth, normal, point) &&
                depth <= 0) {
                m_hits.push_back(ChildHit{s, 0.f, back, point});
                return;
            }
            ShapeSweepResult result(pose);
            btCollisionWorld::objectQuerySingle(cast, fromT, toT,
                                                const_cast<btCollisionObject*>(obj),
                                                s->shape.shape.get(), pose, result, 0);
            if (result.hit) {
                btVector3 n = result.normal;
                if (n.length2() > 1e-12f) n.normalize();
                m_hits.push_back(
                    ChildHit{s, static_cast<float>(result.m_closestHitFraction), n, result.point});
            }
        });
    }
    std::sort(m_hits.begin(), m_hits.end(), [](const ChildHit& x, const ChildHit& y) {
        return x.fraction != y.fraction
                   ? x.fraction < y.fraction
                   : x.state->owner->GetInstanceID() < y.state->owner->GetInstanceID();
    });
    const int count = std::min(capacity, static_cast<int>(m_hits.size()));
    for (int i = 0; i < count; ++i) {
        const ChildHit& hh = m_hits[i];
        RaycastHit& r = results[i];
        r.distance = hh.fraction * length;
        r.point = Glm(hh.point);
        r.normal = Glm(hh.normal);
        r.collider = hh.state->owner;
    }
    return count;
}

void PhysicsWorld::Overlap(const btConvexShape& shape, const btTransform& pose, int layerMask,
                           QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    out.clear();
    Flush();
    btVector3 mn, mx;
    shape.getAabb(pose, mn, mx);
    Candidates(mn, mx);
    const bool hitTriggers = ResolveTriggers(triggers);
    for (const btCollisionObject* obj : m_candidates) {
        ForEachCollider(obj, [&](ColliderState* s, const btTransform& other) {
            if (!PassesQuery(s, layerMask, hitTriggers)) return;
            btScalar depth;
            btVector3 normal, point;
            if (Contact(&shape, pose, s->shape.shape.get(), other, depth, normal, point) &&
                depth <= 0) {
                out.push_back(s->owner);
            }
        });
    }
}

bool PhysicsWorld::ComputePenetration(const Collider* a, const glm::vec3& posA,
                                      const glm::quat& rotA, const Collider* b,
                                      const glm::vec3& posB, const glm::quat& rotB,
                                      glm::vec3& direction, float& distance) {
    direction = glm::vec3(0.f);
    distance = 0.f;
    Flush();
    if (!a || !b || !Finite(posA) || !Finite(rotA) || !Finite(posB) || !Finite(rotB)) return false;
    // A collider outside the world (disabled, or not yet placed) gets a shape for this test.
    detail::ShapeData tempA, tempB;
    auto shapeOf = [](const Collider* c, detail::ShapeData& temp) -> const btCollisionShape* {
        const ColliderState* s = c->m_state.get();
        if (s && s->kind != ProxyKind::None && s->shape.shape) return s->shape.shape.get();
        std::string error;
        if (!c->BuildShape(temp, c->transform()->lossyScale(), false, error)) return nullptr;
        return temp.shape.get();
    };
    const btCollisionShape* sa = shapeOf(a, tempA);
    const btCollisionShape* sb = shapeOf(b, tempB);
    if (!sa || !sb) return false;
    const glm::quat qa = glm::normalize(rotA), qb = glm::normalize(rotB);
    const btTransform poseA(Bt(qa),
                            Bt(posA + qa * (a->transform()->lossyScale() * a->ShapeCenter())));
    const btTransform poseB(Bt(qb),
                            Bt(posB + qb * (b->transform()->lossyScale() * b->ShapeCenter())));
    btScalar depth;
    btVector3 normal, point;
    if (!Contact(sa, poseA, sb, poseB, depth, normal, point) || !(depth < 0)) return false;
    if (normal.length2() < 1e-12f) return false;
    direction = Glm(normal.normalized());
    distance = static_cast<float>(-depth);
    return true;
}

}  // namespace Engine
