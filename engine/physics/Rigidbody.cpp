/*
 * Holds a body's settings and passes changes on to its Bullet body while it is simulated. Property
 * setters store the value in the component first; ENGINE_BODY_OR then flushes pending
 * registrations and yields `b` and `body`, or takes its fallback when no body is registered.
 * Getters skip that flush and read the Bullet body if one exists, otherwise the stored members or
 * the Transform. Forces and move targets wait in BodyState for the physics step, while impulses
 * and velocity changes reach Bullet at once.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/io/Check.h"
#include "engine/io/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

inline btVector3 Bt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 Glm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// Defined here, like the destructor, because the unique_ptr in m_state needs the complete
// BodyState, which the header only forward-declares.
Rigidbody::Rigidbody() = default;

// Detaches while m_state still exists; members are destroyed after this body has run.
Rigidbody::~Rigidbody() {
    if (m_state && m_state->physics) m_state->physics->Disable(this);
}

// Velocities and the centre of mass are not among the reflected fields.
void Rigidbody::Reflect(FieldList& f) {
    f.Field("mass", &Rigidbody::m_mass)
        .Field("drag", &Rigidbody::m_drag)
        .Field("angularDrag", &Rigidbody::m_angularDrag)
        .Field("useGravity", &Rigidbody::m_useGravity)
        .Field("isKinematic", &Rigidbody::m_isKinematic)
        .Field("constraints", &Rigidbody::m_constraints)
        .Field("maxDepenetrationVelocity", &Rigidbody::m_maxDepenetrationVelocity);
}

// The simulated body, once pending registrations are done; null while not simulated.
#define ENGINE_BODY_OR(fallback)                                      \
    detail::BodyState* b = m_state.get();                             \
    if (b && b->physics) b->physics->Flush();                         \
    btRigidBody* body = b && b->registered ? b->body.get() : nullptr; \
    if (!body) fallback

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || !(mass > 0.f)) {
        Log::Error("Rigidbody of '" + name() + "': mass " + std::to_string(mass) +
                   " refused (must be > 0); kept " + std::to_string(m_mass));
        return;
    }
    m_mass = mass;
    // From here on the work concerns the live body; without one, the stored mass is enough.
    ENGINE_BODY_OR(return );
    // Bullet treats kinematic bodies as having no mass, so the new value just stays in m_mass.
    if (m_isKinematic) return;
    btVector3 inertia(0, 0, 0);
    body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    for (int i = 0; i < 3; ++i) {
        // Replaces an unusable inertia with that of a solid 1 m cube, mass / 6 per axis: 2 for a
        // 12 kg body. A zero passes, and Bullet reads it as an axis that torque cannot turn.
        if (!std::isfinite(inertia[i]) || inertia[i] < 0) inertia[i] = mass / btScalar(6);
    }
    // An empty shape has no volume to derive inertia from, and zeros would leave the body
    // unturnable, so it gets the cube's values too.
    if (body->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
        inertia = btVector3(1, 1, 1) * (mass / 6);
    body->setMassProps(mass, inertia);
    // setMassProps changes the local inertia; this brings the world-space tensor into line with
    // the current orientation.
    body->updateInertiaTensor();
}

void Rigidbody::SetDrag(float drag) {
    ENGINE_FAIL_COND_MSG(!std::isfinite(drag) || drag < 0.f,
                         "SetDrag: drag is a finite number of 0 or more");
    m_drag = drag;
    if (m_state) BodyChangedInPlace();
}

void Rigidbody::SetAngularDrag(float drag) {
    ENGINE_FAIL_COND_MSG(!std::isfinite(drag) || drag < 0.f,
                         "SetAngularDrag: drag is a finite number of 0 or more");
    m_angularDrag = drag;
    if (m_state) BodyChangedInPlace();
}

void Rigidbody::SetUseGravity(bool use) {
    if (m_useGravity == use) return;
    m_useGravity = use;
    if (m_state) BodyChangedInPlace();
}

void Rigidbody::SetConstraints(int constraints) {
    m_constraints = constraints;
    if (m_state) BodyChangedInPlace();
}

// Reapplies damping, gravity and axis locks to the live body, the settings Bullet accepts without
// PhysicsWorld::BodyChanged. It is safe to repeat, as each value is derived afresh from the
// members.
void Rigidbody::BodyChangedInPlace() {
    ENGINE_BODY_OR(return );
    body->setDamping(detail::BulletDamping(m_drag), detail::BulletDamping(m_angularDrag));
    if (!m_isKinematic) {
        if (m_useGravity) {
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(b->physics->dynamics().getGravity());
        } else {
            // The flag keeps Bullet from handing the world's gravity back to this body later; the
            // zero below clears what it already has.
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
        // Bullet does not integrate a sleeping body, so it must wake for new gravity or drag to
        // show.
        body->activate(true);
    }
    const int c = m_constraints;
    // Turns each flag into a factor of 0 (frozen) or 1 (free). Constraints of 10, X (2) plus Z
    // (8), give (0, 1, 0), so the body moves along Y alone.
    body->setLinearFactor(btVector3((c & FREEZE_POSITION_X) ? 0 : 1,
                                    (c & FREEZE_POSITION_Y) ? 0 : 1,
                                    (c & FREEZE_POSITION_Z) ? 0 : 1));
    body->setAngularFactor(btVector3((c & FREEZE_ROTATION_X) ? 0 : 1,
                                     (c & FREEZE_ROTATION_Y) ? 0 : 1,
                                     (c & FREEZE_ROTATION_Z) ? 0 : 1));
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    if (m_state && m_state->body && !m_isKinematic) {
        m_velocity = Glm(m_state->body->getLinearVelocity());
        m_angularVelocity = Glm(m_state->body->getAngularVelocity());
    }
    m_isKinematic = kinematic;
    // The velocity setters ignore a kinematic body, so these zeros are not overwritten by them
    // before it turns dynamic again.
    if (kinematic) m_velocity = m_angularVelocity = glm::vec3(0.f);
    if (m_state && m_state->physics) m_state->physics->BodyChanged(this, true);
}

glm::vec3 Rigidbody::velocity() const {
    const detail::BodyState* b = m_state.get();
    if (b && b->body) return Glm(b->body->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    ENGINE_FAIL_COND_MSG(!Finite(v),
                         "SetVelocity: a NaN or infinite value; check the caller's arithmetic");
    if (m_isKinematic) return;
    // Stored before the flush below, which may carry out a pending registration, and kept whole,
    // without the axis locks.
    m_velocity = v;
    ENGINE_BODY_OR(return );
    // The factor removes frozen axes: (3, 4, 0) with X frozen becomes (0, 4, 0).
    body->setLinearVelocity(Bt(v) * body->getLinearFactor());
    // Setting zero does not wake a sleeping body.
    if (v != glm::vec3(0.f)) body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    const detail::BodyState* b = m_state.get();
    if (b && b->body) return Glm(b->body->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    ENGINE_FAIL_COND_MSG(
        !Finite(w), "SetAngularVelocity: a NaN or infinite value; check the caller's arithmetic");
    if (m_isKinematic) return;
    m_angularVelocity = w;
    ENGINE_BODY_OR(return );
    body->setAngularVelocity(Bt(w) * body->getAngularFactor());
    if (w != glm::vec3(0.f)) body->activate(true);
}

// A live body reports the centre in use, computed or set; otherwise this is the last value set, or
// zero after a reset.
glm::vec3 Rigidbody::centerOfMass() const {
    const detail::BodyState* b = m_state.get();
    if (b && b->body) return Glm(b->com);
    return m_centerOfMass;
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    ENGINE_FAIL_COND_MSG(!Finite(local),
                         "SetCenterOfMass: a NaN or infinite value; check the caller's arithmetic");
    m_centerOfMass = local;
    m_customCenterOfMass = true;
    if (m_state && m_state->physics) m_state->physics->BodyChanged(this, false);
}

void Rigidbody::ResetCenterOfMass() {
    m_customCenterOfMass = false;
    m_centerOfMass = glm::vec3(0.f);
    if (m_state && m_state->physics) m_state->physics->BodyChanged(this, false);
}

// For a live body this gives back Bullet's own origin, since position() subtracts the same rotated
// offset.
glm::vec3 Rigidbody::worldCenterOfMass() const {
    return position() + rotation() * centerOfMass();
}

void Rigidbody::SetMaxDepenetrationVelocity(float speed) {
    // Infinity passes here, unlike in SetDrag, and means no limit.
    ENGINE_FAIL_COND_MSG(std::isnan(speed) || speed < 0.f,
                         "SetMaxDepenetrationVelocity: the speed is 0 or more");
    m_maxDepenetrationVelocity = speed;
}

glm::vec3 Rigidbody::position() const {
    const detail::BodyState* b = m_state.get();
    if (b && b->body) {
        const btTransform& t = b->body->getWorldTransform();
        const btQuaternion q = t.getRotation();
        // Bullet's origin is the centre of mass, so the rotated offset is taken off to get the
        // object's origin. With com (0, 1, 0), a quarter turn about Z makes the offset (-1, 0, 0),
        // and a Bullet origin of (5, 3, 0) gives (6, 3, 0).
        return Glm(t.getOrigin()) - glm::quat(q.w(), q.x(), q.y(), q.z()) * Glm(b->com);
    }
    return transform()->position();
}

glm::quat Rigidbody::rotation() const {
    const detail::BodyState* b = m_state.get();
    if (b && b->body) {
        const btQuaternion q = b->body->getWorldTransform().getRotation();
        return glm::normalize(glm::quat(q.w(), q.x(), q.y(), q.z()));
    }
    return transform()->rotation();
}

void Rigidbody::SetPosition(const glm::vec3& p) {
    ENGINE_FAIL_COND_MSG(!Finite(p),
                         "SetPosition: a NaN or infinite value; check the caller's arithmetic");
    // The Transform moves first, so the call also works for a body that is not simulated.
    transform()->SetPosition(p);
    ENGINE_BODY_OR(return );
    b->physics->Teleport(b, p, transform()->rotation());
}

void Rigidbody::SetRotation(const glm::quat& q) {
    ENGINE_FAIL_COND_MSG(!Finite(q),
                         "SetRotation: a NaN or infinite value; check the caller's arithmetic");
    transform()->SetRotation(q);
    ENGINE_BODY_OR(return );
    b->physics->Teleport(b, transform()->position(), transform()->rotation());
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    ENGINE_FAIL_COND_MSG(!Finite(p),
                         "MovePosition: a NaN or infinite value; check the caller's arithmetic");
    ENGINE_BODY_OR({
        transform()->SetPosition(p);
        return;
    });
    // Overwrites an earlier target, so the last call before the step wins.
    b->movePosition = p;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    ENGINE_FAIL_COND_MSG(!Finite(q),
                         "MoveRotation: a NaN or infinite value; check the caller's arithmetic");
    ENGINE_BODY_OR({
        transform()->SetRotation(q);
        return;
    });
    // Normalized because the check above lets through quaternions of other lengths.
    b->moveRotation = glm::normalize(q);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    ENGINE_FAIL_COND_MSG(!Finite(force),
                         "AddForce: a NaN or infinite value; check the caller's arithmetic");
    if (m_isKinematic) return;
    // At mass 2, an impulse of 6 adds 3 m/s and a velocity change of 6 adds 6. Force and
    // Acceleration need a step to act over, so they are dropped.
    ENGINE_BODY_OR({
        // Not simulated now: the immediate modes still change the velocity it will start with.
        if (mode == ForceMode::Impulse)
            m_velocity += force / m_mass;
        else if (mode == ForceMode::VelocityChange)
            m_velocity += force;
        return;
    });
    // Returns before waking the body, so adding zero each frame lets it sleep.
    if (force == glm::vec3(0.f)) return;
    body->activate(true);
    switch (mode) {
        case ForceMode::Force:
            // Sums up, so several calls before a step act together.
            b->force += force;
            break;
        case ForceMode::Acceleration:
            b->acceleration += force;
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(Bt(force));
            break;
        case ForceMode::VelocityChange:
            // applyCentralImpulse applies the linear factor itself; here it must be done by hand
            // or a frozen axis would gain speed.
            body->setLinearVelocity(body->getLinearVelocity() +
                                    Bt(force) * body->getLinearFactor());
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    ENGINE_FAIL_COND_MSG(!Finite(torque),
                         "AddTorque: a NaN or infinite value; check the caller's arithmetic");
    if (m_isKinematic) return;
    // An angular impulse would need the inertia of a live body, so just the velocity change is
    // kept.
    ENGINE_BODY_OR({
        if (mode == ForceMode::VelocityChange) m_angularVelocity += torque;
        return;
    });
    if (torque == glm::vec3(0.f)) return;
    body->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->torque += torque;
            break;
        case ForceMode::Acceleration:
            b->angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(Bt(torque));
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() +
                                     Bt(torque) * body->getAngularFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode) {
    ENGINE_FAIL_COND_MSG(
        !Finite(force) || !Finite(point),
        "AddForceAtPosition: a NaN or infinite value; check the caller's arithmetic");
    AddForce(force, mode);
    // Lever arm cross force: 10 N along Y, applied 2 m along X from the centre, gives a torque of
    // 20 about Z. A force through the centre gives zero, which AddTorque ignores.
    AddTorque(glm::cross(point - worldCenterOfMass(), force), mode);
}

void Rigidbody::Sleep() {
    ENGINE_BODY_OR(return );
    if (m_isKinematic) return;
    // Changing the activation state leaves velocities alone, so without these zeros the body would
    // resume its old motion on waking.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    ENGINE_BODY_OR(return );
    if (!m_isKinematic) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const detail::BodyState* b = m_state.get();
    // A body Bullet has merely marked as wanting to sleep still counts as awake.
    return b && b->body && !m_isKinematic && b->body->getActivationState() == ISLAND_SLEEPING;
}

// With no current world nothing is registered, and the component goes on holding its values.
void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Enable(this);
}

void Rigidbody::OnDisable() {
    if (m_state && m_state->physics) m_state->physics->Disable(this);
}

void Rigidbody::OnDestroy() {
    if (m_state && m_state->physics) m_state->physics->Disable(this);
}

#undef ENGINE_BODY_OR

ENGINE_REGISTER_COMPONENT(Rigidbody, "Rigidbody");

}  // namespace Engine
