// Trigger and contact dispatch: overlaps and new contacts of a step become exits, enters, stays and
// collision enters, delivered to every component of the objects concerned.
#include <algorithm>
#include <exception>
#include <functional>

#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace Engine {

using detail::BodyState;
using detail::ColliderState;
using detail::Glm;
using detail::InfoOf;
using detail::ObjectInfo;
using detail::PairKey;
using detail::ProxyKind;

namespace {

// Turns the overlaps and touching pairs found by the physics into handler calls on components.
// CollectTriggers and CollectContacts compare what they find now with the pairs remembered from
// their previous run and only queue events; Dispatch then takes the queues and calls the handlers.
// Trigger events travel in two parallel vectors, m_events and m_eventPairs, and new contacts in
// m_contactEvents. DropPairsOf ends a collider's trigger pairs outside that comparison, at once
// when the collider is being destroyed. Handlers run through CallSafely, which logs what they
// throw, so one failing handler does not keep the next from being called.
void CallSafely(Component* c, const char* message, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(message) + " of '" + c->name() + "' threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(message) + " of '" + c->name() + "' threw an unknown exception");
    }
}

// The values double as the sort order in CollectTriggers, so renumbering them changes the order in
// which handlers run.
enum Phase { PHASE_EXIT = 0, PHASE_ENTER = 1, PHASE_STAY = 2 };

}  // namespace

// Compares the pairs found now with m_triggerPairs, those of the previous run. If that run held
// pairs P and Q and this one finds Q and R, the events are exit P, enter R, stay Q.
void PhysicsWorld::CollectTriggers() {
    // An empty trigger list alone is no reason to leave: remembered pairs and pending exits still
    // owe their exit events.
    if (m_triggers.empty() && m_triggerPairs.empty() && m_pendingExits.empty()) return;
    m_foundPairs.clear();
    ++m_triggerPass;
    // Nothing below changes the trigger or candidate lists (no shape is placed or removed).
    for (ColliderState* trig : m_triggers) {
        if (trig->kind != ProxyKind::Trigger) continue;
        btVector3 mn, mx;
        trig->shape.shape->getAabb(trig->world, mn, mx);
        // The box test is only a coarse filter. Collides then applies the layer and ignore rules,
        // and Touching tests the actual shapes.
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
                // Whether they touch is all a trigger needs: no penetration depth.
                if (!Touching(PairKey(trigId, otherId), trig->shape.shape.get(), trig->world,
                              other->shape.shape.get(), otherPose))
                    return;
                PairRecord rec;
                rec.a = trig->owner;
                rec.b = other->owner;
                // The body's object is recorded only when it differs from the collider's own,
                // otherwise its components would get each event twice.
                if (trig->body && trig->body->owner->gameObject() != trig->owner->gameObject())
                    rec.bodyObjectA = trig->body->owner->gameObject();
                if (other->body && other->body->owner->gameObject() != other->owner->gameObject())
                    rec.bodyObjectB = other->body->owner->gameObject();
                m_foundPairs[PairKey(trigId, otherId)] = rec;
            });
        }
    }
    DropUnusedAlgorithms(false);
    m_events.clear();
    m_eventPairs.clear();
    // DropPairsOf has already taken these out of m_triggerPairs, so the comparison below cannot
    // find them. A dropped pair that overlaps again in this run therefore yields an exit here and
    // an enter below. The key 0 is a filler: Dispatch reads only the phase.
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
    // Sorting by phase, then by key, makes the order independent of how the maps iterate, and lets
    // exits go out before enters and enters before stays.
    std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        return x.second != y.second ? x.second < y.second : x.first < y.first;
    });
    for (const auto& [key, phase] : keyed) {
        m_events.emplace_back(key, phase);
        // The record of an ended pair exists only in the old map, so this must run before the swap
        // below.
        m_eventPairs.push_back(phase == PHASE_EXIT ? m_triggerPairs[key] : m_foundPairs[key]);
    }
    m_triggerPairs.swap(m_foundPairs);
}

// Queues an event for a pair of colliders only when it starts to touch; a pair already in
// m_touching since the previous run is skipped.
void PhysicsWorld::CollectContacts() {
    m_touchingNow.clear();
    m_contactEvents.clear();
    const int n = m_dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        int best = -1;
        // Starting at the tolerance rejects points whose shapes are still too far apart. Among the
        // rest the smallest distance wins, since penetration is negative: of 0.0 and -0.02 the
        // second is taken.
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
        // The insert must come first: it records the pair as touching even when no event follows,
        // and it fails for a second manifold of the same two colliders, as two compound bodies can
        // produce.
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
            // A point on a turning body moves with v + w x r, where r runs from the centre of
            // mass. With v = 0, w = (0, 0, 2) and r = (1, 0, 0) it moves at (0, 2, 0). Anything
            // that is not a body counts as standing still.
            const btVector3 r = pt.getPositionWorldOnB() - body->getCenterOfMassPosition();
            return Glm(b->preStepVelocity + b->preStepAngularVelocity.cross(r));
        };
        ev.velocityA = velocityAt(m->getBody0());
        ev.velocityB = velocityAt(m->getBody1());
        m_contactEvents.push_back(ev);
    }
    m_touching.swap(m_touchingNow);
}

// Removes the remembered pairs of a collider and keeps them as pending exits, so both sides can
// still be told although the shape is no longer there to compare.
void PhysicsWorld::DropPairsOf(const Collider* c, bool dispatchNow) {
    const int id = c->GetInstanceID();
    for (auto it = m_triggerPairs.begin(); it != m_triggerPairs.end();) {
        const auto key = it->first;
        // The key holds one instance ID in each 32-bit half, and the collider may be in either.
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
    // The records move to a local list before any handler runs, because a handler may itself cause
    // pairs to be dropped and so change m_pendingExits.
    std::erase_if(m_pendingExits, [&](const PairRecord& rec) {
        const bool mine = rec.a.Get() == c || rec.b.Get() == c;
        if (mine) now.push_back(rec);
        return mine;
    });
    for (const PairRecord& rec : now) {
        const bool cIsA = rec.a.Get() == c;
        // If c is side A, toA is false and toB true, so only B hears of it, and the other way
        // round.
        Deliver(rec, PHASE_EXIT, !cIsA, cIsA);
    }
}

// Sends one trigger event to the chosen sides: the collider's own object first, then the recorded
// object of its body. Nothing is sent once either collider is gone.
void PhysicsWorld::Deliver(const PairRecord& pair, int phase, bool toA, bool toB) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (!a || !b) return;
    auto send = [phase](GameObject* go, Collider* other) {
        if (!go || !go->activeInHierarchy()) return;
        // The list is copied as Refs since a handler may add, remove or destroy components; those
        // destroyed on the way come back null and are skipped.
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
    // The queues are emptied into locals first, so whatever handlers cause to be queued does not
    // disturb these loops.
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
        // Each side gets the other's velocity relative to its own, and a normal that points
        // towards itself. If A falls at (0, -5, 0) onto a resting B, A receives (0, 5, 0) and B
        // receives (0, -5, 0).
        sendCollision(ev.a.Get(), ev.b.Get(), ev.point, ev.normal, ev.velocityB - ev.velocityA);
        sendCollision(ev.b.Get(), ev.a.Get(), ev.point, -ev.normal, ev.velocityA - ev.velocityB);
    }
    m_dispatching = false;
}

}  // namespace Engine
