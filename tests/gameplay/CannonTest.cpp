// The cannon inside a running level: shot count and its text, the global shot count, the fire
// delay, the cap on live projectiles, presses the UI owns, dragging along the rail with its
// clamps and haptic ticks, the out-of-shots timeline on the test clock, and multi-shot firing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "core/UI/PopUpBase.h"
#include "engine/input/Input.h"
#include "engine/math/Spline.h"
#include "engine/scene/SplineController.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/Levels/LevelManager.h"
#include "gameplay/MultiShot/MultiShotManager.h"
#include "gameplay/Projectile/Bullet.h"
#include "gameplay/TouchArea.h"

using GameplayTest::LevelDocument;
using GameplayTest::OrderDocument;
using Press = TNGameplay::TouchArea::PressType;

namespace {

// Members in extra are written without outer braces and join the end of gameplaySettings; the
// comma appears only when there are some, which keeps the JSON valid. A test may repeat a default
// key: with "numMultiShotCannons": 6 the object holds 3 and then 6, and the expectations rely on
// the later value being the one read.
std::string Gameplay(const std::string& extra) {
    return R"({"gameplaySettings": {"maxNumProjectilesOnScreen": 1, "useRayCastCollision": true,
               "numMultiShotCannons": 3, "maxDistBetweenMultiShotCannons": 0.6)" +
           std::string(extra.empty() ? "" : ", ") + extra + "}}";
}

// Drives a real level with fixed 0.02 s frames and hand-sent touches. Play must run first in each
// test, because m_cannon is null until then. The event handlers store times on the engine clock,
// so a test can check both how often an event came and how long after another.
class CannonTest : public GameplayTest::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        auto* haptics = Engine::GameObject::Create("Haptics")
                            ->AddComponent<TestSupport::HapticsManagerDouble>();
        // The double writes into the same journal as the fixture's other doubles, which is what
        // lets Calls count haptic triggers by their text.
        haptics->SetJournal(&m_calls);
        TNCore::Revovavo::Instance().InitialiseHapticsRevovavo(haptics);
        // The number in the key keeps two handlers of one owner apart; both events use this
        // fixture as the owner.
        GameplayEvents::OutOfShotsEvent.Add(Engine::HandlerKey(this, 1),
                                            [this] { m_outOfShots.push_back(Now()); });
        GameplayEvents::BulletDestroyedEvent.Add(Engine::HandlerKey(this, 2),
                                                 [this] { m_ended.push_back(Now()); });
    }
    /// The test level playing as level 0 with `shots` shots, started.
    void Play(int shots, const std::string& settings = "") {
        // Settings go in before the scene is loaded, so whatever reads them during loading already
        // sees the test's values.
        UseSettings(Gameplay(settings));
        LoadNow("Main");
        Step();
        auto* levels = Engine::FindObjectOfType<LevelManager>();
        levels->GetDataForLevel(0);
        TNServer::ResponseObjectHandler answer;
        answer.AddHit(LevelDocument(
            "a", "{\"client_id\": \"CannonTest\", \"shot_count\": " + std::to_string(shots) +
                     ", \"min_completion_percentage\": 0.9, \"max_indicator_size\": 5.0, "
                     "\"indicator_sensitivity\": 2.0}"));
        answer.AddHelperObject(OrderDocument({"a"}));
        // Handing the answer straight to the success callback fills the level table without a
        // request. The table holds one row, so index 0 is the row built here.
        levels->GetLevelData()->GetLevelsSuccess(answer);
        // Loading the scene has already begun a level; generating index 0 again binds the row just
        // supplied. The frames after it let the old scene go and the new one arrive before the
        // level is looked up.
        GameManager::Instance()->CleanScenario(0);
        Step(3, 0.02f);
        // A fatal assertion returns from the function it stands in, so this helper has to return
        // void, and a failure here ends Play but not the calling test body.
        ASSERT_NE(GetLevel(), nullptr);
        GameManager::Instance()->StartGame();
        m_cannon = GetLevel()->GetComponentInChildren<Cannon>();
        ASSERT_NE(m_cannon, nullptr);
        Step(1, 0.02f);
    }
    Level* GetLevel() { return GameManager::Instance()->CurrentLevel(); }
    static double Now() { return Engine::Time::Elapsed(); }
    // Press and release come with no frame between them. The shot is fired within the release call
    // itself, so counts and text can be checked straight after a Tap; only later effects need
    // frames.
    void Tap() {
        TNGameplay::TouchArea::SendInputEvent(Press::DOWN);
        TNGameplay::TouchArea::SendInputEvent(Press::UP);
    }
    // At 0.02 s a frame, 50 frames are one second; the frame counts in the tests below are all to
    // be read that way.
    void Run(int frames) { Step(frames, 0.02f); }
    /// Steps until every projectile has ended.
    void RunUntilNoProjectile() {
        // The limit of 300 frames, 6 s, keeps a projectile that never ends from hanging the run.
        // Reaching it is not reported here, so the caller's next expectation has to notice.
        for (int i = 0; i < 300 && Cannon::ActiveBulletCount() > 0; ++i) Run(1);
    }
    // A missing text and a disabled one both give "(hidden)", so one string covers visibility and
    // value together.
    std::string ShotsText() const {
        Engine::Text* text = m_cannon->m_bulletCountNumber.Get();
        return text && text->enabled() ? text->text() : "(hidden)";
    }

    // Found by Play inside the loaded level and owned by that scene, so it is valid only while
    // that level stays loaded.
    Cannon* m_cannon = nullptr;
    // One entry for each event, holding its time: the size tells how often it came, the value
    // when.
    std::vector<double> m_outOfShots;
    std::vector<double> m_ended;
};

TEST_F(CannonTest, TheShotsTextShowsOnlyBelowTenRemaining) {
    Play(12);
    EXPECT_EQ(m_cannon->BulletCount(), 12);
    // The first entry is taken before any shot. With 12 shots the samples stand for 12, 11, 10, 9,
    // 8 and 7 remaining, so exactly ten is still hidden and 9 is the first number shown.
    std::vector<std::string> texts{ShotsText()};
    for (int shot = 0; shot < 5; ++shot) {
        Tap();
        // Sampling before the projectile has ended shows that the number falls on firing, not on
        // impact. The wait that follows is needed because the cap of one would refuse the next
        // tap.
        texts.push_back(ShotsText());
        RunUntilNoProjectile();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"(hidden)", "(hidden)", "(hidden)", "9", "8", "7"}));
    EXPECT_EQ(m_cannon->GetShotsTaken(), 5);
}

TEST_F(CannonTest, TheGlobalShotCountReplacesTheLevelsOwn) {
    // The level row still says 12, so a result of 5 can only come from the settings. Being below
    // ten, it also makes the text visible from the start.
    Play(12, R"("levelOverrideSettings": {"useGlobalShotCount": true, "globalShotCount": 5})");
    EXPECT_EQ(m_cannon->BulletCount(), 5);
    EXPECT_EQ(ShotsText(), "5");
}

TEST_F(CannonTest, AReleaseBeforeTheFireDelayFiresNothingAndLeavesTheTimerRunning) {
    // The setting is in milliseconds and is cut to whole seconds: 1500 gives 1, not 1.5.
    Play(5, R"("delayBetweenShots": 1500)");
    EXPECT_FLOAT_EQ(m_cannon->FireTime(), 1.f);  // whole seconds
    Tap();
    EXPECT_EQ(m_cannon->GetShotsTaken(), 1);  // the first shot is never delayed
    RunUntilNoProjectile();
    const float timer = m_cannon->FireTimer();
    // Guards the premise: had the projectile taken a second or more to end, the next tap would be
    // allowed to fire and the check after it would mean nothing.
    ASSERT_LT(timer, 1.f);
    Tap();
    EXPECT_EQ(m_cannon->GetShotsTaken(), 1);
    Run(1);
    // A refused release must not restart the wait. If it did, the timer would have dropped to
    // about one frame instead of growing past the value read before.
    EXPECT_GT(m_cannon->FireTimer(), timer);
    // Covers the rest of the delay. With the timer at 0.51, 0.49 / 0.02 is 24.5, cut to 24, and
    // the two spare frames make 26, or 0.52 s, which passes the full second.
    Run(static_cast<int>((1.f - m_cannon->FireTimer()) / 0.02f) + 2);
    Tap();
    EXPECT_EQ(m_cannon->GetShotsTaken(), 2);
}

TEST_F(CannonTest, WithACapOfOneASecondReleaseWhileOneProjectileIsAliveFiresNothing) {
    Play(5);
    Tap();
    ASSERT_EQ(Cannon::ActiveBulletCount(), 1);
    // The first projectile is still alive because no frame has run since it was fired. The refused
    // release must leave the shots taken alone, or the player would pay for a shot that never
    // left.
    Tap();
    EXPECT_EQ(m_cannon->GetShotsTaken(), 1);
    EXPECT_EQ(Cannon::ActiveBulletCount(), 1);
    RunUntilNoProjectile();
    Tap();
    EXPECT_EQ(m_cannon->GetShotsTaken(), 2);
}

TEST_F(CannonTest, APressWhileAUIObjectIsSelectedNeitherAimsNorFires) {
    Play(5);
    Engine::GameObject* button = Engine::GameObject::Create("Button");
    Engine::EventSystem* events = Engine::EventSystem::current();
    // Uses the scene's event system when there is one; a second one might not be the one the
    // cannon asks.
    if (!events) events = Engine::GameObject::Create("Events")->AddComponent<Engine::EventSystem>();
    events->SetSelectedGameObject(button);
    // Sent apart, not through Tap, so that the aiming state can be read while the press is held.
    TNGameplay::TouchArea::SendInputEvent(Press::DOWN);
    EXPECT_FALSE(m_cannon->IsAiming());
    TNGameplay::TouchArea::SendInputEvent(Press::UP);
    EXPECT_EQ(m_cannon->GetShotsTaken(), 0);
    // With the selection cleared the same tap fires, which proves that the selection alone was
    // blocking it.
    events->SetSelectedGameObject(nullptr);
    Tap();
    EXPECT_EQ(m_cannon->GetShotsTaken(), 1);
}

TEST_F(CannonTest, APressWhileAPopUpIsOpenNeitherAimsNorFires) {
    Play(5);
    auto* popup = Engine::GameObject::Create("PopUp")->AddComponent<TNCore::UI::PopUpBase>();
    // This call is what makes the pop-up count as active; the assertion below confirms it before
    // the press is tried.
    popup->InitialiseBase(nullptr);
    ASSERT_TRUE(TNCore::UI::PopUpBase::IsTherePopupActive());
    TNGameplay::TouchArea::SendInputEvent(Press::DOWN);
    EXPECT_FALSE(m_cannon->IsAiming());
    TNGameplay::TouchArea::SendInputEvent(Press::UP);
    EXPECT_EQ(m_cannon->GetShotsTaken(), 0);
    // Immediate destruction ends the active state within the call, so the next tap needs no frame
    // in between.
    Engine::Object::DestroyImmediate(popup->gameObject());
    ASSERT_FALSE(TNCore::UI::PopUpBase::IsTherePopupActive());
    Tap();
    EXPECT_EQ(m_cannon->GetShotsTaken(), 1);
}

TEST_F(CannonTest, NoShotIsFiredWhileTheGameLoopIsNotRunning) {
    Play(5);
    // Completing the level is used here to end the running state. No frame follows, so the level
    // and m_cannon are still in place for the checks.
    GameManager::Instance()->LevelComplete();
    Tap();
    EXPECT_EQ(m_cannon->GetShotsTaken(), 0);
    EXPECT_FALSE(m_cannon->CanShoot());
}

class CannonDragTest : public CannonTest {
protected:
    /// Holds a press and moves the pointer by `dx` pixels per frame for `frames` frames.
    void Drag(float dx, int frames) {
        // The press is sent twice over: as a touch event, which starts the aim, and as engine
        // pointer input, which supplies the movement. It is never released, so dragging fires no
        // shot.
        TNGameplay::TouchArea::SendInputEvent(Press::DOWN);
        glm::vec2 p(360, 300);
        Engine::Input::FeedPointerDown(p);
        // One frame at the starting point makes the first move a plain step of dx. Drag(50, 10)
        // therefore gives exactly ten moving frames and ends at x = 860.
        Run(1);
        for (int i = 0; i < frames; ++i) {
            p.x += dx;
            Engine::Input::FeedPointerMove(p);
            Run(1);
        }
    }
    // Distance along the rail in world units. On the test level it runs from 0 to 6 and the cannon
    // starts at 3.
    float RailPosition() const { return m_cannon->SplineController()->AbsolutePosition(); }
    // Counts from the start of the test, so a check on a single stretch must compare the values
    // before and after it.
    std::size_t Haptics() const {
        return static_cast<std::size_t>(Calls("HapticsManager.Trigger(1)"));
    }
};

TEST_F(CannonDragTest, DraggingBeyondTheAxisLimitMovesAtItsSpeedAndStopsAtTheRailEnds) {
    Play(5);
    const float start = RailPosition();
    // 50 pixels a frame is an axis of 5, clamped to 1: sensitivity 2 × 0.02 s = 0.04 a frame.
    Drag(50.f, 10);
    EXPECT_NEAR(RailPosition() - start, 0.4f, 1e-3f);
    // Far more travel than the rail holds: 200 frames at 0.04 would be 8 units and the 400 back
    // would be 16, against a length of 6. Both ends are therefore really reached.
    Drag(50.f, 200);
    EXPECT_NEAR(RailPosition(), 6.f, 1e-3f);
    Drag(-50.f, 400);
    EXPECT_NEAR(RailPosition(), 0.f, 1e-3f);
}

TEST_F(CannonDragTest, MultiShotNarrowsTheRailToItsSpacing) {
    Play(5);
    MultiShotManager::Instance()->GivePlayerMultiShot(nullptr);
    ASSERT_TRUE(MultiShotManager::Instance()->MultiShotActive());
    // With three cannons at a spacing of 0.6 one extra stands on each side, so the length is the
    // reach to one side, not the full 1.2. The default cannon must stop that far from each end, at
    // 0.6 and 5.4, to keep the extras on the rail.
    const float s = MultiShotManager::Instance()->GetTotalLengthOfMultiShot();
    EXPECT_FLOAT_EQ(s, 0.6f);
    Drag(50.f, 200);
    EXPECT_NEAR(RailPosition(), 6.f - s, 1e-3f);
    Drag(-50.f, 400);
    EXPECT_NEAR(RailPosition(), s, 1e-3f);
}

TEST_F(CannonDragTest, ALightHapticTicksEachTimeTheCannonTravelsPastTheTickWindow) {
    Play(5);
    // One pixel a frame: axis 0.1, 0.004 units a frame. A tick comes once the travel since the
    // last one is within 0.08 of the 0.1 step, that is after about 0.02: every fifth or sixth
    // frame (float sums of 0.004 land either side of 0.02).
    Drag(1.f, 50);
    // The bounds follow from 50 moving frames: a tick every sixth frame gives 8, one every fifth
    // gives 10.
    EXPECT_GE(Haptics(), 8u);
    EXPECT_LE(Haptics(), 10u);
    EXPECT_NEAR(RailPosition() - 3.f, 0.2f, 1e-3f);
    // Standing still gives none.
    const std::size_t before = Haptics();
    Drag(0.f, 20);
    EXPECT_EQ(Haptics(), before);
}

class OutOfShotsTest : public CannonTest {};

TEST_F(OutOfShotsTest, TheEventComesAFrameAndOneAndAHalfSecondsAfterTheLastProjectileEnds) {
    Play(1);
    Tap();
    RunUntilNoProjectile();
    ASSERT_EQ(m_ended.size(), 1u);
    const double end = m_ended[0];
    // The expected moment is 0.02 + 0.5 + 1.0 = 1.52 s after the end. These 70 frames stop short
    // of it and the next 10 reach 1.6 s, so the event has to fall between the two checks.
    Run(70);  // 1.4 s
    EXPECT_TRUE(m_outOfShots.empty());
    Run(10);
    ASSERT_EQ(m_outOfShots.size(), 1u);
    // The lower bound is strict apart from rounding, since an early event would cut off pieces
    // still falling; the upper one allows three more frames.
    EXPECT_GE(m_outOfShots[0] - end, 0.02 + 0.5 + 1.0 - 1e-6);
    EXPECT_LE(m_outOfShots[0] - end, 0.02 + 0.5 + 1.0 + 0.06);
}

TEST_F(OutOfShotsTest, CheckVolumesStillTriggeringPostponeItUntilTheForcedDelay) {
    Play(1, R"("forceOutOfShotTimer": 1500)");
    Tap();
    RunUntilNoProjectile();
    const double end = m_ended.at(0);
    // Pieces keep passing through check volumes: the countdown keeps restarting.
    for (int i = 0; i < 80 && m_outOfShots.empty(); ++i) {
        GameplayEvents::SendSphereTriggeredEvent();
        Run(1);
    }
    ASSERT_FALSE(m_outOfShots.empty());
    // 1500 ms forces it after one whole second.
    EXPECT_NEAR(m_outOfShots[0] - end, 1.0, 0.03);
}

TEST_F(OutOfShotsTest, APendingRecountHoldsTheDecisionSoALastShotThatClearsTheLevelWins) {
    Play(1);
    Tap();
    RunUntilNoProjectile();
    // Stands for a re-count that has been asked for but not yet done. Each add needs its matching
    // remove, or the level would go on reporting one as pending.
    GetLevel()->AddPendingResolve();
    Run(150);  // 3 s: past both the countdown and nothing else
    EXPECT_TRUE(m_outOfShots.empty());
    GetLevel()->RemovePendingResolve();
    // Two frames are enough because the countdown has already run out and only the decision was
    // held back. Starting it again would take another second and a half.
    Run(2);
    EXPECT_EQ(m_outOfShots.size(), 1u);
}

TEST_F(OutOfShotsTest, ShotsLeftMeanNoEvent) {
    Play(2);
    Tap();
    RunUntilNoProjectile();
    // Four seconds, well beyond the 1.52 s at which the event would come if no shots were left.
    Run(200);
    EXPECT_TRUE(m_outOfShots.empty());
}

class MultiShotFireTest : public CannonTest {};

TEST_F(MultiShotFireTest, ExtrasStandAtAlternatingOffsetsAlongTheRail) {
    // The configured number includes the default cannon, so 6 allows 5 extras.
    Play(5, R"("numMultiShotCannons": 6, "maxDistBetweenMultiShotCannons": 0.5)");
    MultiShotManager::Instance()->GivePlayerMultiShot(nullptr);
    const auto extras = MultiShotManager::Instance()->GetAllMultiShotCannons();
    ASSERT_EQ(extras.size(), 5u);  // round(6 / 0.45) = 13, capped at 6 in all
    // Extras go out in pairs, positive side first, each pair one spacing of 0.5 further. The fifth
    // has no partner, so the row ends at 1.5 with nothing at -1.5.
    const float offsets[] = {0.5f, -0.5f, 1.0f, -1.0f, 1.5f};
    // The extras are compared with the default cannon's position only after a frame has let them
    // take their places.
    Run(1);
    for (std::size_t i = 0; i < extras.size(); ++i) {
        ASSERT_TRUE(extras[i]);
        EXPECT_TRUE(extras[i]->IsMultiShotCannon());
        EXPECT_NEAR(extras[i]->Offset(), offsets[i], 1e-5f);
        // The cannon's forward axis runs along the rail, so an offset is a signed distance on it.
        const glm::vec3 expected =
            m_cannon->transform()->position() + m_cannon->transform()->forward() * offsets[i];
        EXPECT_NEAR(glm::distance(extras[i]->transform()->position(), expected), 0.f, 1e-4f);
    }
}

TEST_F(MultiShotFireTest, AReleaseFiresTheDefaultCannonThenEachExtraATenthOfASecondApart) {
    // Cap 1, but multi-shot raises it to the three cannons.
    Play(5);
    MultiShotManager::Instance()->GivePlayerMultiShot(nullptr);
    Run(1);  // the extras start
    ASSERT_EQ(Cannon::MaxNumBulletsAllowed(), 3);
    const auto extras = MultiShotManager::Instance()->GetAllMultiShotCannons();
    ASSERT_EQ(extras.size(), 2u);
    Tap();
    EXPECT_EQ(m_cannon->GetShotsTaken(), 1);
    EXPECT_EQ(extras[0]->GetShotsTaken(), 0);
    // Four frames are 0.08 s, just short of the first extra's 0.1 s; two more pass it while
    // staying well short of the second one's 0.2 s.
    Run(4);
    EXPECT_EQ(extras[0]->GetShotsTaken(), 0);
    Run(2);  // 0.12 s
    EXPECT_EQ(extras[0]->GetShotsTaken(), 1);
    EXPECT_EQ(extras[1]->GetShotsTaken(), 0);
    Run(5);  // 0.22 s
    EXPECT_EQ(extras[1]->GetShotsTaken(), 1);
    // All three projectiles live at once although the setting allows one, and each cannon has
    // counted its own shot.
    EXPECT_EQ(Cannon::ActiveBulletCount(), 3);
}

TEST_F(MultiShotFireTest, WithoutMultiShotTheCapStaysAtTheSetting) {
    Play(5);
    EXPECT_EQ(Cannon::MaxNumBulletsAllowed(), 1);
    // The announcement of a loaded level must not switch multi-shot on by itself.
    GameplayEvents::SendLevelLoadedEvent();
    EXPECT_FALSE(MultiShotManager::Instance()->MultiShotActive());
}

class MultiShotGrantTest : public CannonTest {
protected:
    // The default of false makes a key that was never written read as not saved.
    static bool Saved(const char* key) { return Tarnel::GetBool(key, false); }
};

TEST_F(MultiShotGrantTest, TheFirstUseIsFreeAndSavedTheNextCostsAFinishedVideo) {
    Play(5);
    MultiShotManager* manager = MultiShotManager::Instance();
    int granted = 0;
    // The free grant calls back before the call returns, so the counter can be checked at once and
    // no video is requested.
    manager->OnMultiShotClicked([&] { ++granted; });
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(manager->MultiShotActive());
    EXPECT_TRUE(Saved("multishot_ftue_complete"));
    EXPECT_EQ(Calls("ShowUserRequestedAd(multi_shot)"), 0);

    // The next level: a video is asked for; a skipped one grants nothing.
    GameplayEvents::SendLevelLoadedEvent();
    EXPECT_FALSE(manager->MultiShotActive());
    manager->OnMultiShotClicked([&] { ++granted; });
    EXPECT_EQ(Calls("ShowUserRequestedAd(multi_shot)"), 1);
    // Plays the ad service's part and answers the request still waiting. The callback runs inside
    // this call, while the counter it captured by reference still exists.
    m_ads->FinishVideo(TNAds::IAdsManager::VideoResult::Skipped);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(manager->MultiShotActive());
    // A finished one grants it.
    manager->OnMultiShotClicked([&] { ++granted; });
    m_ads->FinishVideo(TNAds::IAdsManager::VideoResult::Finished);
    EXPECT_EQ(granted, 2);
    EXPECT_TRUE(manager->MultiShotActive());
}

TEST_F(MultiShotGrantTest, ItIsIntroducedAtTheConfiguredLevelAndEndsWithTheLevel) {
    Play(5, R"("introduceMultiShotOnLevel": 0)");
    MultiShotManager* manager = MultiShotManager::Instance();
    // The introduction is decided when a level is announced as loaded. The event is sent by hand,
    // with level 0 playing against a configured 0, so an equal level is enough.
    GameplayEvents::SendLevelLoadedEvent();
    EXPECT_TRUE(MultiShotManager::GetIsMultiShotEnabled());
    manager->GivePlayerMultiShot(nullptr);
    ASSERT_TRUE(manager->MultiShotActive());
    GameplayEvents::SendOutOfShotsEvent();
    EXPECT_FALSE(manager->MultiShotActive());
    // The extras stay in the scene until it unloads.
    EXPECT_FALSE(manager->GetAllMultiShotCannons().empty());
}

TEST_F(MultiShotGrantTest, ALevelBelowTheConfiguredOneLeavesItUnintroduced) {
    Play(5, R"("introduceMultiShotOnLevel": 3)");
    // Level 0 is playing and the configured level is 3, so the same announcement must leave the
    // feature off.
    GameplayEvents::SendLevelLoadedEvent();
    EXPECT_FALSE(MultiShotManager::GetIsMultiShotEnabled());
}

}  // namespace
