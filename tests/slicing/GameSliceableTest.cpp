// The game's sliceable objects: the repeat filter, the rail release, the push, spin and ghost
// test one frame after a cut, and the mass split.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/Revovavo.h"
#include "engine/math/Spline.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SplineController.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"
#include "slicing/engine/LazyActionRunner.h"
#include "slicing/engine/MeshGenerator/Cube.h"
#include "slicing/game/GvFixMass.h"
#include "slicing/game/ObjectSlicerSample.h"
#include "slicing/game/OnRailSiceable.h"
#include "slicing/game/SliceIdProvider.h"
#include "support/ServiceDoubles.h"

namespace GameSliceableTest {
namespace {

using namespace Gorvane::ObjectSlicer;
using Gorvane::ObjectSlicer::EventHandlers::GvFixMass;
using Gorvane::ObjectSlicerSamples::ObjectSlicerSample;
using TNGameSettings::GameSettings;

constexpr float FRAME = 0.25f;  // exact in binary, so sums of frames compare exactly

// Gives the tests a world, a settings double and two materials of their own. MakeBox puts an
// object ready for cutting into the world, CutAtX cuts it and runs one frame, and SetRepel decides
// how the halves are pushed in that frame. Push, spin, mass and layer changes show up after a
// Tick, not directly after Slice.
class GameSliceable : public ::testing::Test {
protected:
    void SetUp() override {
        TNCore::Revovavo::Instance().InitialiseGameSettingsRevovavo(&m_settings);
        m_settings.settings = std::make_shared<GameSettings>();
        m_settings.settings->gameplaySettings = std::make_shared<GameSettings::GameplaySettings>();
    }

    // Goes through both shared pointers without a check, so it must not be called once a test has
    // reset m_settings.settings.
    GameSettings::GameplaySettings& Gameplay() { return *m_settings.settings->gameplaySettings; }
    // Replaces the whole group by a new object, so nothing carries over from an earlier call.
    // Until the first call the gameplay settings have no repel group, which is a case of its own
    // in the tests below.
    void SetRepel(float repelSpeed, float upSpeed, float angular) {
        auto repel = std::make_shared<GameSettings::RepelSettings>();
        repel->repelSpeed = repelSpeed;
        repel->upSpeed = upSpeed;
        repel->repelAngularSpeed = angular;
        Gameplay().repelSettings = repel;
    }

    // Returns the first live object of that name, or null. Tests look up the positive half this
    // way, as the original name plus "_pos", so two live boxes must not share a name. Objects
    // already destroyed are skipped, which lets the rows of one test reuse a name.
    Engine::GameObject* Find(const std::string& name) {
        for (auto* go : m_world.AllObjects())
            if (go->name() == name && !go->IsDestroyed()) return go;
        return nullptr;
    }

    /// A box of `size` centred on `at`, with a gravity-free body, ready to be cut at once.
    /// `before` runs while the object is still asleep, before the sliceable is added.
    Engine::GameObject* MakeBox(const std::string& name, const glm::vec3& size,
                                const glm::vec3& at = glm::vec3(0.f), float mass = 1.f,
                                const std::function<void(Engine::GameObject*)>& before = {}) {
        auto* go = Engine::GameObject::Create(name);
        // The object stays inactive until its parts are in place. What `before` adds, such as a
        // LazyActionRunner or a rail with its spline, is therefore already there when the
        // sliceable starts.
        go->SetActive(false);
        go->transform()->SetPosition(at);
        go->AddComponent<Engine::MeshFilter>()->SetSharedMesh(
            MeshGenerator::Cube::Create(size, {0, 0, 0}));
        go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(m_material);
        go->AddComponent<Engine::BoxCollider>()->SetSize(size);
        auto* body = go->AddComponent<Engine::Rigidbody>();
        // Without gravity a body moves only by what the test or the slicer gives it, so velocities
        // can be compared with zero or with the bare push after a tick.
        body->SetUseGravity(false);
        body->SetMass(mass);
        if (before) before(go);
        go->AddComponent<ObjectSlicerSample>()->SetDefaultSliceMaterial(m_cap);
        go->SetActive(true);
        return go;
    }

    // The two halves of a cut. Both pointers stay null when the request is refused or the plane
    // misses. The negative half is the original object, the positive one a clone.
    struct Cut {
        Engine::GameObject* neg = nullptr;
        Engine::GameObject* pos = nullptr;
    };
    /// Cuts `go` by the plane x = `x` and runs the frame in which the halves are pushed.
    Cut CutAtX(Engine::GameObject* go, float x) {
        Cut cut;
        // The plane holds the points where normal · p + distance = 0, hence the minus sign: x =
        // 0.1 is passed as distance -0.1. A new id for each call keeps the repeat filter from
        // refusing the cut. The callback writes to a local variable by reference, so it must have
        // run before this method returns; use this helper only with objects that cut
        // synchronously.
        go->GetComponent<ObjectSlicerSample>()->Slice(GvPlane(glm::vec3(1, 0, 0), -x),
                                                      SliceIdProvider::GetNewSliceId(),
                                                      [&](const GvSliceTryResult* r) {
                                                          if (r && r->sliced) {
                                                              cut.neg = r->outObjectNeg.Get();
                                                              cut.pos = r->outObjectPos.Get();
                                                          }
                                                      });
        m_world.Tick(1.f / 60.f);
        return cut;
    }

    // Members are destroyed in reverse order, so the world outlives the settings double and the
    // fixture's own material pointers. The journal has to stay above the double, which is
    // constructed with its address.
    Engine::World m_world;
    TestSupport::CallJournal m_calls;
    TestSupport::GameSettingsManagerDouble m_settings{&m_calls};
    std::shared_ptr<Engine::Material> m_material = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> m_cap = std::make_shared<Engine::Material>();
};

// --- Repeat filter ----------------------------------------------------------------------------

struct Request {
    float afterSeconds;  ///< game time that passes before this request
    std::int32_t id;
    bool accepted;
};
// One sequence of requests to a single fresh object. The name also serves as the object's name and
// as the trace label.
struct RefusalCase {
    const char* name;
    std::vector<Request> requests;
};

// The table fixes these rules: a non-zero id is refused only if it equals the last accepted one,
// and id 0 is refused until one second has passed since the last accepted request, whatever id
// that had. A refusal does not restart the delay: with id 0 accepted at 0 s and refused at 0.75 s,
// the request at 1 s is accepted.
TEST_F(GameSliceable, RequestsAreFilteredByIdAndByTheDelayBetweenIdZeroRequests) {
    const std::vector<RefusalCase> cases = {
        {"the first id-0 request is accepted at any time", {{0.f, 0, true}}},
        {"id 0 twice within the delay", {{0.f, 0, true}, {0.5f, 0, false}}},
        {"id 0 again exactly one delay later", {{0.f, 0, true}, {1.f, 0, true}}},
        {"id 0 refused, then accepted once the delay has passed",
         {{0.f, 0, true}, {0.75f, 0, false}, {0.25f, 0, true}}},
        {"the same id twice", {{0.f, 7, true}, {5.f, 7, false}}},
        {"two ids at the same moment", {{0.f, 7, true}, {0.f, 8, true}}},
        {"an id may come back after another one", {{0.f, 7, true}, {0.f, 8, true}, {0.f, 7, true}}},
        {"id 0 right after an accepted id", {{0.f, 7, true}, {0.f, 0, false}}},
        {"an id right after id 0", {{0.f, 0, true}, {0.f, 3, true}}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each case starts with an empty request memory, while the world's time runs
        // on from the case before.
        auto* go = MakeBox(c.name, {1, 1, 1}, {0, 0, 50});
        auto* s = go->GetComponent<ObjectSlicerSample>();
        for (const Request& r : c.requests) {
            // Delays in the table are multiples of FRAME, so 0.75 s is three ticks and 1 s is
            // four, which lands exactly on the end of the delay. With 0 no tick runs, and two
            // requests share the same moment.
            for (float t = 0.f; t < r.afterSeconds; t += FRAME) m_world.Tick(FRAME);
            // Starts as false for each request and is read right after Slice, so an accepted
            // request has to answer within the call. A refused one does not call back at all.
            bool called = false;
            // The plane misses the box: an accepted request answers with an unsliced result.
            s->Slice(GvPlane(glm::vec3(1, 0, 0), -10.f), r.id,
                     [&](const GvSliceTryResult* res) { called = res && !res->sliced; });
            EXPECT_EQ(called, r.accepted) << "id " << r.id << " at " << Engine::Time::Elapsed();
        }
        // Removed at once, because the next case puts its box in the same place.
        Engine::Object::DestroyImmediate(go);
    }
}

// The plane x = 0 runs through the middle of the box, so only the refusal can explain a missing
// callback. The remembered id stays 0 although the request carried 1.
TEST_F(GameSliceable, AnObjectThatStartsWithALazyRunnerRefusesEveryRequest) {
    auto* go = MakeBox("R", {1, 1, 1}, {}, 1.f,
                       [](Engine::GameObject* g) { g->AddComponent<LazyActionRunner>(); });
    auto* s = go->GetComponent<ObjectSlicerSample>();
    int calls = 0;
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), 1, [&](const GvSliceTryResult*) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(go->name(), "R");
    EXPECT_EQ(s->lastSliceId(), 0) << "a refused request is not remembered";
}

// Counting from one keeps the ids handed out clear of 0, the id that is filtered by time instead
// of by equality.
TEST_F(GameSliceable, SliceIdsCountUpFromOne) {
    EXPECT_EQ(SliceIdProvider::GetNewSliceId(), 1);
    EXPECT_EQ(SliceIdProvider::GetNewSliceId(), 2);
    EXPECT_EQ(SliceIdProvider::GetNewSliceId(), 3);
}

// MakeBox does not add a GvFixMass, so the one found here comes with the sliceable. Exactly one is
// expected on each half as well: cloning an object that already has the component must not lead to
// a second.
TEST_F(GameSliceable, TheGameSliceableBringsItsMassFixAndEveryHalfCarriesBoth) {
    auto* go = MakeBox("M", {1, 1, 1});
    ASSERT_EQ(go->GetComponents<GvFixMass>().size(), 1u);
    const Cut cut = CutAtX(go, 0.1f);
    ASSERT_NE(cut.pos, nullptr);
    for (auto* half : {cut.neg, cut.pos}) {
        EXPECT_EQ(half->GetComponents<GvFixMass>().size(), 1u) << half->name();
        EXPECT_NE(half->GetComponent<ObjectSlicerSample>(), nullptr) << half->name();
    }
}

TEST_F(GameSliceable, BothHalvesRememberTheRequestThatMadeThem) {
    // The clone is cut again only when the original would have accepted the same request: the
    // same id (one knife swing, one shot) or an id-0 request within the delay is refused by both.
    struct Row {
        const char* name;
        std::int32_t firstId, secondId;
        bool accepted;
    };
    for (const Row& row : {Row{"the same id again", 7, 7, false}, Row{"another id", 7, 8, true},
                           Row{"id 0 again within the delay", 0, 0, false}}) {
        SCOPED_TRACE(row.name);
        auto* go = MakeBox(row.name, {1, 1, 1}, {0, 0, 20});
        // Cuts at x = 0.1, which leaves halves from -0.5 to 0.1 and from 0.1 to 0.5. Their centres
        // lie near -0.2 and 0.3, where the second request is aimed.
        go->GetComponent<ObjectSlicerSample>()->Slice(GvPlane(glm::vec3(1, 0, 0), -0.1f),
                                                      row.firstId, nullptr);
        // A sixtieth of a second is far shorter than the delay, so the second id-0 request still
        // falls within it.
        m_world.Tick(1.f / 60.f);
        // The row's name is part of the clone's name. Halves of earlier rows stay in the world, so
        // the rows need different names for Find to return the right clone.
        for (Engine::GameObject* half : {go, Find(std::string(row.name) + "_pos")}) {
            ASSERT_NE(half, nullptr);
            auto* s = half->GetComponent<ObjectSlicerSample>();
            ASSERT_NE(s, nullptr);
            // Copied before the second request, so a failure message shows the name the half had
            // before that cut.
            const std::string name = half->name();
            // Through the middle of this half, so an accepted request cuts it.
            const float x = s->GetComponent<Engine::Renderer>()->bounds().center.x;
            bool sliced = false;
            s->Slice(GvPlane(glm::vec3(1, 0, 0), -x), row.secondId,
                     [&](const GvSliceTryResult* r) { sliced = r && r->sliced; });
            EXPECT_EQ(sliced, row.accepted) << name;
        }
    }
}

// --- Rail ---------------------------------------------------------------------------------------

class GameSliceableOnRail : public GameSliceable {
protected:
    // The two end points differ in depth, 1 and 2, on top of the depth of `at`. A rail that was
    // not flattened would therefore be noticed at its control points. Linear interpolation makes
    // the path a straight line.
    Engine::Spline* MakeRail(const glm::vec3& at) {
        auto* rail = Engine::GameObject::Create("Rail");
        rail->transform()->SetPosition(at);
        auto* spline = rail->AddComponent<Engine::Spline>();
        spline->SetInterpolation(Engine::SplineInterpolation::LINEAR);
        spline->SetLocalPoints({{-4, 0, 1}, {4, 0, 2}});
        return spline;
    }
};

TEST_F(GameSliceableOnRail, ARidingObjectIsKinematicTaggedAndFlattenedOntoTheRailPlane) {
    // With the rail at depth 3 its ends start at world depths 4 and 5. After the rider has
    // started, the transform and both points are expected at exactly 0.
    Engine::Spline* spline = MakeRail({0, 1, 3});
    OnRailSiceable* rail = nullptr;
    // Spline and speed are set while the object is asleep, so they are known when the rail
    // component starts.
    auto* go = MakeBox("Rider", {1, 1, 1}, {0, 0, -2}, 1.f, [&](Engine::GameObject* g) {
        rail = g->AddComponent<OnRailSiceable>();
        rail->m_spline = spline;
        rail->m_speed = 2.f;
    });
    EXPECT_EQ(spline->transform()->position().z, 0.f);
    EXPECT_EQ(spline->GetControlPoint(0).GetPosition().z, 0.f);
    EXPECT_EQ(spline->GetControlPoint(1).GetPosition().z, 0.f);
    EXPECT_TRUE(go->GetComponent<Engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(go->tag(), "OnRails");
    ASSERT_NE(rail->splineController(), nullptr);
    EXPECT_EQ(rail->splineController()->clamping(), Engine::SplineClamping::PING_PONG);
    const float x0 = go->transform()->position().x;
    // Four frames of 0.25 s make one second, so speed 2 gives 2 units along x on the flattened
    // rail. On the original slope, 8 units across and 1 deep, the same distance would give only
    // about 1.985 in x, outside the tolerance.
    for (int i = 0; i < 4; ++i) m_world.Tick(FRAME);
    EXPECT_NEAR(go->transform()->position().x - x0, 2.f, 1e-3f) << "2 units a second";
    EXPECT_EQ(go->transform()->position().z, -2.f) << "the depth it started at";
}

// The release from the rail must not depend on the answer of the repeat filter. The callback stays
// silent and the name is unchanged, yet the rail component, its controller, the kinematic flag and
// the tag are all reset.
TEST_F(GameSliceableOnRail, ARefusedRequestStillTakesTheObjectOffItsRail) {
    Engine::Spline* spline = MakeRail({0, 0, 0});
    OnRailSiceable* rail = nullptr;
    auto* go = MakeBox("Rider", {1, 1, 1}, {}, 1.f, [&](Engine::GameObject* g) {
        g->AddComponent<LazyActionRunner>();  // makes every request refused
        rail = g->AddComponent<OnRailSiceable>();
        rail->m_spline = spline;
    });
    auto* s = go->GetComponent<ObjectSlicerSample>();
    // These asserts record the riding state first. Without them the checks after Slice could pass
    // on an object that was never on the rail.
    ASSERT_EQ(s->onRailSiceable(), rail);
    ASSERT_TRUE(go->GetComponent<Engine::Rigidbody>()->isKinematic());
    ASSERT_EQ(go->tag(), "OnRails");
    int calls = 0;
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), 5, [&](const GvSliceTryResult*) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(go->name(), "Rider");
    EXPECT_FALSE(rail->enabled());
    EXPECT_FALSE(rail->splineController()->enabled());
    EXPECT_FALSE(go->GetComponent<Engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(go->tag(), "Untagged");
}

// The rail component sits on the carrier, not on the object that is cut. On release the child
// moves up to Level, the carrier's parent, and its local pose has to change so that its world pose
// does not.
TEST_F(GameSliceableOnRail, ARailParentedObjectMovesUnderTheRailsParentKeepingItsWorldPose) {
    Engine::Spline* spline = MakeRail({0, 0, 0});
    auto* level = Engine::GameObject::Create("Level");
    auto* carrier = Engine::GameObject::Create("Carrier");
    carrier->transform()->SetParent(level->transform(), false);
    // Scale and rotation make a mere change of parent visible: the child's offset (0.5, 0.25) is
    // doubled to (1, 0.5) and turned by 30 degrees to about (0.62, 0.93) from the carrier. Keeping
    // local values under Level would lose all of that.
    carrier->transform()->SetLocalScale({2, 2, 2});
    carrier->transform()->SetLocalEulerAngles({0, 0, 30});
    // The carrier sleeps while the child and the rail are added, and wakes once the spline is
    // assigned.
    carrier->SetActive(false);
    auto* go = MakeBox("Child", {1, 1, 1}, {}, 1.f, [&](Engine::GameObject* g) {
        g->transform()->SetParent(carrier->transform(), false);
        g->transform()->SetLocalPosition({0.5f, 0.25f, 0});
    });
    auto* rail = carrier->AddComponent<OnRailSiceable>();
    rail->m_spline = spline;
    carrier->SetActive(true);
    // One frame of riding comes before the pose is read, so the pose to be kept is that of an
    // object already under way.
    m_world.Tick(FRAME);
    auto* s = go->GetComponent<ObjectSlicerSample>();
    ASSERT_EQ(s->onRailSiceable(), rail);
    EXPECT_TRUE(go->GetComponent<Engine::Rigidbody>()->isKinematic()) << "the child's body rides";
    const glm::vec3 position = go->transform()->position();
    const glm::quat rotation = go->transform()->rotation();
    const glm::vec3 scale = go->transform()->lossyScale();
    // The plane x = 100 misses the box, so nothing is cut and every change seen below comes from
    // the release.
    s->Slice(GvPlane(glm::vec3(1, 0, 0), -100.f), 9, nullptr);
    EXPECT_EQ(go->transform()->parent(), level->transform());
    EXPECT_LT(glm::length(go->transform()->position() - position), 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(std::abs(glm::dot(go->transform()->rotation(), rotation)), 1.f - 1e-5f);
    EXPECT_LT(glm::length(go->transform()->lossyScale() - scale), 1e-5f);
    EXPECT_FALSE(go->GetComponent<Engine::Rigidbody>()->isKinematic());
}

// --- Push, spin, ghosts -----------------------------------------------------------------------

TEST_F(GameSliceable, ThePushActsAlongTheLineBetweenTheHalvesOneFrameAfterTheCut) {
    struct Row {
        float repelSpeed, upSpeed;
    };
    for (const Row row : {Row{2.f, 0.f}, Row{-2.f, 0.f}, Row{0.f, 3.f}, Row{-2.f, 1.f}}) {
        SCOPED_TRACE(testing::Message() << "repel " << row.repelSpeed << " up " << row.upSpeed);
        SetRepel(row.repelSpeed, row.upSpeed, 0.f);
        auto* go = MakeBox("P", {1, 1, 1}, {0, 0, 20});
        // Slice is called directly instead of through CutAtX, because the velocity has to be read
        // before the frame that applies the push. Id 0 is accepted since this is the first request
        // to a new box.
        go->GetComponent<ObjectSlicerSample>()->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), 0, nullptr);
        auto* neg = go;
        auto* pos = Find("P_pos");
        ASSERT_NE(pos, nullptr);
        auto* bodyN = neg->GetComponent<Engine::Rigidbody>();
        auto* bodyP = pos->GetComponent<Engine::Rigidbody>();
        EXPECT_EQ(bodyN->velocity(), glm::vec3(0.f)) << "nothing happens in the frame of the cut";
        m_world.Tick(1.f / 60.f);
        // The negative half lies on -x: a positive repel speed moves it towards +x.
        const glm::vec3 expectedN(row.repelSpeed, row.upSpeed, 0.f);
        // The sideways part is opposite for the two halves and the upward part is the same. For
        // repel -2 and up 1 the negative half gets (-2, 1, 0) and the positive one (2, 1, 0), so
        // they part while rising.
        const glm::vec3 expectedP(-row.repelSpeed, row.upSpeed, 0.f);
        EXPECT_LT(glm::length(bodyN->velocity() - expectedN), 1e-3f)
            << bodyN->velocity().x << " " << bodyN->velocity().y << " " << bodyN->velocity().z;
        EXPECT_LT(glm::length(bodyP->velocity() - expectedP), 1e-3f)
            << bodyP->velocity().x << " " << bodyP->velocity().y << " " << bodyP->velocity().z;
        // Both halves go at once, so that in the next row Find meets only the new "P_pos" and no
        // old body stands in the way.
        Engine::Object::DestroyImmediate(neg);
        Engine::Object::DestroyImmediate(pos);
    }
}

TEST_F(GameSliceable, TheHalvesSpinInOppositeDirectionsAboutTheDepthAxis) {
    // Push and lift are zero, so the turning is seen without them.
    SetRepel(0.f, 0.f, 5.f);
    const Cut cut = CutAtX(MakeBox("S", {1, 1, 1}), 0.f);
    ASSERT_NE(cut.pos, nullptr);
    const glm::vec3 wN = cut.neg->GetComponent<Engine::Rigidbody>()->angularVelocity();
    const glm::vec3 wP = cut.pos->GetComponent<Engine::Rigidbody>()->angularVelocity();
    EXPECT_GT(wN.z, 0.f);
    EXPECT_LT(wP.z, 0.f);
    // Only the contact between the two halves turns them about other axes, and little.
    EXPECT_LT(std::abs(wN.x) + std::abs(wN.y), 0.05f * wN.z);
    // The z component is negative here, so the factor is negative too and the bound stays
    // positive.
    EXPECT_LT(std::abs(wP.x) + std::abs(wP.y), -0.05f * wP.z);
}

TEST_F(GameSliceable, AMissingRepelGroupFreesTheHalvesWithoutPushOrSpin) {
    // No repel group in the document, and then no settings document at all.
    for (bool document : {true, false}) {
        SCOPED_TRACE(document ? "no repel group" : "no settings document");
        // The rest of this pass works without a settings document, so it must not use Gameplay()
        // or SetRepel().
        if (!document) m_settings.settings.reset();
        auto* go = MakeBox("Z", {1, 1, 1}, {0, 0, document ? 30.f : 40.f});
        // Starting kinematic shows that the halves are set free even when there is no group to
        // take a push from.
        go->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        go->GetComponent<ObjectSlicerSample>()->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), 0, nullptr);
        auto* pos = Find("Z_pos");
        ASSERT_NE(pos, nullptr);
        m_world.Tick(1.f / 60.f);
        for (auto* half : {go, pos}) {
            auto* body = half->GetComponent<Engine::Rigidbody>();
            EXPECT_FALSE(body->isKinematic()) << half->name();
            EXPECT_EQ(body->velocity(), glm::vec3(0.f)) << half->name();
            EXPECT_EQ(body->angularVelocity(), glm::vec3(0.f)) << half->name();
            EXPECT_EQ(half->layer(), 0) << half->name();
        }
        Engine::Object::DestroyImmediate(go);
        Engine::Object::DestroyImmediate(pos);
    }
}

TEST_F(GameSliceable, HalvesSmallerThanTheThresholdBecomeGhostsThatStopAndArePushed) {
    struct Row {
        float threshold;
        bool ghost;
    };
    // Each half's bounds measure 0.3 x 0.3 x 0.3: a squared size length of 0.27.
    for (const Row row : {Row{0.3f, true}, Row{0.2f, false}, Row{0.f, false}}) {
        SCOPED_TRACE(testing::Message() << "threshold " << row.threshold);
        Gameplay().ignoreCollisionsSizeThreshold = row.threshold;
        SetRepel(-1.f, 0.f, 0.f);
        auto* go = MakeBox("G", {0.6f, 0.3f, 0.3f}, {0, 0, 60});
        // This speed runs along z, across the push, so the two can be told apart afterwards.
        go->GetComponent<Engine::Rigidbody>()->SetVelocity({0, 0, 7});
        go->GetComponent<ObjectSlicerSample>()->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), 0, nullptr);
        auto* pos = Find("G_pos");
        ASSERT_NE(pos, nullptr);
        m_world.Tick(1.f / 60.f);
        const int ghostLayer = Engine::LayerMask::NameToLayer("GhostSiceable");
        if (row.ghost) {
            // A negative number would mean that the layer name is unknown, and the layer checks
            // below would have nothing to compare with.
            ASSERT_GE(ghostLayer, 0);
        }
        for (auto* half : {go, pos})
            EXPECT_EQ(half->layer(), row.ghost ? ghostLayer : 0) << half->name();
        // A ghost is stopped before the push, so the push is all it moves with; a half that
        // stays solid keeps the speed it had.
        const glm::vec3 vN = go->GetComponent<Engine::Rigidbody>()->velocity();
        const glm::vec3 vP = pos->GetComponent<Engine::Rigidbody>()->velocity();
        if (row.ghost) {
            EXPECT_LT(glm::length(vN - glm::vec3(-1, 0, 0)), 1e-3f);
            EXPECT_LT(glm::length(vP - glm::vec3(1, 0, 0)), 1e-3f);
        } else {
            // A loose bound is enough: it only has to tell a half that kept its speed of 7 from
            // one that was stopped.
            EXPECT_GT(vN.z, 5.f);
        }
        if (row.ghost) {
            EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(ghostLayer, 0))
                << "ghosts pass through the sliceables' layer";
        }
        Engine::Object::DestroyImmediate(go);
        Engine::Object::DestroyImmediate(pos);
    }
}

// --- Mass -------------------------------------------------------------------------------------

TEST_F(GameSliceable, TheMassIsSplitByTheHalvesBoundsVolumes) {
    // A 4 x 1 x 1 box cut at x = -1: volumes 1 and 3.
    auto* go = MakeBox("V", {4, 1, 1}, {0, 0, 0}, 8.f);
    // Distance 1 puts the plane at x = -1, and the box reaches from -2 to 2. The shares are 1/4
    // and 3/4 of the mass 8, so 2 and 6 are expected after the next frame. Until then each half
    // carries the full 8.
    go->GetComponent<ObjectSlicerSample>()->Slice(GvPlane(glm::vec3(1, 0, 0), 1.f), 0, nullptr);
    Cut cut{go, Find("V_pos")};
    ASSERT_NE(cut.pos, nullptr);
    EXPECT_EQ(cut.neg->GetComponent<Engine::Rigidbody>()->mass(), 8.f)
        << "not yet: one frame later";
    EXPECT_EQ(cut.pos->GetComponent<Engine::Rigidbody>()->mass(), 8.f);
    m_world.Tick(1.f / 60.f);
    auto* bodyN = cut.neg->GetComponent<Engine::Rigidbody>();
    auto* bodyP = cut.pos->GetComponent<Engine::Rigidbody>();
    EXPECT_NEAR(bodyN->mass(), 2.f, 1e-4f);
    EXPECT_NEAR(bodyP->mass(), 6.f, 1e-4f);
    // The centre of mass sits inside each half.
    EXPECT_LT(bodyN->centerOfMass().x, -1.f);
    // The box stands unscaled at the origin, so these local values can be compared directly with
    // the cut at world x = -1.
    EXPECT_GT(bodyP->centerOfMass().x, -1.f);
    EXPECT_NEAR(bodyN->centerOfMass().y, 0.f, 1e-4f);
}

// The share is the negative volume over the sum of both, as in 1 / (1 + 3) = 0.25. Two empty
// halves or a volume that is not finite would give NaN, and an even split of 0.5 is expected
// instead. Since NaN equals nothing, EXPECT_EQ would also fail on it.
TEST_F(GameSliceable, TheMassShareIsNeverNaN) {
    struct Row {
        float vN, vP, share;
    };
    for (const Row row : {Row{1, 3, 0.25f}, Row{0, 0, 0.5f}, Row{0, 2, 0.f}, Row{2, 0, 1.f},
                          Row{INFINITY, 1, 0.5f}, Row{NAN, 1, 0.5f}}) {
        EXPECT_EQ(GvFixMass::NegativeShare(row.vN, row.vP), row.share) << row.vN << " " << row.vP;
    }
}

TEST_F(GameSliceable, TheCentreOfMassFollowsTheHalfsScale) {
    auto* go = MakeBox("W", {1, 1, 1});
    go->transform()->SetLocalScale({2, 1, 1});
    const Cut cut = CutAtX(go, 0.5f);  // world x = 0.5 is local x = 0.25
    ASSERT_NE(cut.pos, nullptr);
    // The mean counts vertices, not volume: positions that occur several times weigh more, so the
    // result need not be the geometric middle of the half.
    const float localMeanN = [&] {
        const auto& v = cut.neg->GetComponent<Engine::MeshFilter>()->sharedMesh()->vertices();
        double sum = 0;
        for (const auto& p : v) sum += p.x;
        return float(sum / double(v.size()));
    }();
    // The body's centre of mass does not take on the object's scale by itself, so the mean in mesh
    // units is expected multiplied by the x scale of 2.
    EXPECT_NEAR(cut.neg->GetComponent<Engine::Rigidbody>()->centerOfMass().x, localMeanN * 2.f,
                1e-4f);
}

// --- Lifetime ---------------------------------------------------------------------------------

TEST_F(GameSliceable, DestroyingTheObjectWhileItsWorkerCutsItNeverCallsBackOrPushes) {
    // A push is configured, so one that ran in spite of the destruction would have real work to
    // do.
    SetRepel(2.f, 1.f, 1.f);
    auto* go = MakeBox("D", {1, 1, 1});
    // A bystander that is not cut; it has to come through the frames below untouched.
    auto* keep = MakeBox("K", {1, 1, 1}, {5, 0, 0});
    auto* s = go->GetComponent<ObjectSlicerSample>();
    s->SetAsynchronously(true);
    int calls = 0;
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), 11, [&](const GvSliceTryResult*) { ++calls; });
    // At once: a deferred destroy leaves the component alive for this frame's apply step.
    Engine::Object::DestroyImmediate(go);
    // Thirty frames give a result that arrives late from the worker the chance to be applied. None
    // may reach the callback or create the positive half.
    for (int frame = 0; frame < 30; ++frame) m_world.Tick(1.f / 60.f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Find("D_pos"), nullptr);
    EXPECT_EQ(keep->name(), "K");
}

}  // namespace
}  // namespace GameSliceableTest
