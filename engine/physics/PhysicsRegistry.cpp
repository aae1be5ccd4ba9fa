// Body and collider registry: enabling, disabling and deferred registration, placing shapes as
// static, trigger or body parts, and (re)building the Bullet bodies.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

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

// Enabling a collider or body only queues its state; Flush later adds bodies, then colliders, then
// rebuilds the bodies marked dirty and updates joints. Place turns a collider into its own static
// or trigger object, or into a part of a body that RebuildBody assembles, while Unplace and
// RemoveBodyObject undo this. States belong to their components and the world's lists hold plain
// pointers to them, so a state must leave the lists before its component goes. Code that queues or
// dirties something must also set m_needsFlush, or Flush returns without doing the work.
void PhysicsWorld::Enable(Collider* c) {
    if (!c->m_state) {
        c->m_state = std::make_unique<ColliderState>();
        c->m_state->owner = c;
    }
    ColliderState* s = c->m_state.get();
    // A collider belongs to one world at a time. Leaving the old one clears both flags, so the
    // next test lets it through, whereas a repeated Enable in the same world stops there.
    if (s->physics && s->physics != this) s->physics->Disable(c);
    if (s->registered || s->pending) return;
    s->physics = this;
    s->pending = true;
    m_pendingColliders.push_back(s);
    m_needsFlush = true;
}

// A collider still waiting is only taken off the queue, while a registered one must also give up
// its Bullet object. The state itself is kept, so the collider can be enabled again.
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
    // Called again with true, and outside Disable, because Disable returns early for a collider
    // that has no state or belongs to another world.
    DropPairsOf(c, true);
    if (!m_ignored.empty()) {
        const auto id = static_cast<std::uint32_t>(c->GetInstanceID());
        // An ignored pair packs two 32-bit instance IDs into one key, and the collider may be in
        // either half. For ID 7, both (7 << 32) | 9 and (3 << 32) | 7 are erased.
        std::erase_if(m_ignored, [id](std::uint64_t k) {
            return static_cast<std::uint32_t>(k >> 32) == id || static_cast<std::uint32_t>(k) == id;
        });
    }
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    ColliderState* s = c->m_state.get();
    // A collider still waiting needs nothing here, since Place will build its shape from the
    // values current at that time.
    if (!s || s->physics != this || !s->registered) return;
    // Pending bodies are added first, so Place can find the right owner. The second Flush rebuilds
    // the body at once if the collider is part of one.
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
    // A body is either waiting or registered, not both, because Enable ignores it in either state
    // and Flush clears pending before adding it.
    if (b->pending) {
        std::erase(m_pendingBodies, b);
        b->pending = false;
    }
    if (!b->registered) return;
    // Its colliders go back to waiting: the next flush makes them static or parts of an outer
    // body, unless they are switched off with it.
    std::vector<ColliderState*> parts = b->solids;
    // parts is a copy because Unplace erases from solids and triggers, which would upset a loop
    // over them.
    parts.insert(parts.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderState* s : parts) {
        Unplace(s);
        std::erase(m_colliders, s);
        s->registered = false;
        s->pending = true;
        m_pendingColliders.push_back(s);
        m_needsFlush = true;
    }
    // If the body had solids, Unplace has already removed the Bullet object and this call does
    // nothing. It matters for a body with triggers only or with no colliders.
    RemoveBodyObject(b);
    std::erase(m_bodies, b);
    b->registered = false;
    // Move targets not yet carried out are dropped, so the body does not jump to an old target
    // when enabled again.
    b->movePosition.reset();
    b->moveRotation.reset();
}

void PhysicsWorld::BodyChanged(Rigidbody* r, bool kindChanged) {
    BodyState* b = r->m_state.get();
    if (!b || b->physics != this || !b->registered) return;
    // A body that turns dynamic needs convex shapes; rebuild the parts that differ by kind.
    if (kindChanged) {
        // Copied because Unplace and Place take entries out of solids and append them again.
        // Triggers need no rebuilding, as Place builds them the same way for both kinds of body.
        std::vector<ColliderState*> parts = b->solids;
        for (ColliderState* s : parts) {
            if (!s->owner->ShapeDependsOnBodyKind()) continue;
            Unplace(s);
            Place(s);
        }
    }
    // Set even when the kind is the same, because RebuildBody is where mass, damping, constraints
    // and material reach Bullet.
    b->dirty = true;
    m_needsFlush = true;
    Flush();
}

void PhysicsWorld::Flush() {
    if (!m_needsFlush) return;
    // Cleared before the work, so a nested Flush returns at once unless something has marked new
    // work since.
    m_needsFlush = false;
    // Bodies first, so the colliders below them attach instead of turning static.
    auto bodies = std::move(m_pendingBodies);
    // The queue was moved into a local list, so a body enabled during the loop waits in the member
    // list without disturbing the iteration. clear() makes sure the moved-from vector is empty.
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
    // Rebuilding comes after all the colliders are placed, so a body that gains five of them here
    // is built once, not five times.
    for (BodyState* b : m_bodies) {
        if (b->dirty) RebuildBody(b);
    }
    // Place sets the flag for body parts, but the loop above has already handled those bodies.
    // Only newly queued items still need another flush.
    m_needsFlush = !m_pendingBodies.empty() || !m_pendingColliders.empty();
    // Joints come last because they attach to the Bullet bodies just made.
    UpdateJoints();
}

void PhysicsWorld::AddBodyNow(BodyState* b) {
    // Must be set before the loop below, because FindBody returns only registered bodies and would
    // otherwise never match b.
    b->registered = true;
    b->dirty = true;
    m_bodies.push_back(b);
    // Colliders already in the world below this body now belong to it.
    for (Collider* c : b->owner->gameObject()->GetComponentsInChildren<Collider>()) {
        ColliderState* s = c->m_state.get();
        if (!s || !s->registered || s->physics != this) continue;
        // Leaves alone colliders that belong to another body nearer to them and those already
        // attached to this one.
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

// The nearest Rigidbody at or above the collider's object ends the walk. It counts only once
// registered in this world, which is why Flush adds bodies before colliders.
BodyState* PhysicsWorld::FindBody(const Collider* c) const {
    for (const GameObject* o = c->gameObject(); o; o = o->ParentObject()) {
        if (Rigidbody* r = o->GetComponent<Rigidbody>()) {
            BodyState* b = r->m_state.get();
            return b && b->registered && b->physics == this ? b : nullptr;
        }
    }
    return nullptr;
}

// Builds the shape from the current Transform and decides where it goes. A collider already placed
// must go through Unplace first, or its old object would be destroyed while the world still points
// at it.
void PhysicsWorld::Place(ColliderState* s) {
    Collider* c = s->owner;
    Transform* t = c->transform();
    s->pos = t->position();
    s->rot = t->rotation();
    s->scale = t->lossyScale();
    s->layer = c->gameObject()->layer();
    // Stays None until placing succeeds, so Unplace has nothing to remove after a failure.
    s->kind = ProxyKind::None;
    s->body = FindBody(c);
    s->shape.Reset();
    const bool dynamicBody = s->body && !s->body->owner->m_isKinematic;
    std::string error;
    bool ok = Finite(s->pos) && Finite(s->rot) && Finite(s->scale);
    if (!ok) error = "its Transform holds a NaN or infinite value";
    // Triggers ask for the same sort of shape as parts of a dynamic body, whatever body they are
    // on. The shape is built only when the Transform is finite.
    if (ok)
        ok = c->BuildShape(s->shape, s->scale, dynamicBody || c->m_isTrigger, error) &&
             s->shape.shape;
    if (!ok) {
        // The same failure is logged once, not at each new attempt. A success clears lastError, so
        // a later failure is reported again.
        if (error != s->lastError) {
            Log::Error("collider of '" + c->name() + "' has no shape: " + error);
            s->lastError = error;
        }
        s->shape.Reset();
        // The collider stays registered without a shape, so ShapeChanged can try again later.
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
    // The centre is scaled, then turned, then moved. Centre (1,0,0) with scale 2 and a quarter
    // turn about Z becomes (0,2,0), and position (0,1,0) puts it at (0,3,0).
    const glm::vec3 center = s->pos + s->rot * (s->scale * c->ShapeCenter());
    s->world = btTransform(Bt(s->rot), Bt(center));

    // A trigger gets its own object even below a body; only solid colliders become parts of the
    // body's shape.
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
        // Without this flag Bullet would push bodies out of the trigger instead of only detecting
        // the contact.
        if (c->m_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s->object->setCollisionFlags(flags);
        m_world->addCollisionObject(
            s->object.get(),
            c->m_isTrigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter);
        if (c->m_isTrigger) {
            m_triggers.push_back(s);
            // Lets Disable(Rigidbody) find the body's triggers and queue them to be placed again.
            if (s->body) s->body->triggers.push_back(s);
        } else {
            // A sleeping body would not react to the new obstacle by itself.
            WakeAround(s->object.get());
        }
        return;
    }
    s->kind = ProxyKind::Body;
    s->info.kind = ProxyKind::Body;
    // No Bullet object is made here: the body is marked dirty, and RebuildBody takes in the shape
    // at the next flush.
    s->body->solids.push_back(s);
    s->body->dirty = true;
    m_needsFlush = true;
}

// Takes the collider out of the simulation but leaves it in m_colliders, so callers can Place it
// again. A second call finds kind None and removes nothing.
void PhysicsWorld::Unplace(ColliderState* s) {
    switch (s->kind) {
        case ProxyKind::Static:
        case ProxyKind::Trigger:
            // The world holds a plain pointer, so the object must leave it before being destroyed.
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
    // The shape is freed last, when neither a collision object nor a Bullet body refers to it.
    s->shape.Reset();
    s->kind = ProxyKind::None;
    s->body = nullptr;
}

// Destroys the Bullet side and keeps the BodyState. For a dynamic body the velocities are first
// saved in the Rigidbody, from where RebuildBody restores them, so rebuilding does not stop its
// motion.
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
    // Order matters: the world points at the body and the body at the compound, so each is
    // released before what it points to.
    m_world->removeRigidBody(b->body.get());
    b->body.reset();
    b->compound.reset();
}

void PhysicsWorld::RebuildBody(BodyState* b) {
    // Read before removal, as the sleep state goes with the old object. A body already taken out
    // by Unplace counts as awake.
    const bool wasAsleep = b->body && b->body->getActivationState() == ISLAND_SLEEPING;
    RemoveBodyObject(b);
    // Cleared even if the Transform proves invalid below, so the error is not logged at each
    // flush. The body then has no Bullet object until something marks it dirty again.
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
    // The conjugate serves as the inverse of a unit rotation and takes world offsets into the
    // body's frame.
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
        // The weight is the volume of the shape's bounding box, not of the shape itself. The lower
        // limit keeps a flat shape from weighing nothing and the total from being zero.
        const float w = std::max(static_cast<float>(e.x() * e.y() * e.z()), 1e-9f);
        weighted += p.center * w;
        totalWeight += w;
    }
    // The automatic centre is the weighted mean of the part centres: weight 1 at x = 0 and weight
    // 3 at x = 4 give 12 / 4 = 3. A custom centre is used as given, in the body's frame.
    glm::vec3 com = r->m_customCenterOfMass
                        ? r->m_centerOfMass
                        : (totalWeight > 0.f ? weighted / totalWeight : glm::vec3(0.f));
    if (!Finite(com)) com = glm::vec3(0.f);
    b->com = Bt(com);

    btCollisionShape* shape = nullptr;
    bool direct = false;
    if (parts.empty()) {
        // A body without solid colliders still needs a shape to be simulated, and the empty one is
        // kept for later rebuilds.
        if (!b->empty) b->empty = std::make_unique<btEmptyShape>();
        shape = b->empty.get();
    } else if (parts.size() == 1 && glm::length(parts[0].center - com) < 1e-6f &&
               std::abs(std::abs(parts[0].rot.w) - 1.f) < 1e-6f) {
        // One unrotated part centred on the centre of mass needs no compound around it. The test
        // uses |w| because w = 1 and w = -1 both mean no rotation.
        shape = parts[0].s->shape.shape.get();
        parts[0].s->local.setIdentity();
        direct = true;
    } else {
        b->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (Part& p : parts) {
            // Bullet takes a body's origin as its centre of mass, so parts are placed relative to
            // com. A part centred at (4,0,0) with com (3,0,0) gets the offset (1,0,0).
            p.s->local = btTransform(Bt(p.rot), Bt(p.center - com));
            b->compound->addChildShape(p.s->local, p.s->shape.shape.get());
        }
        shape = b->compound.get();
    }

    const bool kinematic = r->m_isKinematic;
    // Bullet requires zero mass for a body that forces must not move, which includes kinematic
    // ones.
    const btScalar mass = kinematic ? btScalar(0) : btScalar(r->m_mass);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (parts.empty()) {
            // With no shape to measure, the inertia is that of a solid unit cube, m(1 + 1) / 12 =
            // m / 6, so mass 12 gives 2 about each axis.
            inertia = btVector3(1, 1, 1) * (mass / btScalar(6));
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
        for (int i = 0; i < 3; ++i) {
            // A negative or non-finite inertia would spread into the body's rotation, so the same
            // cube value replaces it.
            if (!std::isfinite(inertia[i]) || inertia[i] < 0) inertia[i] = mass / btScalar(6);
        }
    }
    (void)direct;
    const PhysicMaterial defaults;
    const Collider* first = parts.empty() ? nullptr : parts[0].s->owner;
    // A Bullet body has one friction and one restitution, taken here from its first solid collider
    // or from the defaults.
    const PhysicMaterial& mat = first && first->m_material ? *first->m_material : defaults;

    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = mat.dynamicFriction;
    info.m_restitution = mat.bounciness;
    info.m_linearDamping = detail::BulletDamping(r->m_drag);
    info.m_angularDamping = detail::BulletDamping(r->m_angularDrag);
    b->body = std::make_unique<btRigidBody>(info);
    btRigidBody* body = b->body.get();
    // The Bullet frame sits at the centre of mass, not at the object's position. Position (0,0,5)
    // and com (0,1,0) without rotation give (0,1,5).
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
        // A kinematic body is moved from outside, so Bullet must not put it to sleep for lack of
        // motion.
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    // Must be set before addRigidBody, which otherwise gives the body the world's gravity.
    if (!r->m_useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const int c = r->m_constraints;
    // A factor of 0 cancels motion along a frozen world axis, and 1 leaves it free.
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
        // Velocity along frozen axes is dropped: (2,3,0) with Y frozen becomes (2,0,0).
        body->setLinearVelocity(Bt(r->m_velocity) * body->getLinearFactor());
        body->setAngularVelocity(Bt(r->m_angularVelocity) * body->getAngularFactor());
        // Sleep is restored only for a body at rest. One that was given a velocity meanwhile must
        // stay awake, or it would not move.
        if (wasAsleep && glm::length(r->m_velocity) == 0.f &&
            glm::length(r->m_angularVelocity) == 0.f) {
            body->setActivationState(ISLAND_SLEEPING);
        }
    }
    // The world-space inertia depends on orientation, and the constructor worked it out before the
    // real frame was set.
    body->updateInertiaTensor();
    b->writtenPos = bp;
    b->writtenRot = br;
    if (!m_joints.empty()) m_jointsDirty = true;  // joints are remade for the new body
}

// p and q are the pose of the object, and the centre of mass offset is added here. Without a
// Bullet body, or with a non-finite pose, nothing changes.
void PhysicsWorld::Teleport(BodyState* b, const glm::vec3& p, const glm::quat& q) {
    btRigidBody* body = b->body.get();
    if (!body || !Finite(p) || !Finite(q)) return;
    const btTransform frame(Bt(q), Bt(p + q * Glm(b->com)));
    body->setWorldTransform(frame);
    // Setting the interpolation pose as well keeps the body from being blended between its old and
    // new places.
    body->setInterpolationWorldTransform(frame);
    if (!b->owner->m_isKinematic) body->activate(true);
    // Refreshes the broadphase box at once, so a query made before the next step finds the body at
    // its new place.
    m_world->updateSingleAabb(body);
    b->writtenPos = p;
    b->writtenRot = q;
}

}  // namespace Engine
