// The closed-form touch tests of triggers (spheres, boxes, capsules) must agree with Bullet's
// closest-point algorithms, which triggers used before, on random pairs in random poses; and
// triggers over other shapes (meshes), which keep Bullet's algorithm, must still meet.

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "PhysicsTestSupport.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/render/MeshPrimitives.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

/// The least signed distance Bullet's closest-point algorithm reports (negative: depth), or
/// false when it reports none.
class Deepest : public btManifoldResult {
public:
    Deepest(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar d) override {
        if (!found || d < depth) depth = d;
        found = true;
    }
    bool found = false;
    btScalar depth = 0;
};

struct Reference {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btCollisionObject probeA, probeB;
    btDispatcherInfo info;

    /// Bullet's signed distance of the pair, or a large value when it reports no points.
    btScalar Distance(btCollisionShape* a, const btTransform& pa, btCollisionShape* b,
                      const btTransform& pb) {
        probeA.setCollisionShape(a);
        probeA.setWorldTransform(pa);
        probeB.setCollisionShape(b);
        probeB.setWorldTransform(pb);
        btCollisionObjectWrapper wa(nullptr, a, &probeA, pa, -1, -1);
        btCollisionObjectWrapper wb(nullptr, b, &probeB, pb, -1, -1);
        btCollisionAlgorithm* algo =
            dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        Deepest result(&wa, &wb);
        // Report distances a little beyond touch too (sphere pairs report none past it).
        result.m_closestPointDistanceThreshold = 0.05f;
        algo->processCollision(&wa, &wb, info, &result);
        algo->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algo);
        return result.found ? result.depth : btScalar(1e9);
    }
};

std::unique_ptr<btCollisionShape> RandomShape(std::mt19937& rng, int kind) {
    std::uniform_real_distribution<float> size(0.05f, 1.2f);
    switch (kind) {
        case 0:
            return std::make_unique<btSphereShape>(size(rng));
        case 1: {
            const btVector3 half(size(rng), size(rng), size(rng));
            auto box = std::make_unique<btBoxShape>(half);
            // As BoxCollider builds them: a margin of at most 1 cm rounds the edges.
            box->setMargin(std::min(0.01f, 0.25f * half[half.minAxis()]));
            return box;
        }
        default: {
            const int axis = std::uniform_int_distribution<int>(0, 2)(rng);
            const float r = size(rng) * 0.5f, h = size(rng);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
}

btQuaternion RandomRotation(std::mt19937& rng) {
    std::normal_distribution<float> n;
    btQuaternion q(n(rng), n(rng), n(rng), n(rng));
    return q.length2() > 1e-6f ? q.normalized() : btQuaternion::getIdentity();
}

btVector3 RandomDirection(std::mt19937& rng) {
    std::normal_distribution<float> n;
    const btVector3 d(n(rng), n(rng), n(rng));
    return d.length2() > 1e-6f ? d.normalized() : btVector3(1, 0, 0);
}

const char* KIND_NAMES[] = {"sphere", "box", "capsule"};

}  // namespace

TEST(PhysicsOverlap, ClosedFormTouchAgreesWithBulletOnEveryPairOfSpheresBoxesAndCapsules) {
    Reference bullet;
    constexpr btScalar TOLERANCE = PhysicsWorld::TOUCH_TOLERANCE;
    // Bullet's iterative convex algorithms stop within about 1e-4 of the true distance: pairs
    // that close to the tolerance are not compared.
    constexpr btScalar BAND = 2e-4f;
    for (int ka = 0; ka < 3; ++ka) {
        for (int kb = 0; kb < 3; ++kb) {
            std::mt19937 rng(1000u + static_cast<unsigned>(ka * 3 + kb));
            std::uniform_real_distribution<float> far(0.f, 4.f), near(-0.03f, 0.03f);
            int touching = 0, apart = 0;
            for (int i = 0; i < 800; ++i) {
                auto a = RandomShape(rng, ka);
                auto b = RandomShape(rng, kb);
                const btTransform pa(RandomRotation(rng), btVector3(0.3f, -0.2f, 0.1f));
                const btQuaternion qb = RandomRotation(rng);
                const btVector3 dir = RandomDirection(rng);
                auto poseAt = [&](btScalar s) { return btTransform(qb, pa.getOrigin() + dir * s); };
                btScalar s = far(rng);
                if (i % 2) {
                    // Half the cases within a few centimetres of first touch, found by bisection
                    // (the distance grows along the line once the shapes are apart).
                    btScalar lo = 0, hi = 6;
                    for (int k = 0; k < 30; ++k) {
                        const btScalar mid = (lo + hi) / 2;
                        (bullet.Distance(a.get(), pa, b.get(), poseAt(mid)) < TOLERANCE ? lo : hi) =
                            mid;
                    }
                    s = std::max(btScalar(0), lo + near(rng));
                }
                const btTransform pb = poseAt(s);
                const btScalar reference = bullet.Distance(a.get(), pa, b.get(), pb);
                if (std::abs(reference - TOLERANCE) < BAND) continue;
                const bool expected = reference < TOLERANCE;
                const bool got =
                    detail::PrimitivesTouch(detail::DescribePrimitive(a.get(), pa),
                                            detail::DescribePrimitive(b.get(), pb), TOLERANCE);
                EXPECT_EQ(got, expected) << KIND_NAMES[ka] << " and " << KIND_NAMES[kb] << " case "
                                         << i << ": Bullet's distance " << reference;
                (expected ? touching : apart) += 1;
                if (HasFailure()) return;
            }
            // Both answers came up often enough to mean something.
            EXPECT_GT(touching, 200) << KIND_NAMES[ka] << " and " << KIND_NAMES[kb];
            EXPECT_GT(apart, 200) << KIND_NAMES[ka] << " and " << KIND_NAMES[kb];
        }
    }
}

TEST(PhysicsOverlap, JustApartIsApartAndJustTouchingTouches) {
    Reference bullet;
    const btTransform at(btQuaternion::getIdentity(), btVector3(0, 0, 0));
    const struct {
        const char* name;
        float gap;
        bool touches;
    } cases[] = {{"overlapping", -0.1f, true},
                 {"inside the tolerance", 0.0005f, true},
                 {"beyond the tolerance", 0.002f, false},
                 {"far", 1.f, false}};
    for (const auto& c : cases) {
        btSphereShape sphere(0.5f);
        btBoxShape box(btVector3(1, 1, 1));
        btCapsuleShape capsule(0.25f, 1.f);  // segment from y -0.5 to 0.5
        const btTransform right(btQuaternion::getIdentity(), btVector3(1.5f + c.gap, 0, 0));
        const btTransform capsuleRight(btQuaternion::getIdentity(), btVector3(1.25f + c.gap, 0, 0));
        const btTransform capsuleAbove(btQuaternion::getIdentity(), btVector3(0, 1.75f + c.gap, 0));
        using detail::DescribePrimitive;
        using detail::PrimitivesTouch;
        const btScalar tol = PhysicsWorld::TOUCH_TOLERANCE;
        EXPECT_EQ(
            PrimitivesTouch(DescribePrimitive(&box, at), DescribePrimitive(&sphere, right), tol),
            c.touches)
            << "box and sphere, " << c.name;
        EXPECT_EQ(PrimitivesTouch(DescribePrimitive(&box, at),
                                  DescribePrimitive(&capsule, capsuleRight), tol),
                  c.touches)
            << "box and capsule side, " << c.name;
        EXPECT_EQ(PrimitivesTouch(DescribePrimitive(&box, at),
                                  DescribePrimitive(&capsule, capsuleAbove), tol),
                  c.touches)
            << "box and capsule end, " << c.name;
        btBoxShape other(btVector3(0.5f, 0.5f, 0.5f));
        EXPECT_EQ(
            PrimitivesTouch(DescribePrimitive(&box, at), DescribePrimitive(&other, right), tol),
            c.touches)
            << "two boxes, " << c.name;
        const btTransform sphereRight(btQuaternion::getIdentity(), btVector3(1.f + c.gap, 0, 0));
        EXPECT_EQ(PrimitivesTouch(DescribePrimitive(&sphere, at),
                                  DescribePrimitive(&sphere, sphereRight), tol),
                  c.touches)
            << "two spheres, " << c.name;
        // Corner to corner: the gaps along the boxes' axes understate the distance by up to
        // sqrt(3), and both boxes' corners are rounded by their margins (0.04 each).
        const btScalar margins = box.getMargin() + other.getMargin();
        const btScalar offset = (c.gap + margins) / std::sqrt(btScalar(3)) - margins;
        const btTransform corner(btQuaternion::getIdentity(), btVector3(1, 1, 1) * (1.5f + offset));
        EXPECT_EQ(
            PrimitivesTouch(DescribePrimitive(&box, at), DescribePrimitive(&other, corner), tol),
            c.touches)
            << "two boxes corner to corner, " << c.name;
        EXPECT_EQ(bullet.Distance(&box, at, &other, corner) < tol, c.touches)
            << "Bullet, two boxes corner to corner, " << c.name;
    }
}

using PhysicsOverlapWorldTest = PhysicsFixture;

TEST_F(PhysicsOverlapWorldTest, AMeshTriggerMeetsABodyStepAfterStepAndLetsItGo) {
    // A mesh is not a primitive: the pair keeps Bullet's algorithm between steps, for a hull
    // and for a triangle mesh alike.
    for (const bool convex : {true, false}) {
        SCOPED_TRACE(convex ? "convex" : "triangle mesh");
        EngineTest::Journal().clear();
        GameObject* volume = GameObject::Create("Volume");
        auto* mesh = volume->AddComponent<MeshCollider>();
        mesh->SetSharedMesh(MeshPrimitives::Create(PrimitiveType::Cube));
        mesh->SetConvex(convex);
        mesh->SetIsTrigger(true);
        volume->AddComponent<ContactRecorder>();
        GameObject* box = CreateBox("Box", {0, 0.2f, 0}, glm::vec3(0.5f));
        box->GetComponent<Rigidbody>()->SetUseGravity(false);
        box->AddComponent<ContactRecorder>();
        StepPhysics(3);
        EXPECT_EQ(
            Entries("Volume:"),
            (std::vector<std::string>{"Volume:Enter:Box", "Volume:Stay:Box", "Volume:Stay:Box"}));
        box->transform()->SetPosition({0, 0, 5});
        StepPhysics(2);
        EXPECT_EQ(Entries("Volume:").back(), "Volume:Exit:Box");
        box->transform()->SetPosition({0, 0.2f, 0.6f});
        StepPhysics(1);
        EXPECT_EQ(Entries("Volume:").back(), "Volume:Enter:Box");
        // No contact of the trigger's kept algorithm reaches the bodies as a collision.
        EXPECT_TRUE(Entries("Box:Collision").empty());
        GameObject::Destroy(volume);
        GameObject::Destroy(box);
        StepPhysics(1);
    }
}
