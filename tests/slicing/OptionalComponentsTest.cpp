// The optional slicing components: warm-up, falling-piece collector and the extra slice handlers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "slicing/engine/MeshGenerator/Cube.h"
#include "slicing/engine/StaticComponentManager.h"
#include "slicing/optional/FallingObjGC.h"
#include "slicing/optional/GvDeleteSecondJoint.h"
#include "slicing/optional/GvFixMassSmart.h"
#include "slicing/optional/GvReaplyForce.h"
#include "slicing/optional/GvSmoothDepenetration.h"
#include "slicing/optional/ObjectSlicerInitializer.h"
#include "support/LogCapture.h"

namespace OptionalComponentsTest {

using namespace Gorvane::ObjectSlicer;
using namespace Gorvane::ObjectSlicer::EventHandlers;

/// A plain sliceable that cuts its colliders and nothing more.
class PlainSliceable final : public GvSliceableObjectBase {
protected:
    // Accepts every plane it is given. The colliders are gathered when the cut is asked for, from
    // the object and its children, so ones added after the component are included.
    std::optional<GvSliceTryData> PrepareData(const GvPlane& plane) override {
        GvSliceTryData d;
        d.plane = plane;
        d.componentManager = std::make_shared<StaticComponentManager>(
            gameObject(), plane, gameObject()->GetComponentsInChildren<Engine::Collider>());
        return d;
    }
    // Does nothing, so that what a test sees after a cut comes from the cut itself or from the
    // handler under test.
    void OnSliceFinished(const GvSliceTryResult&) override {}
};

}  // namespace OptionalComponentsTest

ENGINE_REGISTER_COMPONENT(OptionalComponentsTest::PlainSliceable,
                          "OptionalComponentsTest.PlainSliceable");

namespace OptionalComponentsTest {
namespace {

// Shared tools for the tests below: boxes with a body, a cut along x that hands back the new half,
// frames of a known length and a search by name.
class OptionalComponents : public ::testing::Test {
protected:
    Engine::GameObject* MakeBox(const std::string& name, const glm::vec3& size, float mass = 1.f) {
        auto* go = Engine::GameObject::Create(name);
        // The mesh and the collider get the same size, so a plane divides both alike.
        go->AddComponent<Engine::MeshFilter>()->SetSharedMesh(
            MeshGenerator::Cube::Create(size, {}));
        go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(m_material);
        go->AddComponent<Engine::BoxCollider>()->SetSize(size);
        auto* body = go->AddComponent<Engine::Rigidbody>();
        // Without gravity a body moves only when a test or a contact moves it, however many frames
        // pass.
        body->SetUseGravity(false);
        body->SetMass(mass);
        return go;
    }
    PlainSliceable* Sliceable(Engine::GameObject* go) {
        auto* s = go->AddComponent<PlainSliceable>();
        s->SetDefaultSliceMaterial(m_material);
        return s;
    }
    /// Cuts by x = `x` and gives the positive half.
    Engine::GameObject* Cut(Engine::GameObject* go, float x) {
        // The plane is the set of points where p.x - x = 0, and the positive side has the larger
        // x. The object passed in becomes the negative half. The callback writes to this local, so
        // the cut must finish inside Slice. If there is no result or nothing was sliced the
        // pointer stays null, which callers have to check.
        Engine::GameObject* pos = nullptr;
        go->GetComponent<PlainSliceable>()->Slice(GvPlane(glm::vec3(1, 0, 0), -x),
                                                  [&](const GvSliceTryResult* r) {
                                                      if (r && r->sliced)
                                                          pos = r->outObjectPos.Get();
                                                  });
        return pos;
    }
    // The default of 0.25 s is exact in binary floating point, so sums of frames compare exactly
    // with whole seconds.
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) m_world.Tick(dt);
    }
    // rfind with position 0 matches only at the start of the name. Halves get a suffix, so "Cube"
    // finds the whole cube as well as its pieces. Objects marked destroyed but still listed are
    // skipped.
    std::vector<Engine::GameObject*> Named(const std::string& prefix) {
        std::vector<Engine::GameObject*> out;
        for (auto* go : m_world.AllObjects())
            if (!go->IsDestroyed() && go->name().rfind(prefix, 0) == 0) out.push_back(go);
        return out;
    }

    Engine::World m_world;
    std::shared_ptr<Engine::Material> m_material = std::make_shared<Engine::Material>();
};

// The warm-up happens once per process, so this test counts on no other initializer having been
// enabled before it in the same run.
TEST_F(OptionalComponents, TheWarmUpCutsOneCubePerProcessAndRemovesBothHalves) {
    auto* a = Engine::GameObject::Create("InitA");
    a->AddComponent<ObjectSlicerInitializer>();
    auto* b = Engine::GameObject::Create("InitB");
    b->AddComponent<ObjectSlicerInitializer>();
    EXPECT_TRUE(ObjectSlicerInitializer::Initialized());
    EXPECT_EQ(Named("Cube").size(), 1u) << "one warm-up cube";
    // The number of frames the warm-up takes is not fixed, so the loop runs until no cube is left.
    // The cap makes a warm-up that never ends fail the next check instead of hanging the run.
    for (long i = 0; i < 10000000 && !Named("Cube").empty(); ++i) m_world.Tick(1.f / 60.f);
    EXPECT_TRUE(Named("Cube").empty()) << "both halves destroyed";
    // Enabling another initializer later starts nothing new.
    Engine::GameObject::Create("InitC")->AddComponent<ObjectSlicerInitializer>();
    EXPECT_TRUE(Named("Cube").empty());
}

TEST_F(OptionalComponents, TheCollectorLooksEveryTenSecondsAndRemovesSliceablesBelowTheLine) {
    TestSupport::LogCapture log;
    auto* gc = Engine::GameObject::Create("GC")->AddComponent<FallingObjGC>();
    (void)gc;
    m_world.Tick(0.25f);  // the first look, at time 0: nothing below yet
    auto* low = MakeBox("Low", {1, 1, 1});
    Sliceable(low);
    // Kinematic bodies stay where they are put. Low at -10.5 and High at -9.5 stand half a unit to
    // either side of the line at -10.
    low->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    low->transform()->SetPosition({0, -10.5f, 0});
    auto* asleep = MakeBox("Asleep", {1, 1, 1});
    Sliceable(asleep);
    asleep->transform()->SetPosition({0, -20, 0});
    asleep->SetActive(false);
    auto* high = MakeBox("High", {1, 1, 1});
    Sliceable(high);
    high->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    high->transform()->SetPosition({0, -9.5f, 0});
    auto* plain = MakeBox("Plain", {1, 1, 1});  // not a sliceable
    plain->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    plain->transform()->SetPosition({0, -30, 0});
    // A template below the line is never touched.
    auto* prototype = MakeBox("Template", {1, 1, 1});
    Sliceable(prototype);
    prototype->transform()->SetParent(m_world.PrototypeHolder()->transform(), false);
    prototype->transform()->SetLocalPosition({0, -50, 0});
    // Held through a Ref and not a raw pointer, so that it can still be asked after the collector
    // has run whether the object exists.
    const Engine::Ref<Engine::GameObject> prototypeRef = prototype;

    // The single tick at the start and these 38 make 39 * 0.25 = 9.75 s, just short of ten. The
    // two frames after that cross it.
    Frames(38);  // 9.75 s: not yet
    EXPECT_EQ(Named("Low").size(), 1u);
    Frames(2);  // 10.25 s: the second look
    EXPECT_TRUE(Named("Low").empty());
    EXPECT_TRUE(Named("Asleep").empty()) << "inactive ones too";
    EXPECT_EQ(Named("High").size(), 1u);
    EXPECT_EQ(Named("Plain").size(), 1u);
    EXPECT_NE(prototypeRef.Get(), nullptr);
    // Exactly one line for Low: it must not be reported a second time.
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "Destroyed by GC: Low"), 1);
}

TEST_F(OptionalComponents, TheSmartMassFixSplitsByMeshVolumeOneFrameLater) {
    auto* go = MakeBox("V", {4, 1, 1}, 8.f);
    Sliceable(go);
    go->AddComponent<GvFixMassSmart>();
    // The box spans x from -2 to 2, so a cut at -1 leaves lengths 1 and 3 with a cross-section of
    // 1. The mass of 8 then splits as 8 * 1/4 = 2 and 8 * 3/4 = 6.
    auto* pos = Cut(go, -1.f);  // volumes 1 and 3
    ASSERT_NE(pos, nullptr);
    // Directly after the cut the body still has the whole mass. Code that reads the mass in the
    // slice callback gets this old value, since the handler corrects it in the next frame.
    EXPECT_EQ(go->GetComponent<Engine::Rigidbody>()->mass(), 8.f);
    m_world.Tick(1.f / 60.f);
    EXPECT_NEAR(go->GetComponent<Engine::Rigidbody>()->mass(), 2.f, 1e-3f);
    EXPECT_NEAR(pos->GetComponent<Engine::Rigidbody>()->mass(), 6.f, 1e-3f);
    // The centre of mass must move along with the shape: the pieces span -2 to -1 and -1 to 2,
    // whose middles are -1.5 and 0.5.
    EXPECT_NEAR(go->GetComponent<Engine::Rigidbody>()->centerOfMass().x, -1.5f, 1e-3f);
    EXPECT_NEAR(pos->GetComponent<Engine::Rigidbody>()->centerOfMass().x, 0.5f, 1e-3f);
    const auto measured = GvFixMassSmart::Measure(pos);
    EXPECT_NEAR(measured.volume, 3.f, 1e-3f);
}

TEST_F(OptionalComponents, TheMotionOfTheCutBodyIsCopiedToBothHalves) {
    auto* go = MakeBox("M", {1, 1, 1});
    Sliceable(go);
    go->AddComponent<GvReaplyForce>();
    // The motion is set before the cut because that is the state the handler has to carry over, to
    // the new half as well as to the original.
    go->GetComponent<Engine::Rigidbody>()->SetVelocity({0, 0, 3});
    go->GetComponent<Engine::Rigidbody>()->SetAngularVelocity({0, 2, 0});
    auto* pos = Cut(go, 0.f);
    ASSERT_NE(pos, nullptr);
    m_world.Tick(1.f / 60.f);
    for (auto* half : {go, pos}) {
        auto* body = half->GetComponent<Engine::Rigidbody>();
        // The frame that lets the handler act also runs physics on two touching halves, hence the
        // wide tolerance.
        EXPECT_NEAR(body->velocity().z, 3.f, 0.05f) << half->name();
        EXPECT_NEAR(body->angularVelocity().y, 2.f, 0.05f) << half->name();
    }
}

TEST_F(OptionalComponents, DepenetrationIsSlowedForOneSecondThenRestored) {
    auto* go = MakeBox("D", {1, 1, 1});
    Sliceable(go);
    go->AddComponent<GvSmoothDepenetration>();
    auto* child = Engine::GameObject::Create("Child");
    child->transform()->SetParent(go->transform(), false);
    // The child's own limit equals the slowed value on purpose. A handler that restored one common
    // value, or treated 0.1 as a sign of a slowed body, would get this body wrong.
    child->AddComponent<Engine::Rigidbody>()->SetMaxDepenetrationVelocity(0.1f);
    go->GetComponent<Engine::Rigidbody>()->SetMaxDepenetrationVelocity(7.f);
    auto* pos = Cut(go, 0.f);
    ASSERT_NE(pos, nullptr);
    // The limit has to be in force as soon as the cut returns, before any frame runs, because the
    // halves start out in contact.
    for (auto* half : {go, pos})
        EXPECT_EQ(half->GetComponent<Engine::Rigidbody>()->maxDepenetrationVelocity(), 0.1f);
    Frames(3);  // 0.75 s
    EXPECT_EQ(go->GetComponent<Engine::Rigidbody>()->maxDepenetrationVelocity(), 0.1f);
    Frames(2);  // 1.25 s
    for (auto* half : {go, pos}) {
        // The new half must also end at 7, the value from before the cut, and not keep the slowed
        // 0.1.
        EXPECT_EQ(half->GetComponent<Engine::Rigidbody>()->maxDepenetrationVelocity(), 7.f);
        EXPECT_EQ(half->transform()
                      ->GetChild(0)
                      ->gameObject()
                      ->GetComponent<Engine::Rigidbody>()
                      ->maxDepenetrationVelocity(),
                  0.1f)
            << "a body that already had 0.1 gets 0.1 back";
    }
}

TEST_F(OptionalComponents, TheJointStaysOnTheHalfNearerItsAnchorTiesGoingNegative) {
    struct Row {
        float anchorX;
        bool onNegative;
    };
    // With the cut at x = 0, an anchor at -0.4 lies in the negative half and one at 0.4 in the
    // positive. An anchor at 0 is equally near to both, and the negative half keeps the joint.
    for (const Row row : {Row{-0.4f, true}, Row{0.4f, false}, Row{0.f, true}}) {
        SCOPED_TRACE(row.anchorX);
        auto* go = MakeBox("J", {1, 1, 1});
        Sliceable(go);
        go->AddComponent<GvDeleteSecondJoint>();
        go->AddComponent<Engine::FixedJoint>()->SetAnchor({row.anchorX, 0, 0});
        auto* pos = Cut(go, 0.f);
        ASSERT_NE(pos, nullptr);
        m_world.Tick(1.f / 60.f);
        // The two conditions are opposites, so exactly one half may hold a joint: neither both nor
        // none.
        EXPECT_EQ(go->GetComponent<Engine::Joint>() != nullptr, row.onNegative);
        EXPECT_EQ(pos->GetComponent<Engine::Joint>() != nullptr, !row.onNegative);
        // Both halves go at once, so the next row's box does not start inside the remains of this
        // one.
        Engine::Object::DestroyImmediate(go);
        Engine::Object::DestroyImmediate(pos);
    }
}

}  // namespace
}  // namespace OptionalComponentsTest

#include "slicing/game/ObjectSlicerSample.h"
#include "slicing/samples/GvKnife.h"
#include "slicing/samples/KnifeSliceableAsync.h"

namespace OptionalComponentsTest {
namespace {

using Gorvane::ObjectSlicerSamples::GvKnife;
using Gorvane::ObjectSlicerSamples::KnifeSliceableAsync;
using Gorvane::ObjectSlicerSamples::ObjectSlicerSample;

TEST_F(OptionalComponents, TheKnifePlaneHoldsTheBladeAndTheMovementThroughTheTarget) {
    auto* go = Engine::GameObject::Create("Knife");
    auto* knife = go->AddComponent<GvKnife>();
    knife->_origin = {0, 0, 0};
    knife->_direction = {0, 0, 2};  // along depth, not unit
    // The movement is the change of position between frames, so one frame has to pass at the
    // starting point before the knife is moved.
    m_world.Tick(1.f / 60.f);
    go->transform()->SetPosition({0, -1, 0});  // moving down
    m_world.Tick(1.f / 60.f);
    EXPECT_EQ(knife->MoveDirection(), glm::vec3(0, -1, 0));
    // The direction was given with length 2 and comes back with length 1. The plane's normal is
    // built from these directions.
    EXPECT_EQ(knife->BladeDirection(), glm::vec3(0, 0, 1));
    const GvPlane plane = KnifeSliceableAsync::KnifePlane(*knife, {3, 5, 7});
    // Down x depth = -x: a vertical plane through the knife (x = 0), unit normal.
    EXPECT_LT(glm::distance(plane.normal, glm::vec3(-1, 0, 0)), 1e-6f);
    // This point shares only its x with the knife, which shows that the plane extends along y and
    // z. The point passed to KnifePlane, at x = 3, lies off the plane.
    EXPECT_NEAR(plane.GetDistanceToPoint({0, 9, 9}), 0.f, 1e-6f);
}

TEST_F(OptionalComponents, AKnifeEnteringASliceableCutsItOneFrameLater) {
    auto* target = MakeBox("Target", {1, 1, 1});
    target->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    // Two components work together here: this one is the sliceable that does the cutting, and
    // KnifeSliceableAsync below reacts to the knife.
    target->AddComponent<ObjectSlicerSample>()->SetDefaultSliceMaterial(m_material);
    target->AddComponent<KnifeSliceableAsync>();
    auto* blade = Engine::GameObject::Create("Blade");
    blade->transform()->SetPosition({0, 3, 0});
    // As a trigger the blade can pass into the box without being pushed back by it.
    blade->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    // Thin along x and 3 deep, the blade reaches past both ends of the box along z, the direction
    // given to the knife below.
    blade->GetComponent<Engine::BoxCollider>()->SetSize({0.05f, 0.2f, 3.f});
    auto* body = blade->AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    auto* knife = blade->AddComponent<GvKnife>();
    knife->_origin = {0, 0, 0};
    knife->_direction = {0, 0, 1};
    // Sweep down through the box.
    for (int i = 0; i < 40 && Named("Target_pos").empty(); ++i) {
        // From y = 3 in steps of 0.1, the blade's lower edge meets the box top at 0.5 after about
        // 24 frames, and 40 frames would reach y = -1. A step is half the blade's height, so the
        // blade cannot jump over the box.
        blade->transform()->SetPosition(blade->transform()->position() - glm::vec3(0, 0.1f, 0));
        m_world.Tick(1.f / 60.f);
    }
    ASSERT_EQ(Named("Target_pos").size(), 1u);
    // The original object lives on as the negative half under a new name; the positive half is the
    // new object.
    EXPECT_EQ(target->name(), "Target_neg");
    // Cut at the blade's x = 0: the negative half lies on +x or -x, the halves do not overlap.
    const float negX = target->GetComponent<Engine::MeshFilter>()->sharedMesh()->bounds().center.x;
    const float posX =
        Named("Target_pos")[0]->GetComponent<Engine::MeshFilter>()->sharedMesh()->bounds().center.x;
    // Opposite signs put the centres on opposite sides, for example -0.25 and 0.25. A mesh left
    // whole would have its centre at 0 and fail.
    EXPECT_LT(negX * posX, 0.f);
}

}  // namespace
}  // namespace OptionalComponentsTest

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "slicing/game/MeshSlicer.h"
#include "slicing/samples/SampleMouseSlicer.h"

namespace OptionalComponentsTest {
namespace {

// Adds a camera at the origin and a target straight ahead of it at z = 5, so a click in the middle
// of the screen meets the target.
class PointerTools : public OptionalComponents {
protected:
    void SetUp() override {
        OptionalComponents::SetUp();
        auto* camera = Engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>();
        m_camera = camera;
        m_target = MakeBox("Target", {1, 1, 1});
        m_target->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        m_target->transform()->SetPosition({0, 0, 5});
        m_target->AddComponent<ObjectSlicerSample>()->SetDefaultSliceMaterial(m_material);
        m_world.Tick(1.f / 60.f);
    }
    void ClickCentre() {
        // The point is half of 720 by 1280. Press and release are fed in separate frames, so that
        // a tool sees the one before the other.
        Engine::Input::FeedPointerDown({360, 640});
        m_world.Tick(1.f / 60.f);
        Engine::Input::FeedPointerUp({360, 640});
        m_world.Tick(1.f / 60.f);
    }
    Engine::GameObject* m_camera = nullptr;
    Engine::GameObject* m_target = nullptr;
};

TEST_F(PointerTools, TheMeshSlicerFindsTheClickedSliceableButCutsNothing) {
    auto* tool = m_camera->AddComponent<MeshSlicer>();
    ClickCentre();
    // Stops the test if no plane was recorded, since the next check reads the first one.
    ASSERT_EQ(tool->LastPlanes().size(), 1u);
    // Through the camera ray, upright on screen: ray direction x camera up.
    EXPECT_LT(glm::distance(tool->LastPlanes()[0].normal, glm::vec3(-1, 0, 0)), 1e-4f);
    // Cutting would have renamed the target, so the unchanged name shows that it is whole.
    EXPECT_EQ(m_target->name(), "Target");
}

TEST_F(PointerTools, TheMouseSlicerCutsTheClickedSliceableLevelAcrossTheScreen) {
    m_camera->AddComponent<Gorvane::ObjectSlicerSamples::SampleMouseSlicer>();
    ClickCentre();
    EXPECT_EQ(m_target->name(), "Target_neg");
    ASSERT_EQ(Named("Target_pos").size(), 1u);
    // The plane y = 0 (ray direction x camera right points down): the halves lie above and below.
    const float negY =
        m_target->GetComponent<Engine::MeshFilter>()->sharedMesh()->bounds().center.y;
    const float posY =
        Named("Target_pos")[0]->GetComponent<Engine::MeshFilter>()->sharedMesh()->bounds().center.y;
    // The bounds belong to the mesh itself, so the target's place at z = 5 plays no part. Testing
    // the product leaves open which half is the upper one, as that depends on the way the normal
    // points.
    EXPECT_LT(negY * posY, 0.f);
}

}  // namespace
}  // namespace OptionalComponentsTest
