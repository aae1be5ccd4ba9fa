/*
 * Casts rays along +Z at colliders in known places and checks which one is hit, how far away and
 * with what normal. Expected distances are worked out by hand from centre, size and scale, mostly
 * as centre z minus half the depth. Some tests share a lane of three objects that tells apart
 * layer masks, trigger choices and hit order. Others change colliders between casts to pin down
 * when a change becomes visible to queries.
 */
#include <cmath>

#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

// Absolute tolerance for distances and points. The turned box needs a wider one of its own because
// its edge is rounded.
constexpr float EPS = 2e-3f;

// Adds a lane of three targets on one line, so that each filter setting lets a different one be
// the nearest. The pointers stay null until BuildLane runs.
class PhysicsRaycastTest : public PhysicsFixture {
protected:
    // Along +Z from the origin: a trigger at z 3 (faces 2..4), a wall on layer "Walls" at z 6
    // (faces 5.5..6.5) and a box on Default at z 9 (8.5..9.5).
    void BuildLane() {
        // The name has to be set before the wall's layer is looked up, since an unknown name gives
        // -1. ASSERT_TRUE returns from this helper only, not from the calling test.
        ASSERT_TRUE(LayerMask::SetLayerName(8, "Walls"));
        m_trigger = CreateTrigger("Volume", {0, 0, 3});
        m_wall = CreateBox("Wall", {0, 0, 6}, glm::vec3(1.f), false);
        m_wall->SetLayer(LayerMask::NameToLayer("Walls"));
        m_far = CreateBox("Far", {0, 0, 9}, glm::vec3(1.f), false);
    }
    GameObject* m_trigger = nullptr;
    GameObject* m_wall = nullptr;
    GameObject* m_far = nullptr;
};

TEST_F(PhysicsRaycastTest, ARayReportsPointNormalDistanceAndColliderOfTheNearestHit) {
    GameObject* box = CreateBox("Box", {0, 0, 5}, glm::vec3(1.f), false);
    CreateBox("Behind", {0, 0, 8}, glm::vec3(1.f), false);
    RaycastHit hit;
    // Distance is in world units, not multiples of the direction: the face is at 5 - 0.5 = 4.5,
    // where counting in steps of length 2 would give 2.25.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit)) << "direction need not be unit length";
    EXPECT_NEAR(hit.distance, 4.5f, EPS);
    EXPECT_NEAR(hit.point.z, 4.5f, EPS);
    EXPECT_NEAR(hit.point.x, 0.f, EPS);
    EXPECT_NEAR(hit.normal.z, -1.f, EPS);
    EXPECT_EQ(hit.collider.Get(), box->GetComponent<Collider>());
    EXPECT_EQ(hit.transform(), box->transform());
    // The box was created without a body, so the hit has no rigidbody to report.
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(PhysicsRaycastTest, MasksAndTriggerChoicesDecideWhatTheRayHits) {
    BuildLane();
    const int walls = LayerMask::GetMask({"Walls"});
    const int defaults = LayerMask::GetMask({"Default"});
    // One row per combination of mask and trigger choice. globalHitsTriggers matters only with
    // UseGlobal; the Ignore rows keep it true to show that an explicit choice wins.
    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        const char* expected;  // null: no hit
        float distance;
    };
    // The mask filters triggers too: "Walls only, triggers on" passes through the volume, which is
    // on Default, and stops at 5.5. "Default only, triggers off" loses both the volume and the
    // wall, leaving the far box at 9 - 0.5 = 8.5.
    const Case cases[] = {
        {"everything, triggers on", Physics::ALL_LAYERS, QueryTriggerInteraction::Collide, true,
         "Volume", 2.f},
        {"everything, triggers off", Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, true,
         "Wall", 5.5f},
        {"global setting on", Physics::ALL_LAYERS, QueryTriggerInteraction::UseGlobal, true,
         "Volume", 2.f},
        {"global setting off", Physics::ALL_LAYERS, QueryTriggerInteraction::UseGlobal, false,
         "Wall", 5.5f},
        {"Default only, triggers off", defaults, QueryTriggerInteraction::Ignore, true, "Far",
         8.5f},
        {"Walls only, triggers on", walls, QueryTriggerInteraction::Collide, true, "Wall", 5.5f},
        {"no layer", 0, QueryTriggerInteraction::Collide, true, nullptr, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This is a global setting, so it is set anew for each row rather than inherited from the
        // row before.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::INFINITE_DISTANCE,
                                            c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, EPS);
    }
}

TEST_F(PhysicsRaycastTest, TheDefaultMaskSkipsTheIgnoreRaycastLayer) {
    GameObject* hidden = CreateBox("Hidden", {0, 0, 3}, glm::vec3(1.f), false);
    hidden->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    CreateBox("Seen", {0, 0, 6}, glm::vec3(1.f), false);
    RaycastHit hit;
    // The hidden box is nearer (face at 2.5 against 5.5), so getting "Seen" proves that the
    // default mask skipped it. Asking for ALL_LAYERS brings it back.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Seen");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, Physics::ALL_LAYERS));
    EXPECT_EQ(hit.collider->name(), "Hidden");
}

TEST_F(PhysicsRaycastTest, MaxDistanceCutsTheRayShortOfAFartherCollider) {
    CreateBox("Box", {0, 0, 5}, glm::vec3(1.f), false);
    // The near face is at 4.5, so the two lengths fall 0.1 short of it and 0.1 beyond it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
}

TEST_F(PhysicsRaycastTest, ARayStartingInsideAColliderDoesNotHitIt) {
    // This box spans -1 to 1 around the origin. Neither its inside nor its back face at z 1 may be
    // reported. Capsule sweeps differ: they report colliders they start in, at distance 0.
    CreateBox("Around", {0, 0, 0}, glm::vec3(2.f), false);
    CreateBox("Ahead", {0, 0, 5}, glm::vec3(1.f), false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Ahead");
}

TEST_F(PhysicsRaycastTest, RaycastAllReportsEveryColliderOnceNearestFirst) {
    BuildLane();
    // The ray passes through each collider's front and back, yet three entries are expected, not
    // six. Triggers are asked for explicitly so the result does not depend on the global setting.
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.f, Physics::ALL_LAYERS,
                                          QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "Volume");
    EXPECT_EQ(hits[1].collider->name(), "Wall");
    EXPECT_EQ(hits[2].collider->name(), "Far");
    EXPECT_NEAR(hits[2].distance, 8.5f, EPS);
}

TEST_F(PhysicsRaycastTest, EveryShapeKindIsHitAtItsSurface) {
    // Each shape has its own x, so a ray at that x meets no other. The sphere's surface is at 5 -
    // 1 = 4.
    GameObject* sphere = CreateSphere("Sphere", {0, 0, 5}, 1.f, false);
    GameObject* capsule = GameObject::Create("Capsule");
    capsule->transform()->SetPosition({3, 0, 5});
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(3.f);
    // The height includes the round ends, so 3 units reach 1.5 either side of x 3. The ray meets
    // the side at 5 - 0.5 = 4.5.
    cap->SetDirection(0);  // along X: ends at x 1.5 and 4.5
    GameObject* scaled = CreateBox("Scaled", {-3, 0, 5}, glm::vec3(1.f), false);
    scaled->transform()->SetLocalScale({1, 1, 4});  // faces at z 3 and 7
    GameObject* turned = CreateBox("Turned", {-6, 0, 5}, glm::vec3(1.f), false);
    turned->transform()->SetEulerAngles({0, 45, 0});  // a corner towards the ray
    GameObject* mesh = GameObject::Create("Mesh");
    mesh->transform()->SetPosition({6, 0, 5});
    // By the right-hand rule this winding faces +Z, away from the ray. The triangle must still be
    // hit, with a normal turned towards the ray.
    mesh->AddComponent<MeshCollider>()->SetMesh(
        std::vector<glm::vec3>{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, std::vector<int>{0, 1, 2});
    (void)sphere;
    struct Case {
        float x;
        const char* name;
        float distance;
        glm::vec3 normal;
        float tolerance = 2e-3f;
    };
    // Half the diagonal of a unit square is sqrt(0.5), about 0.707, so the turned box starts near
    // 4.293. Its zero normal means "do not check", as an edge has no single normal.
    const Case cases[] = {
        {0.f, "Sphere", 4.f, {0, 0, -1}},
        {3.f, "Capsule", 4.5f, {0, 0, -1}},
        {-3.f, "Scaled", 3.f, {0, 0, -1}},
        {-6.f, "Turned", 5.f - std::sqrt(0.5f), {0, 0, 0}, 5e-3f},  // edges are rounded by 1 cm
        {6.f, "Mesh", 5.f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({c.x, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider->name(), c.name);
        EXPECT_NEAR(hit.distance, c.distance, c.tolerance);
        if (c.normal != glm::vec3(0.f)) {
            EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.f, 1e-3f);
        }
    }
}

TEST_F(PhysicsRaycastTest, CollidersAreHitFromTheFrameTheyAreEnabledAndNotWhileDisabled) {
    GameObject* box = CreateBox("Box", {0, 0, 5}, glm::vec3(1.f), false);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "before any physics step";
    // No physics step is run between these changes and the rays, so each change must reach the
    // queries at once.
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // Reactivated first, so that the last miss is due to the destruction and not to the object
    // being inactive.
    box->SetActive(true);
    Object::DestroyImmediate(box);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsRaycastTest, AStaticColliderMovedByItsTransformIsFoundAtItsNewPlaceAfterTheStep) {
    GameObject* box = CreateBox("Box", {0, 0, 5}, glm::vec3(1.f), false);
    box->transform()->SetPosition({0, 0, 10});
    RaycastHit hit;
    // Two ways to publish a moved transform: a physics step here, and SyncTransforms without a
    // step below. The faces are then at 10 - 0.5 and 20 - 0.5.
    StepPhysics();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, EPS);
    box->transform()->SetPosition({0, 0, 20});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, EPS);
}

TEST_F(PhysicsRaycastTest, NonFiniteOrEmptyRaysFindNothing) {
    // A box in the ray's path makes sure the misses come from the bad arguments and not from an
    // empty scene.
    CreateBox("Box", {0, 0, 5}, glm::vec3(1.f), false);
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, nan, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.f));
    // NaN fails every ordered comparison, so a check for a negative length alone would let it
    // through.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nan));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
}

}  // namespace
