// The fixed step: shapes follow their Transforms, forces apply, Bullet steps, bodies write back,
// then triggers and contacts are collected and dispatched.
#include <algorithm>
#include <cmath>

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

// The order matters: poses and forces go in before Bullet runs, results come out after it, and
// Dispatch comes last so that handlers run once nothing here is still iterating. The test is
// written as a negation so that a NaN dt is refused along with zero and negative ones.
void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.f)) return;
    Flush();
    SyncStaticsAndTriggers(false);
    SyncBodiesBeforeStep(dt);
    UpdateJoints();
    // Zero substeps makes Bullet advance by exactly dt in one go, without its own time accumulator
    // or interpolation.
    m_world->stepSimulation(dt, 0, dt);
    WriteBackBodies(dt);
    // A trigger may hang below an object that the write-back has just moved, so triggers are
    // placed a second time before overlaps are collected.
    SyncStaticsAndTriggers(true);
    m_world->updateAabbs();
    CollectTriggers();
    CollectContacts();
    Dispatch();
}

// Passing 0 as dt moves shapes but keeps the accumulated forces and the kinematic move targets for
// the next real step.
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
        // A new scale goes through a full re-place, not the pose update below.
        if (sc != s->scale) {
            Unplace(s);
            Place(s);
            continue;
        }
        // Bullet filters a pair when it is first found and then caches it, so a layer change needs
        // the proxy refreshed before the new layer counts.
        if (layer != s->layer) {
            s->layer = layer;
            RefreshProxy(s);
        }
        if (p == s->pos && q == s->rot) continue;
        // The stored pose stays as it was, so the shape keeps its last finite place and is tried
        // again on the next pass.
        if (!Finite(p) || !Finite(q)) continue;
        s->pos = p;
        s->rot = q;
        // The centre is scaled, then rotated, then moved: with p (1,0,0), no rotation, scale 2 and
        // centre (0,0.5,0), the shape sits at (1,1,0).
        s->world = btTransform(Bt(q), Bt(p + q * (sc * s->owner->ShapeCenter())));
        s->object->setWorldTransform(s->world);
        m_world->updateSingleAabb(s->object.get());
        // Setting a transform does not wake sleeping bodies in Bullet, so those near the new place
        // are woken by hand.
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
                // The part's pose is taken in the body's frame, so moving both together changes
                // nothing. The dot product is compared by magnitude because q and -q are the same
                // rotation; the tolerance lets through about 0.16 degrees of float noise.
                if (glm::length(inv * (ct->position() - t->position()) - s->relPos) > 1e-5f ||
                    std::abs(std::abs(glm::dot(inv * ct->rotation(), s->relRot)) - 1.f) > 1e-6f) {
                    reshape = true;
                    break;
                }
            }
        }
        if (reshape) {
            // The loop runs over a copy, so the body's own list may change while parts are taken
            // out and put back.
            std::vector<ColliderState*> parts = b->solids;
            for (ColliderState* s : parts) {
                Unplace(s);
                Place(s);
            }
            RebuildBody(b);
        } else if (b->dirty) {
            RebuildBody(b);
        }
        // Fetched after any rebuild, so the pointer cannot be one from before it.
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
            // A target that was not requested falls back to the Transform, and the requests stay
            // set until WriteBackBodies copies them there.
            const glm::vec3 tp = b->movePosition.value_or(p);
            const glm::quat tq = b->moveRotation.value_or(q);
            if (Finite(tp) && Finite(tq)) {
                const btTransform frame(Bt(tq), Bt(tp + tq * Glm(b->com)));
                // Bullet's origin is the centre of mass, hence the com offset in the frame. The
                // interpolation transform is left alone, since Bullet derives a kinematic object's
                // velocity from the difference between the two.
                body->setWorldTransform(frame);
                if (dt <= 0.f) m_world->updateSingleAabb(body);
            }
        } else {
            if (b->movePosition || b->moveRotation) {
                const glm::vec3 tp = b->movePosition.value_or(p);
                const glm::quat tq = b->moveRotation.value_or(q);
                // A dynamic body's request is used up here, even if it turns out not to be finite.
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
                // Without this, a body that falls asleep before the next write-back would be
                // teleported and woken again by the same edit.
                b->writtenPos = p;
                b->writtenRot = q;
            }
            if (dt > 0.f &&
                (b->force != glm::vec3(0.f) || b->acceleration != glm::vec3(0.f) ||
                 b->torque != glm::vec3(0.f) || b->angularAcceleration != glm::vec3(0.f))) {
                body->activate(true);
                // With mass 2, force 10, acceleration 1 and dt 0.02, the speed gains (10 * 0.5 +
                // 1) * 0.02 = 0.12. The linear factor then scales the gain per axis, so an axis
                // with factor 0 gains nothing.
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
        // Taken after forces and teleports, so WriteBackBodies measures the solver's push from
        // where the step really began.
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
        // A sleeping body has not moved, so its Transform and written pose still hold.
        if (!body->isActive()) continue;
        btTransform& tr = body->getWorldTransform();
        const float maxSpeed = r->m_maxDepenetrationVelocity;
        if (std::isfinite(maxSpeed) && maxSpeed < 1e30f) {
            // The solver pushes overlapping bodies apart by moving them beyond their velocity;
            // limit that extra motion to the body's depenetration speed.
            const btVector3 expected = b->preStepOrigin + body->getLinearVelocity() * dt;
            const btVector3 push = tr.getOrigin() - expected;
            // At speed 10 and dt 0.02 the limit is 0.2, so a push of 0.5 is scaled by 0.4. A
            // negative speed counts as 0 and removes the push.
            const btScalar limit = btScalar(std::max(0.f, maxSpeed) * dt);
            const btScalar len = push.length();
            if (len > limit) {
                tr.setOrigin(expected + (len > 0 ? push * (limit / len) : btVector3(0, 0, 0)));
                body->setInterpolationWorldTransform(tr);
            }
        }
        const glm::quat q = glm::normalize(Glm(tr.getRotation()));
        // Undoes the com offset: a centre at (0,2,0) with com (0,0.5,0) and no rotation puts the
        // Transform at (0,1.5,0).
        const glm::vec3 p = Glm(tr.getOrigin()) - q * Glm(b->com);
        if (!Finite(p) || !Finite(q)) continue;
        t->SetPositionAndRotation(p, q);
        // Read back instead of storing p and q, because the Transform may round them and the exact
        // comparison before the next step would take that for a teleport.
        b->writtenPos = t->position();
        b->writtenRot = t->rotation();
    }
}

void PhysicsWorld::WakeAround(const btCollisionObject* obj) {
    if (m_bodies.empty()) return;
    btVector3 mn, mx;
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), mn, mx);
    // The box grows by 0.05 on every side to include bodies resting with a small gap.
    Candidates(mn - btVector3(0.05f, 0.05f, 0.05f), mx + btVector3(0.05f, 0.05f, 0.05f));
    for (const btCollisionObject* o : m_candidates) {
        const ObjectInfo* info = InfoOf(o);
        if (info && info->kind == ProxyKind::Body && info->body->body)
            info->body->body->activate(true);
    }
}

void PhysicsWorld::RefreshProxy(ColliderState* s) {
    btCollisionObject* obj = nullptr;
    // A trigger attached to a body has its own collision object, so the kind decides here, not the
    // body pointer alone.
    if (s->kind == ProxyKind::Body && s->body)
        obj = s->body->body.get();
    else
        obj = s->object.get();
    // Without a broadphase handle the object has no cached pairs to renew.
    if (obj && obj->getBroadphaseHandle()) m_world->refreshBroadphaseProxy(obj);
}

}  // namespace Engine
