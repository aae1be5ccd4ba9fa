// Overlap tests for triggers: whether two shapes touch (closer than TOUCH_TOLERANCE), without a
// penetration depth. Spheres, boxes and capsules are tested in closed form; any other pair runs
// Bullet's closest-point algorithm, which is kept for the pair from one step to the next instead
// of being made and freed at every test.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace Engine {

namespace detail {

namespace {

/// Squared distance between segments [p1, q1] and [p2, q2] (closest points of two segments).
btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                 const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
    if (a <= SIMD_EPSILON) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > SIMD_EPSILON ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1))
                                     : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

/// Distance from a point to a solid oriented box (0 inside).
btScalar PointBoxDistance(const btVector3& p, const Primitive& box) {
    const btVector3 local = box.basis.transpose() * (p - box.centre);
    btVector3 outside(0, 0, 0);
    for (int i = 0; i < 3; ++i)
        outside[i] = std::max(std::abs(local[i]) - box.half[i], btScalar(0));
    return outside.length();
}

/// Distance from a segment to a solid box: the distance to a convex set is convex along the
/// segment, so a golden-section search finds its least value.
btScalar SegmentBoxDistance(const btVector3& a, const btVector3& b, const Primitive& box) {
    const btScalar ends = std::min(PointBoxDistance(a, box), PointBoxDistance(b, box));
    if (ends == 0 || (b - a).length2() <= SIMD_EPSILON) return ends;
    const btScalar phi = btScalar(0.6180339887);
    btScalar lo = 0, hi = 1;
    btScalar x1 = hi - phi * (hi - lo), x2 = lo + phi * (hi - lo);
    btScalar f1 = PointBoxDistance(a.lerp(b, x1), box), f2 = PointBoxDistance(a.lerp(b, x2), box);
    for (int i = 0; i < 48 && hi - lo > btScalar(1e-6) && std::min(f1, f2) > 0; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - phi * (hi - lo);
            f1 = PointBoxDistance(a.lerp(b, x1), box);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + phi * (hi - lo);
            f2 = PointBoxDistance(a.lerp(b, x2), box);
        }
    }
    return std::min({f1, f2, ends});
}

/// The largest gap between two boxes along the 15 separating axes of a box pair: a lower bound
/// of their distance, and not above zero exactly when they overlap.
btScalar LargestAxisGap(const Primitive& a, const Primitive& b) {
    const btMatrix3x3 r = a.basis.transpose() * b.basis;  // b's axes in a's frame
    const btVector3 t = a.basis.transpose() * (b.centre - a.centre);
    btMatrix3x3 absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absR[i][j] = std::abs(r[i][j]) + btScalar(1e-6);
    const btVector3 ha = a.half, hb = b.half;
    btScalar gap = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        gap = std::max(gap, std::abs(t[i]) - ha[i] - rb);
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        const btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        gap = std::max(gap, std::abs(tj) - ra - hb[j]);
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // The axis is a's edge i crossed with b's edge j; near-parallel edges are covered
            // by the face axes.
            const btScalar length = std::sqrt(std::max(btScalar(0), 1 - r[i][j] * r[i][j]));
            if (length < btScalar(1e-4)) continue;
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const btScalar rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const btScalar d = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            gap = std::max(gap, (d - ra - rb) / length);
        }
    }
    return gap;
}

/// Whether some edge of `edges` comes closer than `reach` to the solid box `box`.
bool AnEdgeWithin(const Primitive& edges, const Primitive& box, btScalar reach) {
    for (int axis = 0; axis < 3; ++axis) {
        const btVector3 along = edges.basis.getColumn(axis) * edges.half[axis];
        const btVector3 u = edges.basis.getColumn((axis + 1) % 3) * edges.half[(axis + 1) % 3];
        const btVector3 v = edges.basis.getColumn((axis + 2) % 3) * edges.half[(axis + 2) % 3];
        for (int corner = 0; corner < 4; ++corner) {
            const btVector3 mid = edges.centre + ((corner & 1) ? u : -u) + ((corner & 2) ? v : -v);
            if (SegmentBoxDistance(mid - along, mid + along, box) < reach) return true;
        }
    }
    return false;
}

/// Whether two solid boxes come closer than `reach`. When apart, a closest pair of points has
/// one point on an edge of one of the boxes, so the edges decide what the axes leave open.
bool BoxesWithin(const Primitive& a, const Primitive& b, btScalar reach) {
    const btScalar gap = LargestAxisGap(a, b);
    if (gap >= reach) return false;
    if (gap <= 0) return true;
    return AnEdgeWithin(a, b, reach) || AnEdgeWithin(b, a, reach);
}

}  // namespace

Primitive DescribePrimitive(const btCollisionShape* shape, const btTransform& pose) {
    Primitive p;
    p.centre = pose.getOrigin();
    p.basis = pose.getBasis();
    p.a = p.b = p.centre;
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            p.kind = Primitive::Sphere;
            p.radius = static_cast<const btSphereShape*>(shape)->getRadius();
            break;
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet's box is its inner box grown by the margin in every direction (rounded
            // edges and corners), which is what its closest-point algorithms measure.
            const auto* box = static_cast<const btBoxShape*>(shape);
            p.kind = Primitive::Box;
            p.half = box->getHalfExtentsWithoutMargin();
            p.radius = box->getMargin();
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            p.kind = Primitive::Capsule;
            p.radius = capsule->getRadius();
            const btVector3 axis = p.basis.getColumn(capsule->getUpAxis());
            p.a = p.centre - axis * capsule->getHalfHeight();
            p.b = p.centre + axis * capsule->getHalfHeight();
            break;
        }
        default:
            p.kind = Primitive::Other;
    }
    return p;
}

bool PrimitivesTouch(const Primitive& x, const Primitive& y, btScalar tolerance) {
    // Each shape is a core (a point, a segment or a box) grown by its radius: they touch when
    // their cores come closer than both radii and the tolerance.
    const btScalar reach = x.radius + y.radius + tolerance;
    if (x.kind == Primitive::Box && y.kind == Primitive::Box) return BoxesWithin(x, y, reach);
    if (y.kind == Primitive::Box) return SegmentBoxDistance(x.a, x.b, y) < reach;
    if (x.kind == Primitive::Box) return SegmentBoxDistance(y.a, y.b, x) < reach;
    return SegmentSegmentDistance2(x.a, x.b, y.a, y.b) < reach * reach;
}

}  // namespace detail

namespace {

// Whether the pair's closest-point algorithm reports the shapes closer than the tolerance.
class TouchResult : public btManifoldResult {
public:
    TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                btScalar tolerance)
        : btManifoldResult(a, b), m_tolerance(tolerance) {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth < m_tolerance) touching = true;
    }
    bool touching = false;

private:
    btScalar m_tolerance;
};

}  // namespace

bool PhysicsWorld::Touching(std::uint64_t pairKey, const btCollisionShape* shapeA,
                            const btTransform& poseA, const btCollisionShape* shapeB,
                            const btTransform& poseB) {
    const detail::Primitive a = detail::DescribePrimitive(shapeA, poseA);
    const detail::Primitive b = detail::DescribePrimitive(shapeB, poseB);
    if (a.kind != detail::Primitive::Other && b.kind != detail::Primitive::Other)
        return detail::PrimitivesTouch(a, b, TOUCH_TOLERANCE);

    PlaceProbes(shapeA, poseA, shapeB, poseB);
    btCollisionObjectWrapper wa(nullptr, shapeA, &m_probeA, poseA, -1, -1);
    btCollisionObjectWrapper wb(nullptr, shapeB, &m_probeB, poseB, -1, -1);
    PairAlgorithm& kept = m_pairAlgorithms[pairKey];
    // An algorithm is made for two shape types; a collider whose shape was rebuilt gets a new one.
    if (!kept.algorithm || kept.shapeA != shapeA || kept.shapeB != shapeB ||
        kept.typeA != shapeA->getShapeType() || kept.typeB != shapeB->getShapeType()) {
        FreeAlgorithm(kept);
        kept.algorithm =
            m_dispatcher->findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        kept.shapeA = shapeA;
        kept.shapeB = shapeB;
        kept.typeA = shapeA->getShapeType();
        kept.typeB = shapeB->getShapeType();
    }
    kept.lastUse = m_triggerPass;
    if (!kept.algorithm) return false;
    TouchResult result(&wa, &wb, TOUCH_TOLERANCE);
    kept.algorithm->processCollision(&wa, &wb, m_world->getDispatchInfo(), &result);
    return result.touching;
}

void PhysicsWorld::FreeAlgorithm(PairAlgorithm& kept) {
    if (!kept.algorithm) return;
    kept.algorithm->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(kept.algorithm);
    kept.algorithm = nullptr;
}

void PhysicsWorld::DropUnusedAlgorithms(bool all) {
    for (auto it = m_pairAlgorithms.begin(); it != m_pairAlgorithms.end();) {
        if (all || it->second.lastUse != m_triggerPass) {
            FreeAlgorithm(it->second);
            it = m_pairAlgorithms.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
