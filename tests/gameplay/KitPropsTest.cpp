// The kit's props and helpers: the coal box and its fill, the overlap check of spawned objects,
// camera aspect fitting, the UI follower, the event forwarders and the self-destroyer.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationEvents.h"
#include "engine/input/Input.h"
#include "engine/math/Bounds.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "gameplay/Kit/CanvasPositioningExtensions.h"
#include "gameplay/Kit/Props/CameraAutoFit.h"
#include "gameplay/Kit/Props/CoalVolume.h"
#include "gameplay/Kit/Props/ColliderExtension.h"
#include "gameplay/Kit/Props/CollisionHelper.h"
#include "gameplay/Kit/Props/Forwarders.h"
#include "gameplay/Kit/Props/UIFollowWorldSpaceObject.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

// Runs the kit's scene props in a small world with a fixed screen size: the coal box, overlap
// checks, random points in shapes, camera fitting, a label that follows a target, and components
// that forward events or destroy their object. Each test sets its components up first and then
// ticks, since the props do their work during frames. Expected values are worked out from the
// sizes and times given in the test, or through the same conversion helper the component is
// compared with. The coal tests share one builder that needs its template piece to be created
// beforehand.
float CameraAutoFitAspect() {
    return TNGameplay::CameraAutoFit::TARGET_ASPECT;
}

// Compares exactly, without a tolerance, because a repeated layout has to come out identical.
// Piece i belongs to position i, so rotations are checked in step with positions. A failed size
// check leaves only this helper, and keeps the loop from reading past the shorter list.
void ExpectPositionsEqual(const CoalVolume* a, const CoalVolume* b, bool equal) {
    ASSERT_EQ(a->CoalPositions().size(), b->CoalPositions().size());
    bool same = true;
    for (std::size_t i = 0; i < a->CoalPositions().size(); ++i)
        same = same && a->CoalPositions()[i] == b->CoalPositions()[i] &&
               a->Coals()[i]->transform()->localRotation() ==
                   b->Coals()[i]->transform()->localRotation();
    EXPECT_EQ(same, equal) << (equal ? "the same carriage number gives the same layout"
                                     : "another carriage number gives another layout");
}

class KitPropsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        m_world = std::make_unique<World>();
        m_world->Tick(1.f / 60.f);
    }
    void TearDown() override {
        m_world.reset();
        // The screen size is static state, so without this it would carry over into later tests.
        Screen::Reset();
    }

    /// A coal box of size 2 x 1 x 2, pieces of 0.5, started with `carriage`.
    CoalVolume* Coals(int carriage, glm::vec3 size = {2, 1, 2}) {
        GameObject* box = GameObject::Create("Carriage");
        // Placed away from the origin so that positions local to the box cannot be mistaken for
        // world positions.
        box->transform()->SetPosition({10, 0, 0});
        auto* volume = box->AddComponent<BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize(size);
        auto* coals = box->AddComponent<CoalVolume>();
        coals->m_volume = volume;
        coals->m_coalTemplates = {m_piece, m_piece};
        // The volume, templates and number all have to be in place before the tick below, in which
        // the box fills itself.
        coals->SetCarriageNumber(carriage);
        m_world->Tick(1.f / 60.f);
        return coals;
    }

    TestSupport::LogCapture m_log;
    std::unique_ptr<World> m_world;
    // Null until a test creates the piece, which has to happen before Coals() copies the pointer
    // into the templates.
    GameObject* m_piece = nullptr;
};

TEST_F(KitPropsTest, CoalBoxFillsLayersOf16And12And9TheSameWayEveryTime) {
    m_piece = GameObject::Create("Coal");
    CoalVolume* first = Coals(7);
    ASSERT_EQ(first->CoalPositions().size(), 16u + 12u + 9u);
    ASSERT_EQ(first->Coals().size(), 37u);
    EXPECT_EQ(first->PreviousP(), 0.f);
    // Layer by height: 16 on the bottom, 12 half a piece up, 9 a piece up; all inside the box.
    std::vector<int> perLayer(3, 0);
    for (const glm::vec3& p : first->CoalPositions()) {
        // The bottom of the box is at local y = -0.5, so heights of -0.5, 0 and 0.5 give layers 0,
        // 1 and 2. Rounding absorbs small float errors that a plain cast would turn into the layer
        // below. The range is asserted before the number is used as an index.
        const int layer = static_cast<int>(std::lround((p.y + 0.5f) / 0.5f));
        ASSERT_GE(layer, 0);
        ASSERT_LT(layer, 3);
        ++perLayer[layer];
        EXPECT_TRUE(p.x >= -1.f && p.x <= 1.f && p.z >= -1.f && p.z <= 1.f);
    }
    EXPECT_EQ(perLayer, (std::vector<int>{16, 12, 9}));
    for (const auto& piece : first->Coals()) {
        ASSERT_NE(piece.Get(), nullptr);
        EXPECT_FALSE(piece->activeSelf()) << "pieces start hidden";
        EXPECT_EQ(piece->transform()->parent(), first->transform());
    }
    // The number decides the layout: a second box with 7 repeats it although the first still
    // exists and other boxes may have been filled in between.
    ExpectPositionsEqual(first, Coals(7), true);
    ExpectPositionsEqual(first, Coals(8), false);
    // No layers when the height holds none, none for a diameter of 0.
    EXPECT_TRUE(Coals(7, {2, 0.1f, 2})->CoalPositions().empty());
    // This box has already been filled once by the tick inside Coals(). Calling Start again with a
    // diameter of 0 must therefore drop the earlier pieces' positions as well as avoid dividing by
    // zero.
    CoalVolume* zero = Coals(7);
    zero->m_coalDiameter = 0.f;
    zero->Start();
    EXPECT_TRUE(zero->CoalPositions().empty());
}

TEST_F(KitPropsTest, ShowCoalsShowsAndHidesByFillFraction) {
    m_piece = GameObject::Create("Coal");
    // 4 x 0.5 x 1.25 with pieces of 0.5: one layer (int(0.5 / 0.5 x 1.5)) of 20.
    CoalVolume* coals = Coals(1, {4.f, 0.5f, 1.25f});
    // The lambda below reads 20 pieces by index, so the test stops here if the box holds another
    // number.
    ASSERT_EQ(coals->Coals().size(), 20u);
    auto shown = [coals] {
        std::vector<int> on;
        for (int i = 0; i < 20; ++i)
            if (coals->Coals()[i]->activeSelf()) on.push_back(i);
        return on;
    };
    // Each call changes only the pieces between the old and the new fraction, both bounds
    // included. Going from 0 to 0.5 shows 0 to 10 (0.5 x 20), eleven pieces; going down to 0.25
    // hides 5 to 10, which leaves 0 to 4. So what is shown at a fraction depends on the direction
    // it was reached from.
    coals->ShowCoals(0.5f);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    coals->ShowCoals(0.25f);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    coals->ShowCoals(1.f);
    EXPECT_EQ(shown().size(), 20u) << "the last bound equal to the count is left out, not read";
}

TEST_F(KitPropsTest, SpawnedObjectsOverlapThroughThePenetrationTest) {
    auto box = [](const std::string& name, glm::vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>();
        return o;
    };
    GameObject* target = box("Target", {0, 0, 0});
    GameObject* touching = box("Touching", {0.5f, 0, 0});
    GameObject* apart = box("Apart", {3, 0, 0});
    GameObject* bare = GameObject::Create("Bare");
    GameObject* meshy = GameObject::Create("Meshy");
    meshy->AddComponent<MeshCollider>();
    m_world->Tick(1.f / 60.f);
    using CollisionHelper = ::CollisionHelper;
    // The touching box stands last, so the search has to step over the null and go on after the
    // box that is too far apart to overlap.
    EXPECT_TRUE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(
        target, {target, nullptr, apart, touching}, 5.f));
    EXPECT_FALSE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(target, {apart}, 5.f));
    // The boxes are 0.5 apart, so a limit of 0.4 rules the pair out although they do overlap.
    EXPECT_FALSE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(target, {touching}, 0.4f))
        << "farther than the distance";
    EXPECT_TRUE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(bare, {target}, 5.f))
        << "a target without a collider counts as intersecting";
    // The rule is not symmetric: a missing collider on the target counts as a hit, but on one of
    // the others it counts as none. A mesh collider that is not convex is passed over too, with
    // one warning.
    EXPECT_FALSE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(target, {bare, meshy}, 5.f));
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "Meshy needs a convex mesh collider"), 1);
}

TEST_F(KitPropsTest, RandomPointsStayInsideTheirShapes) {
    Random::InitState(3);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({5, 0, 0});
    // The largest axis scale sets the sphere's world size, so the radius is 0.5 x 2 = 1. The limit
    // of 1.0001 leaves room for float rounding.
    ball->transform()->SetLocalScale({2, 1, 1});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    Bounds bounds;
    // The box is flat in z, so every point must have z = 2 exactly.
    bounds.SetMinMax({0, 1, 2}, {1, 3, 2});
    for (int i = 0; i < 200; ++i) {
        EXPECT_LE(glm::distance(ColliderExtension::RandomPointInSphere(*sphere), {5, 0, 0}),
                  1.0001f);
        const glm::vec3 p = ColliderExtension::RandomPointInBounds(bounds);
        EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 1 && p.y <= 3 && p.z == 2.f);
    }
}

TEST_F(KitPropsTest, CameraFitsTheLayoutAspect) {
    struct Case {
        int width, height;
        glm::vec4 rect;
    };
    // Screen aspect divided by the target aspect. Above 1 the screen is too wide, so the view is
    // narrowed to 1 / wide and centred in x; below 1 it is too tall, so the height shrinks to
    // `tall` and is centred in y. For 1080 x 2340 that is a height of 0.8227 starting at about
    // 0.0887.
    const float wide = 0.5625f / CameraAutoFitAspect();
    const float tall = (1080.f / 2340.f) / CameraAutoFitAspect();
    for (const Case& c : {Case{1080, 1920, {(1.f - 1.f / wide) / 2.f, 0.f, 1.f / wide, 1.f}},
                          Case{1080, 2340, {0.f, (1.f - tall) / 2.f, 1.f, tall}}}) {
        Screen::SetSize(c.width, c.height);
        GameObject* o = GameObject::Create("Camera");
        auto* camera = o->AddComponent<Camera>();
        o->AddComponent<TNGameplay::CameraAutoFit>();
        m_world->Tick(1.f / 60.f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(camera->rect()[i], c.rect[i], 1e-4f) << c.height;
    }
    // The rectangles above are computed from the same constant the component uses, so a changed
    // target aspect would still pass them. These fixed numbers catch it.
    EXPECT_NEAR(wide, 1.0027f, 1e-4f);
    EXPECT_NEAR(1.f / wide, 0.9973f, 1e-4f);
    EXPECT_NEAR(tall, 0.8227f, 1e-4f);
}

TEST_F(KitPropsTest, UIElementFollowsItsWorldTarget) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({1, 2, 0});
    GameObject* label = GameObject::Create("Label", canvas->transform());
    auto* follow = label->AddComponent<UIFollowWorldSpaceObject>();
    follow->SetCanvas(canvas);
    follow->SetTarget(target->transform());
    follow->m_offset = {5, -3};
    m_world->Tick(1.f / 60.f);
    // Recomputed on each call from the target's present position, with the offset of (5, -3) added
    // in canvas units.
    auto expected = [&] {
        glm::vec3 p = CanvasPositioningExtensions::WorldToCanvasPosition(
            canvas, target->transform()->position());
        return glm::vec3(p.x + 5, p.y - 3, 0);
    };
    EXPECT_EQ(label->transform()->localPosition(), expected());
    // Rules out a label that was merely moved by its offset with the target's position left out.
    EXPECT_NE(label->transform()->localPosition(), glm::vec3(5, -3, 0));
    target->transform()->SetPosition({-2, 0, 0});
    m_world->Tick(1.f / 60.f);
    EXPECT_EQ(label->transform()->localPosition(), expected());
    follow->m_follow = false;
    target->transform()->SetPosition({0, 0, 0});
    m_world->Tick(1.f / 60.f);
    // The target has moved but the label has not, so the freshly computed position must differ
    // from the label's.
    EXPECT_NE(label->transform()->localPosition(), expected()) << "stopped following";
}

TEST_F(KitPropsTest, ForwardersRaiseTheirCallsAndKillMePleaseGoesOnTime) {
    GameObject* receiver = GameObject::Create("Receiver");
    GameObject* propagator = GameObject::Create("Propagator");
    auto* events = propagator->AddComponent<EventPropagator>();
    PersistentCall hide;
    hide.target = receiver;
    hide.function = "SetActive";
    // The int argument stands for the bool that SetActive takes, so 0 switches the receiver off.
    hide.intArgument = 0;
    events->m_event = {hide};
    events->PropagateEvent();
    EXPECT_FALSE(receiver->activeSelf());

    // A trigger raises its calls when a body enters it.
    receiver->SetActive(true);
    GameObject* zone = GameObject::Create("Zone");
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* onTrigger = zone->AddComponent<TNGameplay::ExecuteOnTrigger>();
    onTrigger->m_events = {hide};
    m_world->Tick(0.02f);
    EXPECT_TRUE(receiver->activeSelf()) << "nothing entered yet";
    GameObject* visitor = GameObject::Create("Visitor");
    visitor->transform()->SetPosition({0, 0, 0});
    visitor->AddComponent<SphereCollider>();
    // Kinematic, so gravity does not pull the visitor away; it simply appears inside the zone.
    visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    m_world->Tick(0.02f);
    m_world->Tick(0.02f);
    EXPECT_FALSE(receiver->activeSelf());

    // Its time is set before it is created, as a scene sets it.
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->SetActive(false);
    doomed->AddComponent<TNGameplay::KillMePlease>()->m_killTime = 0.5f;
    doomed->SetActive(true);
    // The reference reads as null once the object is destroyed, which a raw pointer could not
    // show.
    Ref<GameObject> handle = doomed;
    // 20 frames of 0.02 s make 0.4 s and ten more make 0.6 s. The kill time of 0.5 s lies five
    // frames from either check, so a frame of delay at the start does not upset the test.
    for (int i = 0; i < 20; ++i) m_world->Tick(0.02f);
    EXPECT_NE(handle.Get(), nullptr) << "0.4 s: still there";
    for (int i = 0; i < 10; ++i) m_world->Tick(0.02f);
    EXPECT_EQ(handle.Get(), nullptr) << "0.6 s: gone";
}

}  // namespace
