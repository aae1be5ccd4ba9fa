/*
 * Sweeps a small capsule along +X, and checks sphere casts and overlap queries against the same
 * kinds of layout. BuildRow places boxes one unit apart, and Sweep fixes the capsule so that tests
 * vary only buffer, length and filters. Results land in a buffer owned by the caller, and the
 * returned count says how many entries are valid. Expected distances are the box face minus 0.63,
 * the capsule's front.
 */
#include <array>

#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

class PhysicsSweepTest : public PhysicsFixture {
protected:
    // Small boxes along +X at x = 2, 3, ... (the same spacing as the projectile's path), put in
    // the world in reverse order so creation order cannot fake the sorting.
    void BuildRow(int count) {
        // With count 5, Box4 at x 6 is created first and Box0 at x 2 last. The number in the name
        // is therefore the expected rank in the results.
        for (int i = count - 1; i >= 0; --i) {
            CreateBox("Box" + std::to_string(i), {2.f + i, 0, 0}, glm::vec3(0.4f), false);
        }
    }
    // A capsule lying along +X from x 0 to 0.5, swept along +X.
    int Sweep(RaycastHit* out, int capacity, float distance, int mask = Physics::ALL_LAYERS,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        // The front of the capsule is the far end plus the radius: 0.5 + 0.13 = 0.63.
        return Physics::CapsuleCastNonAlloc({0, 0, 0}, {0.5f, 0, 0}, 0.13f, {1, 0, 0}, out,
                                            capacity, distance, mask, triggers);
    }
};

TEST_F(PhysicsSweepTest, EveryColliderOnTheWayIsAHitNearestFirst) {
    BuildRow(5);
    std::array<RaycastHit, 15> hits;
    const int n = Sweep(hits.data(), 15, 10.f);
    ASSERT_EQ(n, 5);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].collider->name(), "Box" + std::to_string(i));
        // The capsule's front (x 0.63) meets the box face (x 1.8 + i).
        EXPECT_NEAR(hits[i].distance, 1.8f + i - 0.63f, 5e-3f);
        EXPECT_NEAR(hits[i].normal.x, -1.f, 1e-3f);
        EXPECT_NEAR(hits[i].point.x, 1.8f + i, 5e-3f);
    }
}

TEST_F(PhysicsSweepTest, AFullBufferKeepsTheNearestHitsAndNeverWritesPastItsEnd) {
    BuildRow(20);
    std::array<RaycastHit, 16> buffer;
    // The array has 16 cells but the sweep is told 15, so a write past the limit would show up
    // here.
    buffer[15].distance = -42.f;  // a guard cell
    const int n = Sweep(buffer.data(), 15, 30.f);
    ASSERT_EQ(n, 15);
    // All 20 boxes are within reach, the last at 20.8 - 0.63 = 20.17. Box15 to Box19 were created
    // first but are the farthest, so they are the ones dropped.
    for (int i = 0; i < n; ++i) EXPECT_EQ(buffer[i].collider->name(), "Box" + std::to_string(i));
    EXPECT_EQ(buffer[15].distance, -42.f);
    EXPECT_EQ(buffer[15].collider.Get(), nullptr);
    // No room or no buffer gives a count of 0, even with boxes in the way.
    EXPECT_EQ(Sweep(buffer.data(), 0, 30.f), 0);
    EXPECT_EQ(Sweep(nullptr, 15, 30.f), 0);
}

TEST_F(PhysicsSweepTest, CollidersTheCapsuleAlreadyOverlapsAreHitsAtDistanceZero) {
    // Spans x 0.1 to 0.4, within the capsule's -0.13 to 0.63. With no travel before contact, the
    // distance is exactly 0 and the normal is simply the reverse of the sweep.
    CreateBox("Inside", {0.25f, 0, 0}, glm::vec3(0.3f), false);
    CreateBox("Ahead", {3, 0, 0}, glm::vec3(0.4f), false);
    std::array<RaycastHit, 4> hits;
    const int n = Sweep(hits.data(), 4, 5.f);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].collider->name(), "Inside");
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_NEAR(hits[0].normal.x, -1.f, 1e-5f) << "against the sweep";
    EXPECT_EQ(hits[1].collider->name(), "Ahead");
}

TEST_F(PhysicsSweepTest, TheSweepStopsAtItsDistanceAndHonoursMasksAndTriggers) {
    BuildRow(3);
    GameObject* volume = CreateTrigger("Volume", {2.5f, 0, 0}, glm::vec3(0.2f));
    (void)volume;
    std::array<RaycastHit, 8> hits;
    // The boxes are met after 1.17, 2.17 and 3.17, so a length of 1.5 reaches only the first. The
    // volume is met after 2.4 - 0.63 = 1.77, which puts it second once triggers count.
    EXPECT_EQ(Sweep(hits.data(), 8, 1.5f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore), 1);
    EXPECT_EQ(Sweep(hits.data(), 8, 10.f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore), 3);
    EXPECT_EQ(Sweep(hits.data(), 8, 10.f, Physics::ALL_LAYERS, QueryTriggerInteraction::Collide),
              4);
    EXPECT_EQ(hits[1].collider->name(), "Volume");
    EXPECT_EQ(Sweep(hits.data(), 8, 10.f, 0), 0);
}

TEST_F(PhysicsSweepTest, SweepsFindBodiesAndMeshesAndRefuseBadArguments) {
    CreateBox("Body", {2, 0, 0}, glm::vec3(0.4f), true)
        ->GetComponent<Rigidbody>()
        ->SetUseGravity(false);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({4, 0, 0});
    // Two triangles form a flat 2 by 2 square in the plane x 4, so the contact comes after 4 -
    // 0.63 = 3.37.
    wall->AddComponent<MeshCollider>()->SetMesh(
        std::vector<glm::vec3>{{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}},
        std::vector<int>{0, 1, 2, 0, 2, 3});
    std::array<RaycastHit, 4> hits;
    ASSERT_EQ(Sweep(hits.data(), 4, 10.f), 2);
    EXPECT_EQ(hits[0].collider->name(), "Body");
    EXPECT_EQ(hits[1].collider->name(), "Wall");
    EXPECT_NEAR(hits[1].distance, 4.f - 0.63f, 5e-3f);
    RaycastHit one;
    EXPECT_TRUE(Physics::SphereCast({0, 0, 0}, 0.1f, {1, 0, 0}, one, 10.f));
    EXPECT_EQ(one.collider->name(), "Body");
    // Negative radius, zero direction and a NaN end point each give 0 hits, although the body lies
    // in the path.
    EXPECT_EQ(
        Physics::CapsuleCastNonAlloc({0, 0, 0}, {1, 0, 0}, -1.f, {1, 0, 0}, hits.data(), 4, 5.f),
        0);
    EXPECT_EQ(
        Physics::CapsuleCastNonAlloc({0, 0, 0}, {1, 0, 0}, 0.1f, {0, 0, 0}, hits.data(), 4, 5.f),
        0);
    EXPECT_EQ(Physics::CapsuleCastNonAlloc({0, 0, 0}, {std::nanf(""), 0, 0}, 0.1f, {1, 0, 0},
                                           hits.data(), 4, 5.f),
              0);
}

TEST_F(PhysicsSweepTest, OverlapQueriesListTheCollidersTouchingTheShape) {
    BuildRow(3);
    // The sphere covers x 2.1 to 2.9 and so reaches 0.1 into Box0 (up to 2.2) and Box1 (from 2.8).
    auto near = Physics::OverlapSphere({2.5f, 0, 0}, 0.4f);
    EXPECT_EQ(near.size(), 2u);
    auto box = Physics::OverlapBox({4, 0, 0}, glm::vec3(0.1f));
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0]->name(), "Box2");
    EXPECT_TRUE(Physics::OverlapSphere({10, 0, 0}, 0.5f).empty());
}

}  // namespace
