// The player's screens in the real start-up scene: the first launch straight into level 0, a
// win through the level-complete screen back to the start screen with the next level loaded,
// running out of shots, restart, skipping a level with a rewarded video, later launches on the
// start screen, and the events each path sends, in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreenFlowSupport.h"
#include "core/Events/CoreEvents.h"
#include "core/Tarnel.h"
#include "core/UI/PopUpBase.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/BucketGameplay.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/MultiShot/MultiShotManager.h"
#include "screens/Glue/BankDisplay.h"
#include "screens/PrizeBox/PopUpPrizeBox.h"
#include "screens/Progress/GameProgressManager.h"
#include "screens/Screens/GameScreen.h"
#include "screens/Screens/LevelCompleteScreen.h"
#include "screens/Screens/StartScreen.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"

namespace {

using ScreensTest::ScreenFlowFixture;
using VideoResult = TNAds::IAdsManager::VideoResult;

class ScreenFlowTest : public ScreenFlowFixture {
protected:
    GameManager* Game() { return GameManager::Instance(); }
    GameScreen* Hud() { return Engine::FindObjectOfType<GameScreen>(); }
    /// The progression and attempt-statistics events, in order.
    std::vector<std::string> GameEvents() const {
        std::vector<std::string> lines;
        for (const std::string& line : m_analytics->log)
            if (line.rfind("progress(", 0) == 0 || line.rfind("vantro3d_game_over_stats", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    bool WaitForScreen(const std::string& name, int maxFrames = 600) {
        return StepUntil([&] { return TopScreen() == name; }, maxFrames);
    }
    /// The statistics line this attempt would send now with `status`.
    std::string StatsLine(const std::string& status, int levelNumber, long long seconds,
                          int shots = 0) {
        return "vantro3d_game_over_stats{level_id=s:" + Game()->GetLevelName() +
               ",level_number=i:" + std::to_string(levelNumber) +
               ",powerup_used=b:false,status=s:" + status +
               ",percentage_complete=i:" + std::to_string(Level::GetLevelCompletePercentage()) +
               ",time=l:" + std::to_string(seconds) +
               ",cosmetic_id=s:projectile_default,number_of_shots=i:" + std::to_string(shots) + "}";
    }
};

TEST_F(ScreenFlowTest, AFreshInstallBootsToTheGameScreenAndTheFirstPressStartsLevelZero) {
    Boot();
    ASSERT_EQ(TopScreen(), "GameScreen(Clone)");
    GameScreen* hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->m_currentLevel->text(), "1");
    EXPECT_EQ(hud->m_nextLevel->text(), "2");
    EXPECT_TRUE(hud->m_FTUE->activeSelf());
    EXPECT_FALSE(hud->m_outOfShotsPopup->activeSelf());
    EXPECT_FALSE(hud->m_screenTransition->activeSelf());
    EXPECT_FLOAT_EQ(hud->m_progressBar->fillAmount(), 0.f);
    Step(30);
    EXPECT_FALSE(Game()->GameRunning()) << "level 0 waits for the player's first press";

    Tap();
    EXPECT_TRUE(Game()->GameRunning());
    EXPECT_EQ(GameEvents(), std::vector<std::string>{"progress(0,0,START,0)"});
    // The hint stays until the first projectile has ended; the next press then hides it.
    Tap();
    EXPECT_TRUE(hud->m_FTUE->activeSelf());
    GameplayEvents::SendBulletDestroyedEvent();
    Tap();
    EXPECT_FALSE(hud->m_FTUE->activeSelf());
    EXPECT_EQ(m_analytics->Count("progress("), 1);
}

TEST_F(ScreenFlowTest,
       AWinShowsLevelCompleteAfterThreeTenthsSavesLevelOneAndComesBackOnTheNextLevel) {
    Boot();
    Tap();
    // The first release also fires the level's cannon; the win comes before that shot could
    // run the level out of shots.
    StepSeconds(1.f);
    const std::string wonLevel = Game()->GetLevelName();
    Cannon* cannon = Game()->CurrentLevel()->GetLevelDefaultCannon();
    const std::string stats = StatsLine("completed", 1, 1, cannon ? cannon->GetShotsTaken() : 0);
    Game()->LevelComplete();
    Step(17);
    EXPECT_EQ(TopScreen(), "GameScreen(Clone)");
    Step(3);
    ASSERT_EQ(TopScreen(), "LevelCompleteScreen(Clone)");
    EXPECT_EQ(SavedLevel(), 1);
    EXPECT_EQ(TNGameplay::GameProgressManager::CurrentLevel(), 1);
    // The attempt is reported for the level won, before the progress advances.
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"progress(0,0,START,0)", stats,
                                                      "progress(0,0,COMPLETE,0)"}));

    // Four bursts of three haptics, half a second apart.
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "HapticsManager.TriggerBurst(3)"), 1);
    StepSeconds(1.6f);
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "HapticsManager.TriggerBurst(3)"), 4);

    // The entry animation's event ran the steps; no ad at the level-complete point, so the
    // transition runs at once and returns to the start screen with level 1 built behind it.
    ASSERT_TRUE(WaitForScreen("StartScreen(Clone)"));
    EXPECT_EQ(m_ads->interstitialLocations,
              std::vector<std::string>{"interstitial_level_complete"});
    Step(2);
    EXPECT_EQ(Game()->CurrentScenarioGenerated(), 1);
    ASSERT_NE(Game()->CurrentLevel(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<LevelCompleteScreen>(), nullptr);
    (void)wonLevel;

    // The tap on the start screen starts level 1 on the game screen.
    Tap();
    ASSERT_TRUE(WaitForScreen("GameScreen(Clone)"));
    EXPECT_EQ(Hud()->m_currentLevel->text(), "2");
    EXPECT_EQ(Hud()->m_nextLevel->text(), "3");
    EXPECT_FALSE(Hud()->m_FTUE->activeSelf());
    EXPECT_EQ(m_analytics->Starting("progress("),
              (std::vector<std::string>{"progress(0,0,START,0)", "progress(0,0,COMPLETE,0)",
                                        "progress(1,0,START,0)"}));
}

TEST_F(ScreenFlowTest, RunningOutOfShotsReportsOnceAndRebuildsTheSameLevelBehindTheStartScreen) {
    Boot();
    Tap();
    GameplayEvents::SendOutOfShotsEvent();
    GameScreen* hud = Hud();
    EXPECT_TRUE(Game()->m_gameOver);
    EXPECT_TRUE(hud->m_outOfShotsPopup->activeSelf());
    EXPECT_EQ(m_analytics->Count("vantro3d_game_over_stats"), 1);
    EXPECT_NE(m_analytics->Starting("vantro3d_game_over_stats")[0].find("status=s:failed"),
              std::string::npos);
    // A second out-of-shots event and a restart press start nothing more and report nothing more.
    GameplayEvents::SendOutOfShotsEvent();
    hud->RestartLevel();
    EXPECT_EQ(m_analytics->Count("vantro3d_game_over_stats"), 1);

    // No prize box: the key step answers at once and the interstitial comes 1.05 s later.
    StepSeconds(1.0f);
    EXPECT_TRUE(m_ads->interstitialLocations.empty());
    StepSeconds(0.1f);
    EXPECT_EQ(m_ads->interstitialLocations, std::vector<std::string>{"interstitial_out_of_shots"});
    EXPECT_TRUE(hud->m_screenTransition->activeSelf());
    ASSERT_TRUE(WaitForScreen("StartScreen(Clone)"));
    Step(2);
    EXPECT_EQ(SavedLevel(), 0);
    EXPECT_EQ(Game()->CurrentScenarioGenerated(), 0);
    // A win is not possible once the shots ran out.
    EXPECT_EQ(m_analytics->Count("progress(0,0,COMPLETE"), 0);

    // The start screen starts level 0 again; the game screen that follows does not start it a
    // second time when the player presses on it.
    Tap();
    ASSERT_TRUE(WaitForScreen("GameScreen(Clone)"));
    EXPECT_TRUE(Hud()->m_FTUE->activeSelf());
    Tap();
    Step(5);
    EXPECT_EQ(m_analytics->Count("progress(0,0,START,0)"), 2);
    EXPECT_TRUE(Game()->GameRunning());
}

TEST_F(ScreenFlowTest, RestartSendsTheRetryAndOneTransitionAfterTheRestartInterstitial) {
    int retries = 0;
    GameplayEvents::RetryPressed.Add(Engine::HandlerKey(this), [&retries] { ++retries; });
    Boot();
    Tap();
    Hud()->RestartLevel();
    Hud()->RestartLevel();
    EXPECT_EQ(retries, 2);
    EXPECT_TRUE(Game()->m_gameOver);
    EXPECT_EQ(m_analytics->Count("vantro3d_game_over_stats"), 1);
    EXPECT_TRUE(m_ads->interstitialLocations.empty()) << "the request waits for the next frame";
    Step();
    EXPECT_EQ(m_ads->interstitialLocations, std::vector<std::string>{"restart_level"});
    ASSERT_TRUE(WaitForScreen("StartScreen(Clone)"));
    EXPECT_EQ(m_ads->interstitialLocations.size(), 1u);
    EXPECT_EQ(SavedLevel(), 0);
}

TEST_F(ScreenFlowTest, SkippingALevelPausesItAndCompletesItOnlyWhenTheVideoFinished) {
    Boot();
    Tap();
    Hud()->SkipLevel();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.f);
    EXPECT_EQ(m_ads->videoLocations, std::vector<std::string>{"skip_level"});
    m_ads->FinishVideo(VideoResult::Skipped);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.f);
    StepSeconds(0.5f);
    EXPECT_EQ(TopScreen(), "GameScreen(Clone)");

    Hud()->SkipLevel();
    m_ads->FinishVideo(VideoResult::Finished);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.f);
    ASSERT_TRUE(WaitForScreen("LevelCompleteScreen(Clone)", 30));
    EXPECT_EQ(SavedLevel(), 1);
}

TEST_F(ScreenFlowTest, ASkipWhoseVideoFinishesAfterTheShotsRanOutOnlyResumesTime) {
    Boot();
    Tap();
    Hud()->SkipLevel();
    GameplayEvents::SendOutOfShotsEvent();
    m_ads->FinishVideo(VideoResult::Finished);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.f);
    ASSERT_TRUE(WaitForScreen("StartScreen(Clone)"));
    EXPECT_EQ(SavedLevel(), 0);
}

struct SkipThenVideoCase {
    const char* name;
    bool secondIsSkip;
    float timeScaleUnderSecondVideo;
};

TEST_F(ScreenFlowTest, ASkipReplacedByAnotherVideoResumesTimeUnlessASkipVideoStillPlays) {
    const SkipThenVideoCase cases[] = {
        {"the multi-shot offer", false, 1.f},
        {"a second skip", true, 0.f},
    };
    for (const SkipThenVideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Boot();
        Tap();
        Tarnel::SetBool(BucketGameplay::MULTISHOT_FTUE_COMPLETE, true);
        Hud()->SkipLevel();
        ASSERT_FLOAT_EQ(Engine::Time::TimeScale(), 0.f);
        // The player closed the skip video early; before the ads service gave it up, another
        // video was asked for, which replaces the unanswered skip request.
        int granted = 0;
        if (c.secondIsSkip)
            Hud()->SkipLevel();
        else
            MultiShotManager::Instance()->OnMultiShotClicked([&granted] { ++granted; });
        EXPECT_EQ(
            m_ads->videoLocations,
            (std::vector<std::string>{"skip_level", c.secondIsSkip ? "skip_level" : "multi_shot"}));
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), c.timeScaleUnderSecondVideo);
        m_ads->FinishVideo(VideoResult::Finished);
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.f);
        if (c.secondIsSkip) {
            EXPECT_TRUE(WaitForScreen("LevelCompleteScreen(Clone)", 30));
        } else {
            EXPECT_EQ(granted, 1);
            StepSeconds(0.5f);
            EXPECT_EQ(TopScreen(), "GameScreen(Clone)");
        }
    }
}

TEST_F(ScreenFlowTest, RestartPressedBetweenAWinAndItsLevelCompleteScreenDoesNothing) {
    int retries = 0;
    GameplayEvents::RetryPressed.Add(Engine::HandlerKey(this), [&retries] { ++retries; });
    Boot();
    Tap();
    StepSeconds(1.f);
    Game()->LevelComplete();
    Step(5);
    ASSERT_EQ(TopScreen(), "GameScreen(Clone)");
    Engine::Transform* restart = Hud()->gameObject()->transform()->Find("RestartButton");
    ASSERT_NE(restart, nullptr);
    const Engine::UIRect r =
        restart->gameObject()->GetComponent<Engine::RectTransform>()->ScreenRect();
    Tap(r.center().x, r.center().y);

    ASSERT_TRUE(WaitForScreen("LevelCompleteScreen(Clone)", 30));
    EXPECT_EQ(retries, 0);
    EXPECT_FALSE(Game()->m_gameOver);
    const std::vector<std::string> stats = m_analytics->Starting("vantro3d_game_over_stats");
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_NE(stats[0].find("status=s:completed"), std::string::npos) << stats[0];
    ASSERT_TRUE(WaitForScreen("StartScreen(Clone)"));
    EXPECT_EQ(m_ads->interstitialLocations,
              std::vector<std::string>{"interstitial_level_complete"});
    Step(2);
    EXPECT_EQ(SavedLevel(), 1);
    EXPECT_EQ(Game()->CurrentScenarioGenerated(), 1);
    EXPECT_EQ(m_analytics->Count("vantro3d_game_over_stats"), 1);
}

TEST_F(ScreenFlowTest, ALaterLaunchShowsTheStartScreenAndItsTapStartsTheSavedLevel) {
    Boot(6);
    ASSERT_EQ(TopScreen(), "StartScreen(Clone)");
    EXPECT_EQ(Game()->CurrentScenarioGenerated(), 6);
    // The first start screen of a run shows no interstitial.
    EXPECT_TRUE(m_ads->interstitialLocations.empty());
    // The shipped settings enable the prize box, so the coin balance shows.
    EXPECT_TRUE(Engine::FindObjectOfType<StartScreen>()->m_bank->gameObject()->activeSelf());

    Engine::Input::FeedPointerUp({360.f, 640.f});
    Step();
    EXPECT_FALSE(Game()->GameRunning()) << "a release never starts play";
    Engine::Input::FeedPointerDown({360.f, 640.f});
    Step();
    Engine::Input::FeedPointerUp({360.f, 640.f});
    Engine::Input::FeedPointerDown({360.f, 640.f});
    Step();
    Engine::Input::FeedPointerUp({360.f, 640.f});
    Step();
    EXPECT_TRUE(Game()->GameRunning());
    EXPECT_EQ(m_analytics->Count("progress(6,0,START,0)"), 1)
        << "two quick presses start play once";
    ASSERT_TRUE(WaitForScreen("GameScreen(Clone)", 60));
    EXPECT_EQ(Hud()->m_currentLevel->text(), "7");
    EXPECT_EQ(Hud()->m_nextLevel->text(), "8");
    EXPECT_FALSE(Hud()->m_FTUE->activeSelf());

    // The next start screen of the run asks for the "after_results" interstitial.
    Hud()->RestartLevel();
    ASSERT_TRUE(WaitForScreen("StartScreen(Clone)"));
    Step();
    EXPECT_EQ(m_ads->interstitialLocations,
              (std::vector<std::string>{"restart_level", "after_results"}));
}

// Who starts play. The start screen's tap starts the saved level; on level 0 the game screen
// also waits for the player's first press on it and then starts play, but only when play is not
// already running: after a restart (or a loss) on level 0 the start screen has started it, and a
// second start would report a second stage start for the one attempt and restart its clock. The
// player sees the same either way.
struct LevelStartCase {
    const char* name;
    int savedLevel;
    bool restartFirst;  // restart level 0 through its button before the case begins
    int starts;         // stage starts reported once the player pressed on the game screen
};

class LevelStartTest : public ScreenFlowTest,
                       public ::testing::WithParamInterface<LevelStartCase> {};

TEST_P(LevelStartTest, PlayStartsOncePerAttemptWhicheverScreenStartsIt) {
    const LevelStartCase& c = GetParam();
    Boot(c.savedLevel);
    const std::string start = "progress(" + std::to_string(c.savedLevel) + ",0,START";
    if (c.restartFirst) {
        Tap();
        Tap(114.f, 1040.f);  // the restart button
        ASSERT_TRUE(WaitForScreen("StartScreen(Clone)"));
        Step(2);
    }
    if (TopScreen() == "GameScreen(Clone)") {
        Step(30);
        EXPECT_FALSE(Game()->GameRunning()) << "level 0 waits for the first press";
        EXPECT_EQ(m_analytics->Count(start), 0);
    } else {
        ASSERT_EQ(TopScreen(), "StartScreen(Clone)");
        Tap();
        EXPECT_TRUE(Game()->GameRunning());
        ASSERT_TRUE(WaitForScreen("GameScreen(Clone)"));
    }
    Tap();
    Step(5);
    EXPECT_TRUE(Game()->GameRunning());
    EXPECT_EQ(m_analytics->Count(start), c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelStartTest,
    ::testing::Values(
        LevelStartCase{"FreshInstallTheGameScreensFirstPressStartsLevelZero", 0, false, 1},
        LevelStartCase{"LevelZeroAfterARestartTheStartScreenStartsItAndThePressNothingMore", 0,
                       true, 2},
        LevelStartCase{"ALaterLevelTheGameScreenDoesNotWaitForAPress", 3, false, 1}),
    [](const ::testing::TestParamInfo<LevelStartCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace

namespace {

class SkipButtonTest : public ScreensTest::ScreenFlowFixture {};

TEST_F(SkipButtonTest, TheSkipButtonShowsExactlyWhenTheSettingsSwitchItOn) {
    for (bool active : {false, true}) {
        SCOPED_TRACE(active);
        TearDown();
        SetUp();
        auto settings = std::make_shared<TNGameSettings::GameSettings>();
        auto gameplay = std::make_shared<TNGameSettings::GameSettings::GameplaySettings>();
        gameplay->skipButtonActive = active;
        settings->gameplaySettings = gameplay;
        m_moreFactories = [this, settings](TNCore::Bootstrap::ServiceFactories& f) {
            f.gameSettingsManager = [this, settings] {
                auto manager = std::make_unique<TestSupport::GameSettingsManagerDouble>(&m_calls);
                manager->settings = settings;
                return manager;
            };
        };
        Boot();
        GameScreen* hud = Engine::FindObjectOfType<GameScreen>();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->m_skipButton->activeSelf(), active);
    }
}

}  // namespace

namespace {

class OutOfShotsDelayTest : public ScreensTest::ScreenFlowFixture {};

TEST_F(OutOfShotsDelayTest, ADuePrizeBoxDelaysTheOutOfShotsInterstitialByOneAndAHalfSeconds) {
    // The shipped settings enable the prize box; three keys make one due. Two keys: the
    // interstitial 1 s after running out of shots. Three: the box opens 1.5 s after it, and the
    // interstitial comes 1 s after the player has closed the box.
    for (int keys : {2, 3}) {
        SCOPED_TRACE(keys);
        TearDown();
        SetUp();
        Boot();
        Tarnel::SetInt("prize_box_keys", keys);
        Tap();
        GameplayEvents::SendOutOfShotsEvent();
        if (keys == 2) {
            StepSeconds(0.95f);
            EXPECT_TRUE(m_ads->interstitialLocations.empty());
            StepSeconds(0.15f);
            EXPECT_EQ(m_ads->interstitialLocations,
                      std::vector<std::string>{"interstitial_out_of_shots"});
            continue;
        }
        StepSeconds(1.45f);
        EXPECT_FALSE(TNGameplay::PopUpPrizeBox::IsShowing());
        StepSeconds(0.1f);
        ASSERT_TRUE(TNGameplay::PopUpPrizeBox::IsShowing());
        ASSERT_TRUE(StepUntil(
            [&] {
                AnswerBetweenLevelPopUps();
                return !TNGameplay::PopUpPrizeBox::IsShowing();
            },
            1200));
        EXPECT_EQ(Tarnel::GetInt("prize_box_keys", -1), 0);
        EXPECT_TRUE(m_ads->interstitialLocations.empty());
        StepSeconds(1.1f);
        EXPECT_EQ(m_ads->interstitialLocations,
                  std::vector<std::string>{"interstitial_out_of_shots"});
    }
}

}  // namespace

namespace {

class BetweenLevelsTest : public ScreensTest::ScreenFlowFixture {};

TEST_F(BetweenLevelsTest, EveryOrderOfThePopUpsAfterAWinEndsOnTheNextLevel) {
    struct Row {
        int keys;
        bool progressAfterChest;
        float barBefore;
        std::vector<std::string> shown;
    };
    const std::string box = "PopUpPrizeBox(Clone)";
    const std::string bar = "PopUpProgressReward(Clone)";
    const std::vector<Row> rows = {
        {0, true, 0.f, {bar}},
        {3, true, 0.f, {box, bar}},
        {3, false, 0.f, {box}},
        {3, true, 80.f, {box, bar}},  // a full bar, answered "no thanks"
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.keys) + " keys, bar " + std::to_string(row.barBefore) +
                     (row.progressAfterChest ? ", bar after the box" : ", no bar after the box"));
        TearDown();
        SetUp();
        Boot();
        Tarnel::GetGameSettings()->gameplaySettings->progressRewardScreenAfterChestUnlockScreen =
            row.progressAfterChest;
        Tarnel::SetInt("prize_box_keys", row.keys);
        // The first skin of the shipped order after the default one.
        Tarnel::SetFloat("progress_reward_current_progress", row.barBefore, "projectile_fire");
        std::vector<std::string> shown;
        TNCore::Events::CoreEvents::PopupShown().Add(
            Engine::HandlerKey(&shown), [&](TNCore::UI::PopUpBase* p) {
                if (p->gameObject()->name() != "PopUpCosmeticUnlock(Clone)")
                    shown.push_back(p->gameObject()->name());
            });
        const int levelBefore = SavedLevel();
        Tap();
        StepSeconds(1.f);
        GameManager::Instance()->LevelComplete();
        ASSERT_TRUE(StepUntil([&] { return TopScreen() == "LevelCompleteScreen(Clone)"; }, 60));
        ASSERT_TRUE(StepUntil(
            [&] {
                AnswerBetweenLevelPopUps();
                return TopScreen() == "StartScreen(Clone)";
            },
            2400));
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(SavedLevel(), levelBefore + 1);
        EXPECT_EQ(Tarnel::GetInt("prize_box_keys", -1), row.keys >= 3 ? 0 : row.keys);
    }
}

}  // namespace
