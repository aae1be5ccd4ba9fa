/*
 * Checks which trigger messages a physics step delivers, to whom and in what order. A test places
 * overlapping boxes and trigger volumes, runs StepPhysics and reads back the journal that
 * ContactRecorder fills. Where whole lists are compared, the sequence counts as well as the text,
 * so an extra, repeated or swapped message fails. The journal grows from step to step, so a later
 * expectation repeats the earlier lines unless the test clears the journal in between.
 */
#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

using Lines = std::vector<std::string>;

// Of adds the colon to close the prefix: asking for "Box" does not also collect the lines of a
// receiver called "Box0".
class PhysicsTriggerTest : public PhysicsFixture {
protected:
    // The sequence of messages `receiver` got, stays included.
    static Lines Of(const std::string& receiver) { return Entries(receiver + ":"); }
};

TEST_F(PhysicsTriggerTest, ABodySpawnedInsideATriggerGetsEnterAtTheFirstStepOnBothSidesThenStays) {
    CreateTrigger("Volume", {0, 0, 0});
    GameObject* box = CreateBox("Box", {0, 0, 0}, glm::vec3(0.5f));
    // Without gravity the box stays where it was put, so the later exit can come only from the
    // explicit move.
    box->GetComponent<Rigidbody>()->SetUseGravity(false);
    box->AddComponent<ContactRecorder>();
    EXPECT_TRUE(Of("Volume").empty()) << "nothing before the first step";
    StepPhysics();
    EXPECT_EQ(Of("Volume"), (Lines{"Volume:Enter:Box"}));
    EXPECT_EQ(Of("Box"), (Lines{"Box:Enter:Volume"}));
    StepPhysics(2);
    EXPECT_EQ(Of("Volume"), (Lines{"Volume:Enter:Box", "Volume:Stay:Box", "Volume:Stay:Box"}));
    // The volume reaches z = 1 and the moved box starts at z = 4.75. Two steps are run to show
    // that the exit comes once and that no stay follows it.
    box->transform()->SetPosition({0, 0, 5});
    StepPhysics(2);
    EXPECT_EQ(Of("Volume"),
              (Lines{"Volume:Enter:Box", "Volume:Stay:Box", "Volume:Stay:Box", "Volume:Exit:Box"}));
    EXPECT_EQ(Of("Box").back(), "Box:Exit:Volume");
}

TEST_F(PhysicsTriggerTest, ABodyRestingAsleepInATriggerKeepsProducingStay) {
    CreateFloor(0.f);
    // The volume spans y = 0 to 1, exactly the height of the unit box resting on the floor, so the
    // box settles and falls asleep without leaving it.
    CreateTrigger("Volume", {0, 0.5f, 0}, glm::vec3(3.f, 1.f, 3.f));
    GameObject* box = CreateBox("Box", {0, 0.5f, 0});
    auto* body = box->GetComponent<Rigidbody>();
    // 400 steps are 8 s of simulated time, enough for the box to settle. The assertion after it
    // matters: with an awake body the stays below would prove nothing about sleep.
    StepPhysics(400);
    ASSERT_TRUE(body->IsSleeping());
    EngineTest::Journal().clear();
    StepPhysics(5);
    // The parentheses pick the fill constructor, five copies of one line, one stay per step.
    EXPECT_EQ(Of("Volume"), Lines(5, "Volume:Stay:Box"));
    body->Sleep();
    StepPhysics(1);
    EXPECT_EQ(Of("Volume").size(), 6u);
}

TEST_F(PhysicsTriggerTest, DestroyingAColliderInsideSendsExitToTheOtherSide) {
    CreateTrigger("Volume", {0, 0, 0});
    GameObject* deferred = CreateBox("Deferred", {0, 0, 0}, glm::vec3(0.5f));
    GameObject* immediate = CreateBox("Immediate", {0.2f, 0, 0}, glm::vec3(0.5f));
    for (GameObject* go : {deferred, immediate})
        go->GetComponent<Rigidbody>()->SetUseGravity(false);
    StepPhysics();
    ASSERT_EQ(Of("Volume").size(), 2u);
    EngineTest::Journal().clear();
    // No step runs between this call and the check, so the exit must be delivered inside
    // DestroyImmediate. Destroy, further down, leaves the collider in place for one more step,
    // which is why a stay comes before that exit.
    Object::DestroyImmediate(immediate);
    EXPECT_EQ(Of("Volume"), (Lines{"Volume:Exit:Immediate"}))
        << "at once, while the collider still exists";
    Object::Destroy(deferred);
    StepPhysics();  // the destroy happens at the end of this frame
    EXPECT_EQ(Of("Volume"),
              (Lines{"Volume:Exit:Immediate", "Volume:Stay:Deferred", "Volume:Exit:Deferred"}));
    StepPhysics(2);
    EXPECT_EQ(Of("Volume").size(), 3u) << "nothing more";
}

TEST_F(PhysicsTriggerTest, DisablingTheColliderOrDeactivatingTheObjectSendsExitAtTheNextStep) {
    GameObject* volume = CreateTrigger("Volume", {0, 0, 0});
    GameObject* a = CreateBox("A", {0, 0, 0}, glm::vec3(0.5f));
    GameObject* b = CreateBox("B", {0.3f, 0, 0}, glm::vec3(0.5f));
    for (GameObject* go : {a, b}) go->GetComponent<Rigidbody>()->SetUseGravity(false);
    // With stays off, the journal holds just enters and exits, and the counts below add up: 2
    // enters + 2 exits = 4, then 2 enters make 6, then 2 exits make 8.
    volume->GetComponent<ContactRecorder>()->m_recordStay = false;
    StepPhysics();
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    b->SetActive(false);
    StepPhysics();
    EXPECT_EQ(Of("Volume"),
              (Lines{"Volume:Enter:A", "Volume:Enter:B", "Volume:Exit:A", "Volume:Exit:B"}));
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    b->SetActive(true);
    StepPhysics();
    EXPECT_EQ(Of("Volume").size(), 6u) << "enter again when back";
    volume->GetComponent<BoxCollider>()->SetEnabled(false);
    StepPhysics();
    EXPECT_EQ(Of("Volume").size(), 8u) << "the trigger itself switched off: exits for both";
}

TEST_F(PhysicsTriggerTest, AKinematicBodyMovedIntoAndOutOfATriggerProducesEnterAndExit) {
    CreateTrigger("Volume", {0, 0, 0});
    GameObject* mover = CreateBox("Mover", {-5, 0, 0}, glm::vec3(0.5f));
    auto* body = mover->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    StepPhysics();
    EXPECT_TRUE(Of("Volume").empty());
    // MovePosition takes effect in the step that follows. The volume covers x = -1 to 1, so the
    // jump from -5 to 0 lands inside it and the next one, to 5, ends well outside.
    body->MovePosition({0, 0, 0});
    StepPhysics();
    EXPECT_EQ(Of("Volume"), (Lines{"Volume:Enter:Mover"}));
    body->MovePosition({5, 0, 0});
    StepPhysics();
    EXPECT_EQ(Of("Volume"), (Lines{"Volume:Enter:Mover", "Volume:Exit:Mover"}));
}

TEST_F(PhysicsTriggerTest, TwoStaticShapesNeverMeetButATriggerOnABodyMeetsAStaticShape) {
    CreateTrigger("Volume", {0, 0, 0});
    CreateBox("Wall", {0, 0, 0}, glm::vec3(0.5f), false);
    StepPhysics();
    EXPECT_TRUE(Of("Volume").empty());
    GameObject* probe = CreateTrigger("Probe", {0, 0, 0}, glm::vec3(0.5f));
    // The kinematic body is what lets the probe meet the two static shapes. Volume and Wall
    // overlap too, yet still exchange nothing in this second step.
    probe->AddComponent<Rigidbody>()->SetIsKinematic(true);
    StepPhysics();
    EXPECT_EQ(Of("Probe"), (Lines{"Probe:Enter:Volume", "Probe:Enter:Wall"}));
    EXPECT_EQ(Of("Volume"), (Lines{"Volume:Enter:Probe"}));
}

TEST_F(PhysicsTriggerTest, IgnoredPairsAndLayersProduceNoTriggerMessages) {
    GameObject* volume = CreateTrigger("Volume", {0, 0, 0});
    GameObject* paired = CreateBox("Paired", {0, 0, 0}, glm::vec3(0.5f));
    GameObject* layered = CreateBox("Layered", {0.2f, 0, 0}, glm::vec3(0.5f));
    for (GameObject* go : {paired, layered}) go->GetComponent<Rigidbody>()->SetUseGravity(false);
    layered->SetLayer(10);
    Physics::IgnoreLayerCollision(0, 10);
    // The two boxes are excluded in different ways: "Paired" by this single pair of colliders,
    // "Layered" by its layer. Both overlap the volume, so either rule failing would put a line in
    // the journal.
    Physics::IgnoreCollision(volume->GetComponent<Collider>(), paired->GetComponent<Collider>());
    StepPhysics(2);
    EXPECT_TRUE(Of("Volume").empty());
}

TEST_F(PhysicsTriggerTest, ATriggerBelowABodyReportsToItsOwnObjectAndToTheBodysObject) {
    CreateTrigger("Volume", {0, 0, 0});
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({0, 0, 5});
    auto* body = root->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    root->AddComponent<ContactRecorder>();
    GameObject* sensor = CreateTrigger("Sensor", {0, 0, 0}, glm::vec3(0.5f));
    // The sensor's zero position now counts from the root, which puts it at z = 5, outside the
    // volume. No step has run while it was at the origin, so it has not entered yet.
    sensor->transform()->SetParent(root->transform(), false);
    StepPhysics();
    EXPECT_EQ(sensor->GetComponent<Collider>()->attachedRigidbody(), body);
    // 5 / 0.02 is 250 units per second, and one 0.02 s step at that speed covers the 5 units back
    // to the origin.
    body->AddForce({0, 0, -5.f / 0.02f}, ForceMode::VelocityChange);  // there in one step
    StepPhysics();
    EXPECT_EQ(Of("Sensor"), (Lines{"Sensor:Enter:Volume"}));
    EXPECT_EQ(Of("Root"), (Lines{"Root:Enter:Volume"}));
    EXPECT_EQ(Of("Volume"), (Lines{"Volume:Enter:Sensor"}));
}

TEST_F(PhysicsTriggerTest, HandlersMayDestroyAndCreateCollidersWhileMessagesAreDelivered) {
    class Spawner : public Behaviour {
    public:
        void OnTriggerEnter(Collider* other) override {
            // Destroys the very collider the message is about, in the middle of delivery, then
            // adds a new one that overlaps the same volume.
            Object::DestroyImmediate(other->gameObject());
            GameObject* fresh = GameObject::Create("Fresh");
            fresh->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.2f));
            fresh->AddComponent<Rigidbody>()->SetUseGravity(false);
        }
    };
    GameObject* volume = CreateTrigger("Volume", {0, 0, 0});
    volume->AddComponent<Spawner>();
    for (int i = 0; i < 3; ++i) {
        CreateBox("Box" + std::to_string(i), {0.1f * i, 0, 0}, glm::vec3(0.3f))
            ->GetComponent<Rigidbody>()
            ->SetUseGravity(false);
    }
    StepPhysics();
    StepPhysics();
    // Step one replaces three boxes with three Fresh ones, and step two reports those. Their
    // handlers spawn three more, which would enter in a third step. A count above 3 would mean
    // that a new collider was reported in the step that created it.
    EXPECT_EQ(Entries("Volume:Enter:Fresh").size(), 3u)
        << "the spawned ones enter at the next step";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace

namespace {

TEST_F(PhysicsTriggerTest, WhichPairsMeetDependsOnTheirBodies) {
    // A static trigger volume at the origin against one overlapping collider of each kind.
    enum Kind { STATIC, KINEMATIC, DYNAMIC };
    struct Case {
        const char* what;
        Kind kind;
        bool trigger;
        bool meets;
    };
    // The expected result follows the body alone: in each pair of rows the trigger flag changes
    // and the outcome does not.
    const Case cases[] = {
        {"static solid", STATIC, false, false},      {"static trigger", STATIC, true, false},
        {"kinematic solid", KINEMATIC, false, true}, {"kinematic trigger", KINEMATIC, true, true},
        {"dynamic solid", DYNAMIC, false, true},     {"dynamic trigger", DYNAMIC, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineTest::Journal().clear();
        GameObject* volume = CreateTrigger("Volume", {0, 0, 0});
        GameObject* other = CreateBox("Other", {0.2f, 0, 0}, glm::vec3(0.5f), c.kind != STATIC);
        other->GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
        // Static cases have no Rigidbody, so the lookup gives null and the setup is skipped.
        if (auto* body = other->GetComponent<Rigidbody>()) {
            body->SetIsKinematic(c.kind == KINEMATIC);
            body->SetUseGravity(false);
        }
        StepPhysics();
        EXPECT_EQ(Of("Volume"), c.meets ? Lines{"Volume:Enter:Other"} : Lines{});
        // Both objects go before the next case, or its volume would also meet the leftovers of
        // this one. Lines journalled by the removal are dropped by the clear at the top of the
        // loop.
        Object::DestroyImmediate(volume);
        Object::DestroyImmediate(other);
    }
}

}  // namespace
