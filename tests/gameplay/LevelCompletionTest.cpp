// Level completion: the initial count of the occupied check volumes, the success count, the
// completion test on the win and out-of-shots paths, the volumes' occupancy rules and the
// cleared percentage.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/Levels/LevelManager.h"
#include "gameplay/Levels/SphereChecker.h"

using GameplayTest::LevelDocument;
using GameplayTest::OrderDocument;

namespace {

// Plays small scenes with a chosen completion target, removes or moves the pieces inside their
// check volumes and watches the count of occupied volumes. Play feeds a hand-built server answer
// to the level manager, reloads the scenario and waits until the level has taken its initial
// count, from which the success count follows. Tests then change the scene, step so that the
// volumes notice, and call ResolveLevel themselves. The three event counters filled by the
// handlers from SetUp show whether a resolve reported progress, a win or neither.
class LevelCompletionTest : public GameplayTest::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The number tells this fixture's three handler keys apart, since all of them share the
        // same owner.
        GameplayEvents::LevelComplete.Add(Engine::HandlerKey(this, 1),
                                          [this] { ++m_completeEvents; });
        GameplayEvents::UpdateProgressBarEvent.Add(Engine::HandlerKey(this, 2),
                                                   [this] { ++m_progressEvents; });
        GameplayEvents::SphereTriggeredEvent.Add(Engine::HandlerKey(this, 3),
                                                 [this] { ++m_sphereEvents; });
    }
    /// The main scene with level 0 playing `scene` at `target`.
    void Play(const std::string& scene, float target) {
        LoadNow("Main");
        Step();
        auto* levels = Engine::FindObjectOfType<LevelManager>();
        levels->GetDataForLevel(0);
        TNServer::ResponseObjectHandler answer;
        // The level's client_id is the name of the scene to load, which is how a test picks its
        // scene. std::to_string writes the target with six decimals, so 0.9 becomes 0.900000.
        answer.AddHit(LevelDocument(
            "a", "{\"client_id\": \"" + scene + "\", \"shot_count\": 1, " +
                     "\"min_completion_percentage\": " + std::to_string(target) + "}"));
        answer.AddHelperObject(OrderDocument({"a"}));
        // Passes the answer straight to the success handler, so no request is involved. It has to
        // arrive before CleanScenario, which loads the level it describes.
        levels->GetLevelData()->GetLevelsSuccess(answer);
        GameManager::Instance()->CleanScenario(0);
        Step(3);  // unloaded, loaded, counted
        // A failed ASSERT in a helper returns only from the helper, so the calling test carries on
        // after it.
        ASSERT_EQ(CountScenes(scene), 1);
        ASSERT_NE(GetLevel(), nullptr);
        ASSERT_EQ(GetLevel()->gameObject()->scene()->name(), scene);
        GameManager::Instance()->StartGame();
    }
    // Looked up on every call, because CleanScenario replaces the level and a kept pointer would
    // refer to the old one.
    Level* GetLevel() { return GameManager::Instance()->CurrentLevel(); }
    Engine::GameObject* Child(const std::string& name) {
        Engine::Transform* t = GetLevel()->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }

    int m_completeEvents = 0;
    int m_progressEvents = 0;
    int m_sphereEvents = 0;
};

// The result is initial - floor(initial * target): 7 * 0.85 = 5.95 leaves 7 - 5 = 2. The product
// has to be rounded to float, because 0.9f lies slightly below 0.9 and 10 * 0.9f in double would
// floor to 8 and give 2 instead of 1. NaN and infinity clear nothing, so the whole count stays.
TEST_F(LevelCompletionTest, TheSuccessCountLeavesTheWholePartOfTheTargetToClear) {
    struct Case {
        int initial;
        float target;
        int success;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{10, 0.9f, 1}, {20, 0.9f, 2}, {7, 0.9f, 1},   {1, 0.9f, 1},
                          {3, 0.85f, 1}, {7, 0.85f, 2}, {10, 0.85f, 2}, {5, 1.0f, 0},
                          {0, 0.9f, 0},  {4, nan, 4},   {4, inf, 4},    {4, 0.f, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(Level::SuccessCountFor(c.initial, c.target), c.success)
            << c.initial << " volumes, target " << c.target;
}

TEST_F(LevelCompletionTest, TheInitialCountTakesTheVolumesOccupiedOneFrameAfterTheLevelWasCreated) {
    Play("B01", 0.9f);
    EXPECT_EQ(GetLevel()->StartSpheresHit(), 2);
    EXPECT_EQ(GetLevel()->LevelSuccessCount(), 1);
    EXPECT_EQ(GetLevel()->CurrentHitSpheres(), 2);
    // Resting boxes keep their volumes registered.
    Step(90);
    EXPECT_EQ(GetLevel()->CurrentHitSpheres(), 2);
    // One event per volume, although the boxes stayed inside for 90 more frames.
    EXPECT_EQ(m_sphereEvents, 2);
}

TEST_F(LevelCompletionTest, BeforeTheInitialCountAResolveOnlyRaisesTheProgressEvent) {
    LoadNow("Main");
    Step();
    Level* level = GetLevel();
    ASSERT_NE(level, nullptr);
    // -1 marks a level that has not counted yet. It cannot be confused with 0, which is a real
    // success count and means that everything must be cleared.
    EXPECT_EQ(level->LevelSuccessCount(), -1);
    level->ResolveLevel();
    EXPECT_EQ(m_progressEvents, 1);
    EXPECT_EQ(m_completeEvents, 0);
    EXPECT_FALSE(level->IsLevelComplete());
}

TEST_F(LevelCompletionTest, ClearingDownToTheSuccessCountWinsOnceAndFreezesTheCount) {
    Play("B04", 0.5f);  // three volumes: success count 3 - 1 = 2
    ASSERT_EQ(GetLevel()->StartSpheresHit(), 3);
    ASSERT_EQ(GetLevel()->LevelSuccessCount(), 2);
    // Three occupied volumes are still more than the allowed two, so this resolve raises only the
    // progress event.
    GetLevel()->ResolveLevel();
    EXPECT_EQ(m_completeEvents, 0);

    Engine::Object::Destroy(Child("Box1"));
    Step(3);
    EXPECT_EQ(GetLevel()->CurrentHitSpheres(), 2);
    GetLevel()->ResolveLevel();
    EXPECT_EQ(m_completeEvents, 1);
    EXPECT_TRUE(GetLevel()->IsLevelComplete());
    EXPECT_FALSE(GameManager::Instance()->GameRunning());

    // From now on the registry no longer shrinks and no further completion is tried.
    Engine::Object::Destroy(Child("Box2"));
    // Longer than the 31 frames a registration lasts without renewal, so an unfrozen count would
    // have dropped to 1 by now.
    Step(40);
    EXPECT_EQ(GetLevel()->CurrentHitSpheres(), 2);
    GetLevel()->ResolveLevel();
    EXPECT_EQ(m_completeEvents, 1);
    // One for each of the three resolves, including the one after the win.
    EXPECT_EQ(m_progressEvents, 3);
}

TEST_F(LevelCompletionTest, AFullTargetNeedsEveryVolumeCleared) {
    Play("B01", 1.0f);
    ASSERT_EQ(GetLevel()->LevelSuccessCount(), 0);
    Engine::Object::Destroy(Child("Box1"));
    Step(3);
    GetLevel()->ResolveLevel();
    EXPECT_EQ(m_completeEvents, 0);
    Engine::Object::Destroy(Child("Box2"));
    Step(3);
    GetLevel()->ResolveLevel();
    EXPECT_EQ(m_completeEvents, 1);
}

// Running out of shots settles the level without the win: it is marked complete, but no completion
// event is raised and, unlike on the winning path, the game is left running.
TEST_F(LevelCompletionTest, AfterRunningOutOfShotsAClearedLevelIsNotWonAndStaysSettled) {
    Play("B01", 1.0f);
    GameManager::Instance()->m_gameOver = true;
    Engine::Object::Destroy(Child("Box1"));
    Engine::Object::Destroy(Child("Box2"));
    Step(3);
    GetLevel()->ResolveLevel();
    EXPECT_EQ(m_completeEvents, 0);
    EXPECT_TRUE(GetLevel()->IsLevelComplete());
    EXPECT_TRUE(GameManager::Instance()->GameRunning());
}

TEST_F(LevelCompletionTest,
       ALevelWithNothingToClearCompletesAtTheFirstResolveAndCountsAsAllCleared) {
    Play("Empty", 0.9f);
    EXPECT_EQ(GetLevel()->StartSpheresHit(), 0);
    // With an initial count of 0 the share would be 0 / 0, so the empty case has a fixed answer.
    EXPECT_EQ(Level::GetLevelCompletePercentage(), 100);
    GetLevel()->ResolveLevel();
    EXPECT_EQ(m_completeEvents, 1);
}

TEST_F(LevelCompletionTest, ARailRiderRegistersAVolumeForThirtyOneFramesOnly) {
    Play("Empty", 0.9f);
    auto* volume = Engine::GameObject::Create("Check", GetLevel()->transform());
    volume->transform()->SetPosition({0, 3, 0});
    auto* trigger = volume->AddComponent<Engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    volume->AddComponent<SphereChecker>();
    // Lets the checker have its first run, which empties the volume, before the rider arrives.
    Step();
    auto* rider = Engine::GameObject::Create("Rider");
    rider->SetTag("OnRails");
    rider->transform()->SetPosition({0, 3, 0});
    rider->AddComponent<Engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    // Kinematic, so gravity does not pull the rider out. It stays inside throughout, and the
    // volume still empties because the registration runs out.
    rider->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    ASSERT_TRUE(StepUntil([&] { return GetLevel()->CurrentHitSpheres() == 1; }, 5));
    EXPECT_EQ(m_sphereEvents, 0);  // rail riders and keys raise no event
    // The frame that registered it plus these 29 make thirty, all with the volume occupied.
    Step(29);
    EXPECT_EQ(GetLevel()->CurrentHitSpheres(), 1);
    ASSERT_TRUE(StepUntil([&] { return GetLevel()->CurrentHitSpheres() == 0; }, 3));
}

TEST_F(LevelCompletionTest, APieceLeavingAVolumeEmptiesItAtOnce) {
    Play("B01", 0.9f);
    Engine::GameObject* box = Child("Box1");
    auto* body = box->GetComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->MovePosition({-2, 6, 0});
    // Three frames are far fewer than the 31 a registration can last, so it was the leaving that
    // emptied the volume.
    ASSERT_TRUE(StepUntil([&] { return GetLevel()->CurrentHitSpheres() == 1; }, 3));
}

TEST_F(LevelCompletionTest, ThePercentageIsTheClearedShareOfTheInitialVolumes) {
    Play("Empty", 0.9f);
    std::vector<SphereChecker*> volumes;
    for (int i = 0; i < 5; ++i)
        volumes.push_back(Engine::GameObject::Create("V", GetLevel()->transform())
                              ->AddComponent<SphereChecker>());
    Step();  // their first run empties them
    struct Case {
        int initial;
        int occupied;
        int percent;
    };
    // The share is (initial - occupied) / initial, held at 0 when more volumes are occupied than
    // were counted. Halves go to the even number: 87.5 becomes 88, but 62.5 becomes 62.
    const Case cases[] = {{10, 3, 70}, {3, 5, 0}, {4, 0, 100}, {8, 1, 88}, {8, 3, 62}, {16, 5, 69}};
    for (const Case& c : cases) {
        // Clears what the previous row registered, so that `occupied` is the exact count for this
        // one.
        for (SphereChecker* v : volumes) GetLevel()->UnRegisterSphereCheck(v);
        for (int i = 0; i < c.occupied; ++i) GetLevel()->RegisterSphereCheck(volumes[i]);
        GetLevel()->SetStartSpheresHit(c.initial);
        EXPECT_EQ(Level::GetLevelCompletePercentage(), c.percent) << c.initial << "/" << c.occupied;
    }
}

TEST_F(LevelCompletionTest, ANewLevelEmptiesTheRegistry) {
    Play("B01", 0.9f);
    ASSERT_EQ(GetLevel()->CurrentHitSpheres(), 2);
    GameManager::Instance()->CleanScenario(0);
    Step(2);
    // The new level's own volumes are the only ones counted.
    Step();
    EXPECT_EQ(GetLevel()->StartSpheresHit(), 2);
    // Registrations carried over from the old level would make this 4.
    EXPECT_EQ(GetLevel()->CurrentHitSpheres(), 2);
}

}  // namespace
