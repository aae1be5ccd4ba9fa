/*
 * Drops, pushes and turns rigid bodies in small scenes and checks where they end up. A test builds
 * its objects through the fixture, advances the simulation a given number of steps, then reads the
 * Transform, the Rigidbody or the recorded collision messages. Expected values rest on a step of
 * 0.02 s and on unit boxes, whose centre lies 0.5 above the floor they rest on. Positions and
 * speeds are mostly compared with a tolerance, as the solver settles near the exact value. Exact
 * comparisons are kept for values that the simulation must not touch.
 */
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

using PhysicsBodyTest = PhysicsFixture;

TEST_F(PhysicsBodyTest, AFallingBoxComesToRestOnTheFloorAndFallsAsleep) {
    CreateFloor(0.f);
    GameObject* box = CreateBox("Box", {0, 3, 0});
    auto* body = box->GetComponent<Rigidbody>();
    StepPhysics(10);
    EXPECT_LT(box->transform()->position().y, 3.f) << "gravity pulls it down";
    EXPECT_LT(body->velocity().y, 0.f);
    // With the ten steps before, this makes 310 steps, or 6.2 s: time for the fall, for settling
    // and for the body to be put to sleep.
    StepPhysics(300);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->transform()->position().x, 0.f, 0.01f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_TRUE(body->IsSleeping());
    // The body's own position and the Transform must still agree once the body sleeps and stops
    // moving.
    EXPECT_NEAR(body->position().y, box->transform()->position().y, 1e-5f);
}

TEST_F(PhysicsBodyTest, MoreRestingBodiesThanThePhysicsWorldKeepsContactsForAllComeToRest) {
    // The world keeps contacts for a few scenes' worth of pairs in pools; 300 boxes on a floor
    // make more pairs than that, and the ones beyond must collide just the same.
    CreateFloor(0.f);
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 300; ++i) {
        // Twenty columns by fifteen rows, 1.5 apart, which leaves 0.5 between unit boxes so that
        // they meet the floor and not each other. Box 0 stands at (-14, -11) and box 299 at (14.5,
        // 10). The row comes from an integer division, i / 20, made before the conversion to
        // float.
        const float x = float(i % 20) * 1.5f - 14.f, z = float(i / 20) * 1.5f - 11.f;
        boxes.push_back(CreateBox("Box" + std::to_string(i), {x, 1.f, z}));
    }
    StepPhysics(120);
    int resting = 0;
    for (GameObject* box : boxes) {
        // A box that fell through would be far below 0.5 and not be counted, so the total shows
        // how many the floor failed to hold.
        if (std::abs(box->transform()->position().y - 0.5f) < 0.02f) ++resting;
    }
    EXPECT_EQ(resting, 300);
}

TEST_F(PhysicsBodyTest, ForceModesChangeTheVelocityAsTheirUnitsSay) {
    // Mass 2, no gravity: one step of 0.02 s after adding (4, 0, 0) in each mode.
    struct Case {
        ForceMode mode;
        float expectedVx;
    };
    // The results are 0.04, 0.08, 2 and 4 m/s. Force and Acceleration are multiplied by the step
    // time, Force and Impulse are divided by the mass, and VelocityChange is taken as it is.
    const Case cases[] = {
        {ForceMode::Force, 4.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 4.f * 0.02f},
        {ForceMode::Impulse, 4.f / 2.f},
        {ForceMode::VelocityChange, 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* box = CreateBox("Box", {0, 10, 0});
        auto* body = box->GetComponent<Rigidbody>();
        body->SetMass(2.f);
        body->SetUseGravity(false);
        body->AddForce({4, 0, 0}, c.mode);
        StepPhysics();
        EXPECT_NEAR(body->velocity().x, c.expectedVx, 1e-4f);
        // No force is added before this step, so the speed must stay as it was; a force kept from
        // the first step would raise 0.04 to 0.08.
        StepPhysics();
        EXPECT_NEAR(body->velocity().x, c.expectedVx, 1e-4f) << "a force lasts one step";
        // Removed at once, because the next case creates its box at the same place and the two
        // would push each other apart.
        Object::DestroyImmediate(box);
    }
}

TEST_F(PhysicsBodyTest, TorqueVelocityChangeAndImpulseSpinTheBody) {
    GameObject* box = CreateBox("Box", {0, 10, 0});
    auto* body = box->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    // Drag would slow the spin during the steps further down.
    body->SetAngularDrag(0.f);
    body->AddTorque({0, 0, 3}, ForceMode::VelocityChange);
    // Read before any step: the change of velocity shows at once.
    EXPECT_NEAR(body->angularVelocity().z, 3.f, 1e-4f);
    body->SetAngularVelocity({0, 0, 0});
    // A unit cube of mass 1 has inertia 1/6 about each axis.
    body->AddTorque({0, 0, 1}, ForceMode::Impulse);
    // An angular impulse of 1 divided by the inertia 1/6 gives 6 rad/s.
    EXPECT_NEAR(body->angularVelocity().z, 6.f, 0.05f);
    StepPhysics(5);
    // Five steps at about 6 rad/s turn the box by roughly 5 * 0.02 * 6 = 0.6 rad.
    EXPECT_LT(std::abs(glm::eulerAngles(box->transform()->rotation()).z), 3.2f);
    EXPECT_GT(std::abs(glm::eulerAngles(box->transform()->rotation()).z), 0.f)
        << "the Transform turned";
}

TEST_F(PhysicsBodyTest, AKinematicBodyFollowsItsTransformAndIgnoresForces) {
    GameObject* box = CreateBox("Box", {0, 5, 0});
    auto* body = box->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    StepPhysics(10);
    // Compared exactly, since nothing may write to the position of a kinematic body that was not
    // moved.
    EXPECT_EQ(box->transform()->position(), glm::vec3(0, 5, 0)) << "no gravity, no force";
    box->transform()->SetPosition({2, 5, 0});
    // A position set on the Transform reaches the body with the next step.
    StepPhysics();
    EXPECT_NEAR(body->position().x, 2.f, 1e-5f);
    // Unlike SetPosition on the Transform, this asks for a move that the next step carries out,
    // which gives the body a speed on the way.
    body->MovePosition({3, 5, 0});
    EXPECT_NEAR(box->transform()->position().x, 2.f, 1e-5f) << "moves during the next step";
    StepPhysics();
    EXPECT_NEAR(box->transform()->position().x, 3.f, 1e-5f);
    // One unit within one step of 0.02 s is 50 m/s.
    EXPECT_NEAR(body->velocity().x, 1.f / 0.02f, 0.5f) << "the move's speed, to push what it meets";
}

TEST_F(PhysicsBodyTest, AKinematicBodyTurnedDynamicFallsAndKeepsALaterVelocityChange) {
    // Far below the box, so the fall is not stopped during the test.
    CreateFloor(-100.f);
    GameObject* box = CreateBox("Box", {0, 5, 0});
    auto* body = box->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    StepPhysics(3);
    body->SetIsKinematic(false);
    // Added right after the switch with no step in between: making the body dynamic must not wipe
    // out or delay this velocity.
    body->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    StepPhysics();
    EXPECT_NEAR(body->velocity().z, 2.f, 1e-3f);
    EXPECT_LT(body->velocity().y, 0.f);
}

TEST_F(PhysicsBodyTest, FrozenAxesStayPut) {
    GameObject* box = CreateBox("Box", {0, 5, 0});
    auto* body = box->GetComponent<Rigidbody>();
    // Gravity stays on, so the unchanged height also shows that a frozen axis resists it. X and Z
    // remain free to move.
    body->SetConstraints(FREEZE_POSITION_Y | FREEZE_ROTATION);
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    body->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    StepPhysics(20);
    EXPECT_NEAR(box->transform()->position().y, 5.f, 1e-5f);
    // Twenty steps at 1 m/s come to 0.4, so the free axis has passed 0.3 unless it was held too.
    EXPECT_GT(box->transform()->position().x, 0.3f);
    // The dot product of two unit quaternions is 1 when they are the same rotation. glm::quat
    // takes w first, so this one is the identity.
    EXPECT_NEAR(glm::dot(box->transform()->rotation(), glm::quat(1, 0, 0, 0)), 1.f, 1e-5f);
}

TEST_F(PhysicsBodyTest, IgnoredPairsAndIgnoredLayersPassThroughEachOther) {
    GameObject* floor = CreateFloor(0.f);
    GameObject* ignoredPair = CreateBox("Pair", {-3, 1, 0});
    GameObject* ignoredLayer = CreateBox("Layer", {3, 1, 0});
    GameObject* normal = CreateBox("Normal", {0, 1, 0});
    ASSERT_TRUE(LayerMask::SetLayerName(9, "Ghost"));
    ignoredLayer->SetLayer(9);
    // The floor and the other two boxes are left on layer 0, which makes this rule concern the
    // "Layer" box alone.
    Physics::IgnoreLayerCollision(9, 0);
    Physics::IgnoreCollision(ignoredPair->GetComponent<Collider>(),
                             floor->GetComponent<Collider>());
    // Asked with the two colliders swapped, and the layers below likewise: an ignored pair has no
    // order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor->GetComponent<Collider>(),
                                            ignoredPair->GetComponent<Collider>()));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 9));
    StepPhysics(60);
    // The control: within the same 60 steps the floor does hold a box that no rule excludes.
    EXPECT_NEAR(normal->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(ignoredPair->transform()->position().y, -1.f);
    EXPECT_LT(ignoredLayer->transform()->position().y, -1.f);
}

TEST_F(PhysicsBodyTest, CollidingAgainAfterAnIgnoreIsLifted) {
    GameObject* floor = CreateFloor(0.f);
    GameObject* box = CreateBox("Box", {0, 0.4f, 0});  // starts sunk 0.1 into the floor
    Physics::IgnoreCollision(box->GetComponent<Collider>(), floor->GetComponent<Collider>());
    StepPhysics(3);
    const float sinking = box->transform()->position().y;
    EXPECT_LT(sinking, 0.4f);
    // The last argument, false, lifts the ignore set above.
    Physics::IgnoreCollision(box->GetComponent<Collider>(), floor->GetComponent<Collider>(), false);
    // Lifted clear of the floor and stopped, so that the landing is a fresh contact and neither
    // the depth reached nor the speed gained while sinking plays a part.
    box->transform()->SetPosition({0, 2, 0});
    box->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    StepPhysics(120);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsBodyTest, DepenetrationIsLimitedToTheBodysMaximumSpeed) {
    CreateFloor(0.f);
    // Both boxes start half sunk into the floor; one may only climb out at 1 m/s.
    GameObject* slow = CreateBox("Slow", {-2, 0.1f, 0});
    // Keeps the default limit and serves as the measure for the slow box. With its centre at 0.1,
    // the bottom of a unit box lies 0.4 below the floor's surface.
    GameObject* fast = CreateBox("Fast", {2, 0.1f, 0});
    slow->GetComponent<Rigidbody>()->SetMaxDepenetrationVelocity(1.f);
    StepPhysics(5);
    const float climbed = slow->transform()->position().y - 0.1f;
    // Five steps of 0.02 s at 1 m/s allow 0.1, and 0.02 is added as slack, so the box may have
    // climbed 0.12 at most.
    EXPECT_LE(climbed, 5 * 0.02f * 1.f + 0.02f);
    EXPECT_GT(fast->transform()->position().y, slow->transform()->position().y);
}

TEST_F(PhysicsBodyTest, ACustomCentreOfMassMovesTheWorldCentreAndResetReturnsToTheShapes) {
    GameObject* box = CreateBox("Box", {1, 5, 0});
    // Shifts the shape and not the object, so the computed centre of mass moves to y 0.5 in local
    // space.
    box->GetComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
    auto* body = box->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    StepPhysics();
    EXPECT_NEAR(body->centerOfMass().y, 0.5f, 1e-5f) << "computed from the collider";
    body->SetCenterOfMass({0.25f, 0, 0});
    // The object stands at x 1, unturned and unscaled, so a local 0.25 becomes 1.25 in the world.
    EXPECT_NEAR(body->worldCenterOfMass().x, 1.25f, 1e-5f);
    EXPECT_NEAR(box->transform()->position().y, 5.f, 1e-5f) << "the object does not jump";
    body->ResetCenterOfMass();
    // Back to the value worked out from the collider, not to the object's origin.
    EXPECT_NEAR(body->centerOfMass().y, 0.5f, 1e-5f);
}

TEST_F(PhysicsBodyTest, BadMassIsRefusedAndTheOldOneKept) {
    GameObject* box = CreateBox("Box", {0, 5, 0});
    auto* body = box->GetComponent<Rigidbody>();
    body->SetMass(3.f);
    body->SetMass(-1.f);
    // NaN needs its own case: any ordered comparison with it is false, so a plain "mass <= 0" test
    // would let it through.
    body->SetMass(std::nanf(""));
    body->SetMass(0.f);
    EXPECT_EQ(body->mass(), 3.f);
    // One error for each of -1, NaN and 0; the valid mass of 3 logs none.
    EXPECT_EQ(Errors().size(), 3u);
}

TEST_F(PhysicsBodyTest, LandingSendsOneCollisionEnterToBothSides) {
    GameObject* floor = CreateFloor(0.f);
    floor->AddComponent<ContactRecorder>();
    GameObject* box = CreateBox("Box", {0, 1, 0});
    box->AddComponent<ContactRecorder>();
    StepPhysics(120);
    // Exactly one entry after 120 steps: staying in contact must not send the message again.
    EXPECT_EQ(Entries("Box:Collision"), (std::vector<std::string>{"Box:Collision:Floor"}));
    EXPECT_EQ(Entries("Floor:Collision"), (std::vector<std::string>{"Floor:Collision:Box"}));
    const Collision& c = box->GetComponent<ContactRecorder>()->m_lastCollision;
    EXPECT_GT(c.normal.y, 0.9f) << "from the floor towards the box";
    // The velocity is the other side's minus the box's own: the floor's 0 minus a downward,
    // negative speed gives a positive y.
    EXPECT_GT(c.relativeVelocity.y, 1.f) << "the floor approached the box from below";
    EXPECT_EQ(c.gameObject(), floor);
}

TEST_F(PhysicsBodyTest, ChildCollidersBelongToTheBodyAbove) {
    CreateFloor(0.f);
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({0, 3, 0});
    // The root has no collider itself; the body takes its shape from colliders added to the
    // children afterwards.
    auto* body = root->AddComponent<Rigidbody>();
    GameObject* left = GameObject::Create("Left", root->transform());
    left->transform()->SetLocalPosition({-1, 0, 0});
    auto* leftBox = left->AddComponent<BoxCollider>();
    GameObject* right = GameObject::Create("Right", root->transform());
    right->transform()->SetLocalPosition({1, 0, 0});
    right->AddComponent<BoxCollider>();
    StepPhysics();
    EXPECT_EQ(leftBox->attachedRigidbody(), body);
    // Two equal boxes at x -1 and 1 balance at 0.
    EXPECT_NEAR(body->centerOfMass().x, 0.f, 1e-5f);
    StepPhysics(200);
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.03f) << "both children rest on the floor";
    EXPECT_NEAR(left->transform()->position().y, 0.5f, 0.03f);
    // Destroys the Rigidbody component and leaves the objects, so the colliders must stay in the
    // world without a body.
    Object::DestroyImmediate(body);
    StepPhysics();
    EXPECT_EQ(leftBox->attachedRigidbody(), nullptr) << "static once the body is gone";
    EXPECT_TRUE(leftBox->IsInPhysicsWorld());
}

}  // namespace

namespace {

TEST_F(PhysicsBodyTest, MovingARestingBodyToAnIgnoredLayerLetsItFall) {
    CreateFloor(0.f);
    GameObject* box = CreateBox("Box", {0, 0.5f, 0});
    StepPhysics(200);
    ASSERT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    LayerMask::SetLayerName(12, "GhostSiceable");
    Physics::IgnoreLayerCollision(12, 0);
    // The premise of the test: a sleeping body is not simulated, so the change of layer itself has
    // to wake it and drop its contact with the floor.
    ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
    box->SetLayer(12);
    StepPhysics(30);
    EXPECT_LT(box->transform()->position().y, 0.f);
}

}  // namespace

namespace {

TEST_F(PhysicsBodyTest, AStaticColliderGivenARigidbodyLaterStartsToFall) {
    // The last argument, false, leaves out the Rigidbody, so the box is a static collider that
    // gravity does not move.
    GameObject* box = CreateBox("Box", {0, 5, 0}, glm::vec3(1.f), false);
    StepPhysics(3);
    EXPECT_EQ(box->transform()->position().y, 5.f);
    auto* body = box->AddComponent<Rigidbody>();
    StepPhysics(10);
    // The collider that was already in the world as static must now belong to the new body.
    EXPECT_EQ(box->GetComponent<Collider>()->attachedRigidbody(), body);
    EXPECT_LT(box->transform()->position().y, 5.f);
}

}  // namespace
