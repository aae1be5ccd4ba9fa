// Filtering: which pairs Bullet may pair, which shapes meet, which shapes a query sees, and the
// layer and pair ignore lists behind them.
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace Engine {

using detail::BodyState;
using detail::ColliderState;
using detail::InfoOf;
using detail::ObjectInfo;
using detail::PairKey;
using detail::ProxyKind;

namespace {

// Decides which pairs may interact, at three levels. PairFilter passes Bullet's broadphase
// question to NeedsContact, which judges whole collision objects for solid contacts; Collides
// judges two single colliders, and PassesQuery one collider against a query's mask. The first two
// share the layer matrix m_layerIgnore and the pair set m_ignored. Since Bullet keeps the pairs it
// has admitted, the methods that change these lists also refresh the proxies concerned, so that
// the filter is asked again.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world->NeedsContact(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorld* world;
};

}  // namespace

std::unique_ptr<btOverlapFilterCallback> detail::MakePairFilter(const PhysicsWorld* world) {
    return std::make_unique<PairFilter>(world);
}

// Triggers are refused here because CollectTriggers finds their overlaps itself. At least one side
// must be a non-kinematic body, as nothing else can be pushed by a contact.
bool PhysicsWorld::NeedsContact(const btCollisionObject* a, const btCollisionObject* b) const {
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    if (!ia || !ib) return false;
    if (ia->kind == ProxyKind::Trigger || ib->kind == ProxyKind::Trigger) return false;
    const bool dynA = ia->kind == ProxyKind::Body && !ia->body->owner->m_isKinematic;
    const bool dynB = ib->kind == ProxyKind::Body && !ib->body->owner->m_isKinematic;
    if (!dynA && !dynB) return false;
    // A body is judged by the layer of the Rigidbody's object, whatever the layers of its parts;
    // Collides uses the layer of each collider's own object.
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
    // Without parts there is no pair that could be ignored, and the loops below would wrongly end
    // in false.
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
    // The empty test spares building a key and a lookup for each pair in the common case.
    return m_ignored.empty() || !IsIgnored(a->owner, b->owner);
}

bool PhysicsWorld::PassesQuery(const ColliderState* s, int layerMask, bool hitTriggers) const {
    if (s->kind == ProxyKind::None || !s->shape.shape) return false;
    if (s->kind == ProxyKind::Trigger && !hitTriggers) return false;
    const int layer = s->owner->gameObject()->layer();
    // The cast makes the shift fill with zeros. For the default mask ~(1 << 2), layer 2 gives bit
    // 0 and is skipped, layer 3 gives bit 1 and is seen.
    return (static_cast<std::uint32_t>(layerMask) >> layer) & 1u;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics::IgnoreLayerCollision: layers must be 0-31, got " + std::to_string(a) +
                   " and " + std::to_string(b));
        return;
    }
    const std::uint32_t before = m_layerIgnore[a];
    if (ignore) {
        // The matrix is kept symmetric: for layers 3 and 5, row 3 gets bit 5 and row 5 gets bit 3.
        // That is why comparing row a alone below is enough to detect a change.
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
    // Both insert and erase tell whether the set changed; a repeated call ends here and spares the
    // refresh.
    const bool changed = ignore ? m_ignored.insert(key).second : m_ignored.erase(key) > 0;
    if (!changed) return;
    for (const Collider* c : {a, b}) {
        ColliderState* s = c->m_state.get();
        // A collider that is not registered in this world has no proxy to refresh. Its entry stays
        // in the set and counts once it is enabled.
        if (s && s->physics == this && s->registered) RefreshProxy(s);
    }
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    if (!a || !b || m_ignored.empty()) return false;
    return m_ignored.count(PairKey(a->GetInstanceID(), b->GetInstanceID())) > 0;
}

}  // namespace Engine
