// Joints: their registration and the Bullet constraints made between the bodies they connect.
#include "engine/io/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace Engine {

using detail::BodyState;
using detail::Bt;
using detail::ColliderState;
using detail::ObjectInfo;
using detail::ProxyKind;

// Keeps the list of enabled joints and gives each a Bullet constraint while its bodies are
// simulated. Enable only registers the joint and sets the dirty flags; UpdateJoints later resolves
// the bodies and builds what is lacking. JointChanged drops the constraint and flushes, and
// Disable drops it and unregisters the joint. A joint's state object outlives Disable and is used
// again by the next Enable.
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
    // UpdateJoints keeps a constraint whose bodies are unchanged, so a new anchor or axis takes
    // effect only if the old constraint is dropped first.
    RemoveConstraint(s);
    m_jointsDirty = m_needsFlush = true;
    Flush();
}

void PhysicsWorld::RemoveConstraint(detail::JointState* j) {
    if (!j->constraint) return;
    // The world holds a plain pointer to the constraint, so it must be taken out before it is
    // freed.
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
        // An empty Ref that differs from a default one once had a target. This separates a
        // destroyed body, which is an error, from a joint never given one, which is attached to
        // the world.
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
            // The same reason is logged once, not at each update. Success clears it, so a later
            // failure is reported again.
            if (error != j->lastError)
                Log::Warning("joint of '" + joint->name() + "' holds nothing: " + error);
            j->lastError = error;
            continue;
        }
        j->lastError.clear();
        if (j->constraint && j->bodyA == a->body.get() && j->bodyB == (b ? b->body.get() : nullptr))
            continue;
        RemoveConstraint(j);
        // RemoveConstraint has just set the flag, but the rebuild it asks for follows right here.
        m_jointsDirty = false;
        // The joint frame: at the anchor, turned so that its Z axis is the hinge axis.
        Transform* t = joint->transform();
        btVector3 axis(0, 0, 1);
        if (auto* hinge = dynamic_cast<HingeJoint*>(joint))
            axis = Bt(glm::normalize(hinge->m_axis));
        btVector3 z(0, 0, 1);
        // For axis (1, 0, 0) this is a quarter turn about Y; for a joint without a hinge axis it
        // is no turn at all. The function normalizes its arguments in place, hence the named
        // variables.
        const btQuaternion turn = shortestArcQuatNormalize2(z, axis);
        const btTransform anchorWorld(Bt(t->rotation()) * turn,
                                      Bt(t->TransformPoint(joint->m_anchor)));
        // Both frames describe the same world anchor, so the joint starts without an error to
        // correct. For an unturned body at (2, 0, 0) and an anchor at (2, 1, 0), frameA sits at
        // (0, 1, 0). Bullet's fixed body lies at the origin, so its frame is the world one.
        const btTransform frameA = a->body->getWorldTransform().inverse() * anchorWorld;
        btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
        const btTransform frameB =
            b ? b->body->getWorldTransform().inverse() * anchorWorld : anchorWorld;
        if (dynamic_cast<HingeJoint*>(joint)) {
            j->constraint = std::make_unique<btHingeConstraint>(*a->body, bodyB, frameA, frameB);
        } else {
            j->constraint = std::make_unique<btFixedConstraint>(*a->body, bodyB, frameA, frameB);
        }
        // The true turns off collisions between the two linked bodies.
        m_world->addConstraint(j->constraint.get(), true);
        j->bodyA = a->body.get();
        j->bodyB = b ? b->body.get() : nullptr;
        // A sleeping body would not react to its new constraint until something else woke it.
        a->body->activate(true);
        if (b) b->body->activate(true);
    }
    m_jointsDirty = false;
}

}  // namespace Engine
