/*
 * Connects a collider component to the physics world: enabling registers it with the current
 * world, and later changes, disabling and destruction go to the world recorded in m_state. Without
 * that state these calls do nothing and queries give their fallback. The hit and collision
 * accessors resolve their collider handle on each call and return null once it yields none.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally unregistered by OnDisable/OnDestroy; a collider freed without them (never woken)
    // has nothing in the world.
    if (m_state && m_state->physics) m_state->physics->Disable(this);
}

void Collider::Reflect(FieldList& f) {
    f.Field("isTrigger", &Collider::m_isTrigger).Field("material", &Collider::m_material);
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again returns early, so the world is not told of a change.
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
    m_material = std::move(material);
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return m_state && m_state->kind != detail::ProxyKind::None && m_state->body
               ? m_state->body->owner
               : nullptr;
}

bool Collider::IsInPhysicsWorld() const {
    // Pending work is flushed before answering, so a query right after a change sees its result.
    // The state is tested again afterwards, not assumed from before the flush.
    if (m_state && m_state->pending && m_state->physics) m_state->physics->Flush();
    return m_state && m_state->registered && m_state->kind != detail::ProxyKind::None;
}

Bounds Collider::bounds() const {
    Bounds b;
    // This call also performs the flush, so it must come before the shape and pose are read below.
    if (!IsInPhysicsWorld()) {
        b.center = transform()->position();
        return b;
    }
    btVector3 mn, mx;
    m_state->shape.shape->getAabb(m_state->world_pose(), mn, mx);
    b.SetMinMax(glm::vec3(mn.x(), mn.y(), mn.z()), glm::vec3(mx.x(), mx.y(), mx.z()));
    return b;
}

void Collider::ShapeChanged() {
    if (m_state && m_state->physics) m_state->physics->ShapeChanged(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Enable(this);
}

void Collider::OnDisable() {
    // Uses the world that holds the state, not PhysicsWorld::Current(), which may be a different
    // one by now.
    if (m_state && m_state->physics) m_state->physics->Disable(this);
}

void Collider::OnDestroy() {
    if (m_state && m_state->physics) m_state->physics->Destroyed(this);
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    if (!c) return nullptr;
    // A hit on a compound body reports the body's transform, even when the collider sits on a
    // child object; a static collider reports its own.
    if (Rigidbody* r = c->attachedRigidbody()) return r->transform();
    return c->transform();
}

GameObject* Collision::gameObject() const {
    Collider* c = collider.Get();
    return c ? c->gameObject() : nullptr;
}

// Unlike RaycastHit::transform, this stays with the collider's own object and does not go up to
// the body.
Transform* Collision::transform() const {
    Collider* c = collider.Get();
    return c ? c->transform() : nullptr;
}

}  // namespace Engine
