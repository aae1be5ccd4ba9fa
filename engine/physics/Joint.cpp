/*
 * Passes a joint's lifetime and its setting changes on to the physics world. Enabling looks up the
 * current world; the other calls go through the world pointer in the joint's state and do nothing
 * while either is null. Setters store the new value before they report the change, so the world
 * can read it from the joint.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/io/Check.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Joint::Joint() = default;

Joint::~Joint() {
    if (m_state && m_state->physics) m_state->physics->Disable(this);
}

void Joint::Reflect(FieldList& f) {
    f.Field("connectedBody", &Joint::m_connectedBody).Field("anchor", &Joint::m_anchor);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    m_connectedBody = body;
    Changed();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    ENGINE_FAIL_COND_MSG(
        !std::isfinite(anchor.x) || !std::isfinite(anchor.y) || !std::isfinite(anchor.z),
        "SetAnchor: a NaN or infinite value; check the caller's arithmetic");
    m_anchor = anchor;
    Changed();
}

bool Joint::IsActive() const {
    // Flush runs before the constraint is read, so this const query can still make the world do
    // work.
    if (m_state && m_state->physics) m_state->physics->Flush();
    return m_state && m_state->constraint;
}

void Joint::Changed() {
    if (m_state && m_state->physics) m_state->physics->JointChanged(this);
}

void Joint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Enable(this);
}

void Joint::OnDisable() {
    if (m_state && m_state->physics) m_state->physics->Disable(this);
}

void Joint::OnDestroy() {
    if (m_state && m_state->physics) m_state->physics->Disable(this);
}

void HingeJoint::Reflect(FieldList& f) {
    Joint::Reflect(f);
    f.Field("axis", &HingeJoint::m_axis);
}

void HingeJoint::SetAxis(const glm::vec3& axis) {
    // Written as !(length > 1e-6) so that a NaN length, which fails every comparison, is caught as
    // well.
    ENGINE_FAIL_COND_MSG(!(glm::length(axis) > 1e-6f) || !std::isfinite(glm::length(axis)),
                         "SetAxis: the axis needs a finite direction (not the zero vector)");
    m_axis = axis;
    Changed();
}

ENGINE_REGISTER_COMPONENT(FixedJoint, "FixedJoint");
ENGINE_REGISTER_COMPONENT(HingeJoint, "HingeJoint");

}  // namespace Engine
