/*
 * Joins boxes to the world or to each other and checks, after some steps, that the joint holds
 * exactly what it should. The distance between objects shows whether a joint holds, and IsActive
 * whether it exists in the simulation.
 */
#include "PhysicsTestSupport.h"
#include "engine/physics/Joint.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

using PhysicsJointTest = PhysicsFixture;

TEST_F(PhysicsJointTest, AFixedJointToTheWorldHoldsABodyUntilItIsDestroyed) {
    GameObject* box = CreateBox("Box", {0, 5, 0});
    auto* joint = box->AddComponent<FixedJoint>();
    StepPhysics(30);
    EXPECT_TRUE(joint->IsActive());
    EXPECT_NEAR(box->transform()->position().y, 5.f, 0.01f);
    // The same 30 steps that left the box in place must now let it fall, so it was the joint that
    // held it.
    Object::DestroyImmediate(joint);
    StepPhysics(30);
    EXPECT_LT(box->transform()->position().y, 4.f);
}

TEST_F(PhysicsJointTest, TwoJoinedBodiesFallTogetherAndSurviveARebuildOrTheOthersDestruction) {
    CreateFloor(-50.f);
    GameObject* a = CreateBox("A", {0, 5, 0});
    GameObject* b = CreateBox("B", {2, 5, 0});
    auto* joint = a->AddComponent<FixedJoint>();
    joint->SetConnectedBody(b->GetComponent<Rigidbody>());
    StepPhysics(20);
    EXPECT_TRUE(joint->IsActive());
    const float gap = glm::distance(a->transform()->position(), b->transform()->position());
    EXPECT_NEAR(gap, 2.f, 0.02f);
    EXPECT_LT(a->transform()->position().y, 4.5f);
    // The joint is tied to B's body, so it has to be made again for the new one.
    b->GetComponent<Rigidbody>()->SetCenterOfMass({0.2f, 0, 0});  // rebuilds B's body
    StepPhysics(10);
    EXPECT_TRUE(joint->IsActive());
    EXPECT_NEAR(glm::distance(a->transform()->position(), b->transform()->position()), 2.f, 0.03f);
    Object::DestroyImmediate(b);
    StepPhysics(5);
    EXPECT_FALSE(joint->IsActive()) << "the connected body is gone, not replaced by the world";
    EXPECT_TRUE(Errors().empty());
    // Naming no body on purpose ties A to the world, unlike losing the connected body above, which
    // left the joint inactive.
    joint->SetConnectedBody(nullptr);
    EXPECT_TRUE(joint->IsActive()) << "now held by the world";
}

TEST_F(PhysicsJointTest, AHingeLetsTheBodyTurnAboutItsAxisOnly) {
    GameObject* door = CreateBox("Door", {0, 5, 0}, {2, 0.2f, 0.2f});
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->SetAxis({0, 0, 1});
    hinge->SetAnchor({-1, 0, 0});  // the left end
    StepPhysics(25);
    EXPECT_TRUE(hinge->IsActive());
    EXPECT_LT(door->transform()->position().y, 4.9f) << "the free end swings down";
    // The anchor started at (-1, 5, 0); following the same local point shows that the door turned
    // round it and did not slide.
    const glm::vec3 leftEnd = door->transform()->TransformPoint({-1, 0, 0});
    EXPECT_NEAR(glm::distance(leftEnd, glm::vec3(-1, 5, 0)), 0.f, 0.02f) << "round the anchor";
    EXPECT_NEAR(door->transform()->position().z, 0.f, 1e-3f);
}

TEST_F(PhysicsJointTest, AJointWithoutABodyHoldsNothingAndSaysWhy) {
    GameObject* go = GameObject::Create("Loose");
    auto* joint = go->AddComponent<FixedJoint>();
    StepPhysics();
    EXPECT_FALSE(joint->IsActive());
    ASSERT_FALSE(m_log.empty());
    // The reason is looked for in the last log entry.
    EXPECT_NE(m_log.back().second.find("no simulated Rigidbody"), std::string::npos);
}

}  // namespace
