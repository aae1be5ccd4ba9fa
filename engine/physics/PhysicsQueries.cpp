// Queries: rays, capsule sweeps, overlaps and penetration depth over the registered shapes.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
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

namespace {

// World queries here share one path: Flush first, so pending registrations take part, then gather
// broadphase candidates into m_candidates and narrow them down collider by collider through
// ForEachCollider and PassesQuery. Rays and sweeps store ChildHit records in m_hits, whose
// fraction is relative to the length the query really used, and the public methods turn these into
// distances and points. m_hits, m_candidates and m_rayOrder are members reused between calls, so
// results must be read before the next query on the same world. ComputePenetration skips the
// broadphase and compares two colliders at poses given by the caller.
struct RayCollector : btBroadphaseRayCallback {
    RayCollector(const btVector3& from, const btVector3& to,
                 std::vector<const btCollisionObject*>& o)
        : out(o) {
        // The broadphase ray test reads the inverse direction, the signs and the maximum distance
        // from the base class, so they must be set before rayTest runs. A zero component gets
        // BT_LARGE_FLOAT instead of a division by zero. From (0,0,0) to (0,0,-10) the direction is
        // (0,0,-1), the third inverse is -1 with sign 1, and m_lambda_max is 10.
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
    // Bullet calls this for proxies whose bounding box the ray may cross. Objects are only
    // collected, since the exact tests wait until RayQuery has sorted them by distance.
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    // Refers to the caller's vector, which must outlive the collector.
    std::vector<const btCollisionObject*>& out;
};

// The closest hit of one ray against one shape.
struct ShapeRayResult : btCollisionWorld::RayResultCallback {
    explicit ShapeRayResult(const btTransform& pose) : shapePose(pose) {}
    // The fraction is stored without a comparison because Bullet reports a hit only when it is
    // nearer than m_closestHitFraction. Setting m_collisionObject is what makes hasHit() true
    // afterwards.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // A local normal needs only the rotation of the pose, since a direction has no position.
        normal =
            normalInWorldSpace ? r.m_hitNormalLocal : shapePose.getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    // Held by reference, so the result must not outlive the pose it was made with.
    const btTransform& shapePose;
    btVector3 normal{0, 0, 0};
};

// The closest hit of one swept convex shape against one shape. Returning the closest fraction
// (not the reported one) keeps triangle meshes reporting their nearest triangle.
struct ShapeSweepResult : btCollisionWorld::ConvexResultCallback {
    explicit ShapeSweepResult(const btTransform& pose) : shapePose(pose) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        // Keeps the nearest report whatever order the reports come in. The point is stored as
        // Bullet gives it, without applying shapePose, and CapsuleCast hands it out as a world
        // position.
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

// Slab test of a unit-direction ray against a box; `entry` is the distance where it enters
// (0 when it starts inside).
bool RayEntersBox(const btVector3& from, const btVector3& dir, const btVector3& mn,
                  const btVector3& mx, float length, float& entry) {
    // [t0, t1] is the stretch of the ray that lies inside the slabs handled so far. With x from 0
    // going +x, a slab from 2 to 4 and length 10, it shrinks from [0, 10] to [2, 4] and entry
    // becomes 2. Starting at x = 3 gives a = -1, so t0 stays 0.
    float t0 = 0.f, t1 = length;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab stays in or out of it for its whole length, so the start
        // point decides and the division by nearly zero is avoided.
        if (std::abs(dir[i]) < 1e-12f) {
            if (from[i] < mn[i] || from[i] > mx[i]) return false;
            continue;
        }
        float a = (mn[i] - from[i]) / dir[i], b = (mx[i] - from[i]) / dir[i];
        // A negative direction meets the max plane first, so the two distances are swapped into
        // entry and exit.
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
        // c is the squared distance to the centre less the squared radius, so a negative value
        // means the ray starts inside.
        if (c < 0) return false;
        // With a unit direction the hit distances solve t² + 2bt + c = 0, and the smaller root is
        // the entry. For radius 1 at the origin and a ray from (-3,0,0) along +x, c = 8, b = -3,
        // disc = 1 and t = 3 - 1 = 2, with normal (-1,0,0). A direction that is not unit length
        // would break this.
        const btScalar b = oc.dot(dir);
        const btScalar disc = b * b - c;
        if (disc < 0) return false;
        t = static_cast<float>(-b - std::sqrt(disc));
        // A sphere behind the start gives a negative root, for example -4 when the ray above
        // starts at (3,0,0) instead.
        if (t < 0.f || t > length) return false;
        normal = (oc + dir * t) / r;
        return true;
    }
    // Whatever is not a sphere is cast to a box here, so callers must pass only these two types,
    // as RayQuery does. The ray is then moved into the box's frame, where the transposed rotation
    // serves as the inverse.
    const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    const btMatrix3x3 inv = pose.getBasis().transpose();
    const btVector3 o = inv * (from - pose.getOrigin());
    const btVector3 d = inv * dir;
    // Unlike in RayEntersBox, the interval starts at minus infinity, so an entry behind the start
    // shows up as a negative t0 instead of being clamped to 0.
    float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float a = (-h[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        // The slab entered last is the face the ray hits, so its axis is remembered for the
        // normal.
        if (a > t0) {
            t0 = a;
            axis = i;
        }
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    // With half extent 1, a start at x = -3 going +x gives t0 = 2 and is a hit, while a start at
    // the centre gives t0 = -1 and is refused. axis stays -1 if the direction is too small to
    // cross a slab.
    if (axis < 0 || t0 < 0.f || t0 > length) return false;  // behind, inside or too far
    t = t0;
    btVector3 local(0, 0, 0);
    // The normal faces against the ray: moving towards +x enters through the -x face.
    local[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
    normal = pose.getBasis() * local;
    return true;
}

}  // namespace

// Common part of Raycast and RaycastAll. On success it leaves hits in m_hits, unsorted, or just
// the nearest one when closestOnly is set, and returns the unit direction and the length their
// fractions refer to. When it returns false, dir and length may not have been written.
bool PhysicsWorld::RayQuery(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            int layerMask, QueryTriggerInteraction triggers, bool closestOnly,
                            glm::vec3& dir, float& length) {
    // Cleared before the input checks, so a refused query leaves no hits from an earlier one.
    m_hits.clear();
    Flush();
    // Written as a negated comparison so that a NaN distance is refused too, while an infinite one
    // goes on to QueryLength.
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0.f)) return false;
    const float len = glm::length(direction);
    // Refuses a direction too short to normalize, and one whose finite components are so large
    // that their length overflows to infinity.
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
        // An object without a broadphase proxy is not dropped: it keeps entry 0 and sorts to the
        // front.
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
        // entry is a distance and best a fraction, hence the multiplication. With length 100 and
        // best 0.2, a box entered at 25 ends the loop, because the boxes after it start no nearer.
        if (closestOnly && !m_hits.empty() && entry > best * length) break;
        ForEachCollider(obj, [&](ColliderState* s, const btTransform& pose) {
            if (!PassesQuery(s, layerMask, hitTriggers)) return;
            // The fraction 2 lies outside the valid 0 to 1 range and is replaced before the hit is
            // stored.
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
                // In closest mode Bullet starts from the best fraction so far and reports only
                // nearer hits. Otherwise each collider gets the full length, so one hit does not
                // hide another.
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
                // best must follow each stored hit, as both the early exit of the outer loop and
                // the next Bullet cast depend on it.
                best = m_hits[0].fraction;
            } else {
                m_hits.push_back(h);
            }
        });
    }
    return !m_hits.empty();
}

// UseGlobal takes the world's setting, and otherwise triggers are hit only for Collide.
bool PhysicsWorld::ResolveTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::UseGlobal
               ? m_queriesHitTriggers
               : triggers == QueryTriggerInteraction::Collide;
}

// hit may be null when only the yes or no matters, and it is left untouched on a miss. The point
// is rebuilt from the origin and the distance instead of being stored with the hit.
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

// Gives at most one hit for each collider, nearest first. out is emptied even when the query is
// refused.
void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                              std::vector<RaycastHit>& out) {
    out.clear();
    glm::vec3 dir;
    float length = 0.f;
    if (!RayQuery(origin, direction, maxDistance, layerMask, triggers, false, dir, length)) return;
    // Equal fractions are ordered by instance ID, so the result does not depend on the order in
    // which the broadphase found the objects.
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

// Returns how many entries of results were written, nearest first and at most capacity. Entries
// beyond that count are left as they were.
int PhysicsWorld::CapsuleCast(const glm::vec3& p1, const glm::vec3& p2, float radius,
                              const glm::vec3& direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, RaycastHit* results, int capacity) {
    m_hits.clear();
    Flush();
    if (!results || capacity <= 0) return 0;
    // A distance of 0 is allowed and still finds shapes the capsule overlaps at its start, while a
    // negative or NaN distance is refused.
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
    // An infinite distance would give an infinite end pose. The finite length is measured from the
    // centre, so radius and h are added for the capsule's extent around it.
    if (!std::isfinite(length)) {
        length = QueryLength(Bt(center), Bt(dir), maxDistance) + radius + h;
    }
    // Bullet's capsule height is the distance between the two end centres, without the caps.
    // Points (0,0,0) and (0,2,0) with radius 0.5 give h = 2, centre (0,1,0) and a total height of
    // 3. When the points coincide there is no axis to align with, so the sphere is cast instead.
    btSphereShape sphere(radius);
    btCapsuleShape capsule(radius, h);
    const btConvexShape* cast = h > 1e-6f ? static_cast<const btConvexShape*>(&capsule) : &sphere;
    const btQuaternion rot = h > 1e-6f ? [&] {
        // btCapsuleShape stands along Y, so the rotation takes Y onto the line from p1 to p2.
        btVector3 up(0, 1, 0), to = Bt(axis / h);
        return shortestArcQuatNormalize2(up, to);
    }()
                                       : btQuaternion::getIdentity();
    const btTransform fromT(rot, Bt(center));
    const btTransform toT(rot, Bt(center + dir * length));
    // The sweep moves without turning, so the box around its start and end boxes covers everything
    // in between.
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
                // The normal points against the sweep, as there is no surface being approached.
                // Returning here also keeps the sweep from adding the same collider a second time.
                m_hits.push_back(ChildHit{s, 0.f, back, point});
                return;
            }
            ShapeSweepResult result(pose);
            btCollisionWorld::objectQuerySingle(cast, fromT, toT,
                                                const_cast<btCollisionObject*>(obj),
                                                s->shape.shape.get(), pose, result, 0);
            if (result.hit) {
                btVector3 n = result.normal;
                // A zero normal is left as it is, since normalizing it would give NaN.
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
    // Cutting to capacity after the sort drops the farthest hits, not arbitrary ones.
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

// Lists colliders in the order the broadphase gives them. A depth of exactly 0, shapes just
// touching, counts as an overlap.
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

// Uses the poses passed in, not where the colliders stand now, though scale still comes from their
// Transforms. When it returns false, direction and distance are zero.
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
    // The shape in the world is borrowed when there is one. A temporary shape is owned by tempA or
    // tempB, declared outside the lambda so that it lives until Contact has run.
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
    // The shape's centre is scaled, turned and then moved. Position (10,0,0), no rotation, scale 2
    // and centre (0,1,0) put the shape at (10,2,0).
    const btTransform poseA(Bt(qa),
                            Bt(posA + qa * (a->transform()->lossyScale() * a->ShapeCenter())));
    const btTransform poseB(Bt(qb),
                            Bt(posB + qb * (b->transform()->lossyScale() * b->ShapeCenter())));
    btScalar depth;
    btVector3 normal, point;
    // Penetration is a negative depth, so shapes that only touch at 0 return false here although
    // Overlap lists them. The negated test also refuses NaN.
    if (!Contact(sa, poseA, sb, poseB, depth, normal, point) || !(depth < 0)) return false;
    if (normal.length2() < 1e-12f) return false;
    direction = Glm(normal.normalized());
    distance = static_cast<float>(-depth);
    return true;
}

}  // namespace Engine
