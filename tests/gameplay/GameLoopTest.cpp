// The game loop: the first level and first screen, the level row bound to the loaded Level,
// the fallback scene, completion (once, 0.3 s to the level-complete screen, not after running
// out of shots), the running flag, regeneration through the scenario manager and the remote
// sound default.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "core/Tarnel.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/Levels/LevelManager.h"
#include "gameplay/Scenario/ScenarioManager.h"
#include "screens/ScreenStack/Screen.h"
#include "screens/ScreenStack/ScreenManager.h"
#include "settings/GameSettingsEvents.h"

using GameplayTest::LevelDocument;
using GameplayTest::OrderDocument;

namespace {

// Counts four gameplay events while the real main scene runs, and reads the result from loaded
// scenes, the top screen and the doubles. Most tests call Boot first; those that need particular
// levels then replace the table with UseRows and regenerate, since new rows do not touch the level
// already loaded.
class GameLoopTest : public GameplayTest::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The handlers are in place before any scene is loaded, because loading the main scene
        // already raises some of these events.
        GameplayEvents::LevelComplete.Add(Engine::HandlerKey(this, 1),
                                          [this] { ++m_completeEvents; });
        GameplayEvents::LevelLoadedEvent.Add(Engine::HandlerKey(this, 2),
                                             [this] { ++m_loadedEvents; });
        GameplayEvents::BeforeSceneCleaned.Add(Engine::HandlerKey(this, 3),
                                               [this] { ++m_beforeCleaned; });
        GameplayEvents::GameStarted.Add(Engine::HandlerKey(this, 4), [this] { ++m_started; });
    }
    /// Loads the main scene and lets the first level arrive.
    void Boot(int savedLevel = 0) {
        // Level 0 is not written at all, which leaves the state of a fresh install. A saved level
        // has to be stored before the scene loads and picks its first level.
        if (savedLevel) Tarnel::SetInt("progress_manager_level", savedLevel);
        LoadNow("Main");
        Step();
    }
    GameManager* Game() { return GameManager::Instance(); }
    std::string TopScreen() {
        auto* screen = TNUserInterface::ScreenManager::Instance()->GetCurrentScreen();
        // Screens are instantiated from prefabs, so the names compared in the tests carry the
        // "(Clone)" suffix.
        return screen ? screen->gameObject()->name() : "none";
    }
    /// Gives the level table rows with these scenes, in order.
    void UseRows(const std::vector<std::string>& scenes) {
        auto* levels = Engine::FindObjectOfType<LevelManager>();
        ASSERT_NE(levels, nullptr);
        levels->GetDataForLevel(0);
        TNServer::ResponseObjectHandler answer;
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            ids.push_back("id" + std::to_string(i));
            // The shot count is the row's position plus one, so a test can tell which row was
            // bound: a count of 3 means the third.
            answer.AddHit(LevelDocument(
                ids.back(), "{\"client_id\": \"" + scenes[i] + "\", \"shot_count\": " +
                                std::to_string(i + 1) + ", \"min_completion_percentage\": 0.5}"));
        }
        answer.AddHelperObject(OrderDocument(ids));
        levels->GetLevelData()->GetLevelsSuccess(answer);
    }

    int m_completeEvents = 0;
    int m_loadedEvents = 0;
    int m_beforeCleaned = 0;
    int m_started = 0;
};

TEST_F(GameLoopTest, AFreshInstallGeneratesLevelZeroAndShowsTheGameScreenFirst) {
    LoadNow("Main");
    // Right after loading, the clean has been announced but the level's scene is not there yet; it
    // takes the next frame to arrive.
    EXPECT_EQ(m_beforeCleaned, 1);
    EXPECT_EQ(CountScenes("B01"), 0);
    Step();
    EXPECT_EQ(CountScenes("B01"), 1);
    EXPECT_EQ(m_loadedEvents, 1);
    ASSERT_NE(Game()->CurrentLevel(), nullptr);
    EXPECT_EQ(Game()->CurrentScenarioGenerated(), 0);
    // No level table has been supplied, so the built-in fallback row is the one bound.
    EXPECT_EQ(Game()->CurrentLevel()->GetLevelData(), LevelData::FallbackLevel());
    EXPECT_EQ(TopScreen(), "GameScreen(Clone)");
    EXPECT_EQ(Calls("AdsManager.EnableBannerAds(true)"), 1);
    EXPECT_FALSE(Game()->GameRunning());
}

TEST_F(GameLoopTest, ASavedLaterLevelShowsTheStartScreenFirst) {
    // Any saved level above 0 would do. The index generated is the saved one, and only the first
    // screen differs from a fresh install.
    Boot(3);
    EXPECT_EQ(Game()->CurrentScenarioGenerated(), 3);
    EXPECT_EQ(TopScreen(), "StartScreen(Clone)");
}

TEST_F(GameLoopTest, AnOverrideLevelGeneratesThatIndexAndBindsItsWrappedRow) {
    Boot();
    UseRows({"B31", "B04", "B01"});
    // 5 wraps to 5 % 3 = 2, the third row. The generated index stays 5, since only the choice of
    // row wraps.
    Game()->CleanScenario(5);
    Step(2);
    EXPECT_EQ(Game()->CurrentScenarioGenerated(), 5);
    Level* level = Game()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    // Three rows, step 1: index 5 plays the last row.
    EXPECT_EQ(level->GetLevelData().scene, "B01");
    EXPECT_EQ(level->GetLevelData().shotCount, 3);
    // Boot had loaded the same scene, so a count of one also shows that the earlier copy was
    // unloaded.
    EXPECT_EQ(CountScenes("B01"), 1);
    EXPECT_EQ(Game()->GetLevelName(), "B01");
}

TEST_F(GameLoopTest, ARowWhoseSceneCannotBeLoadedLoadsTheFallbackScene) {
    Boot();
    // One name matches no scene, the other is a path and not a plain scene name; both must end in
    // the fallback scene B31.
    UseRows({"NoSuchScene", "../Scenes/B04"});
    for (int index : {0, 1}) {
        Game()->CleanScenario(index);
        Step(2);
        EXPECT_EQ(CountScenes("B31"), 1) << index;
        // The level keeps the row it was given, with the unusable name, although a different scene
        // was loaded for it.
        EXPECT_EQ(Game()->CurrentLevel()->GetLevelData().scene,
                  index == 0 ? "NoSuchScene" : "../Scenes/B04");
    }
    EXPECT_EQ(CountScenes("B01"), 0);
}

TEST_F(GameLoopTest, RegenerationUnloadsTheLevelAndLoadsItAgainFrameByFrame) {
    Boot();
    // Turns false when the old level is destroyed, which tells a real reload from one that kept
    // the object.
    Engine::Ref<Level> first(Game()->CurrentLevel());
    const int loaded = m_loadedEvents;
    // A negative index means the current level again, not another one.
    Game()->CleanScenario(-1);
    Step();  // the old scene goes; the clean calls back and asks for the new one
    EXPECT_EQ(CountScenes("B01"), 0);
    EXPECT_FALSE(first);
    // One from the first generation at boot and one from this clean.
    EXPECT_EQ(m_beforeCleaned, 2);
    Step();  // the new scene is in place and announced
    EXPECT_EQ(CountScenes("B01"), 1);
    EXPECT_EQ(m_loadedEvents, loaded + 1);
    EXPECT_NE(Game()->CurrentLevel(), nullptr);
    EXPECT_EQ(TNGameplay::ScenarioManager::Instance()->LoadedChunkNames().size(), 1u);
}

TEST_F(GameLoopTest, CompletionIsOnceAndShowsTheLevelCompleteScreenAfterThreeTenthsOfASecond) {
    Boot();
    Game()->StartGame();
    EXPECT_TRUE(Game()->GameRunning());
    Game()->LevelComplete();
    // The repeated call must change nothing: one event, one play counted, and later one screen.
    Game()->LevelComplete();
    EXPECT_EQ(m_completeEvents, 1);
    EXPECT_EQ(m_stats->GetNumberOfPlaysThisBoot(), 1);
    EXPECT_FALSE(Game()->GameRunning());
    // 0.25 s, just before the 0.3 s are up; two more frames make 0.35 s.
    Step(5, 0.05f);  // 0.25 s
    EXPECT_EQ(TopScreen(), "GameScreen(Clone)");
    Step(2, 0.05f);  // 0.35 s
    EXPECT_EQ(TopScreen(), "LevelCompleteScreen(Clone)");
    // A further second gives a second, wrongly scheduled screen time to appear; the stack must
    // still hold one.
    Step(10, 0.1f);
    EXPECT_EQ(TNUserInterface::ScreenManager::Instance()->GetScreenStackCount(), 1);
    EXPECT_EQ(m_stats->GetNumberOfPlaysThisBoot(), 1);
}

TEST_F(GameLoopTest, ALevelThatRanOutOfShotsCannotBeWonUntilTheNextStart) {
    Boot();
    Game()->StartGame();
    // Set directly, so the test does not have to fire every shot and wait out the timeline.
    Game()->m_gameOver = true;
    Game()->LevelComplete();
    EXPECT_EQ(m_completeEvents, 0);
    EXPECT_TRUE(Game()->GameRunning());
    // Regenerating the same level keeps play marked running until the next start.
    Game()->CleanScenario(-1);
    Step(3);
    EXPECT_TRUE(Game()->GameRunning());
    // Starting clears the game-over mark, so the same call that was ignored before now completes
    // the level.
    Game()->StartGame();
    Game()->LevelComplete();
    EXPECT_EQ(m_completeEvents, 1);
}

TEST_F(GameLoopTest, StartingPlayReportsTheStageAndTimesTheLevel) {
    Boot(2);
    Game()->StartGame();
    EXPECT_EQ(m_started, 1);
    EXPECT_EQ(Calls("AnalyticsHandler.SendProgressionEvent(2,0,0,0)"), 1);
    // Level time comes from the test's own millisecond clock, not from frames, so no step is
    // needed and the value is exact.
    m_clock.Advance(4250);
    EXPECT_EQ(Game()->GetLevelTime(), 4250);
}

TEST_F(GameLoopTest, TheRemoteSoundDefaultIsAppliedOnceUntilTheSwitchWasSet) {
    Boot();
    UseSettings(R"({"gameplaySettings": {"audioEnabled": false}})");
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_FALSE(m_audio.sfx);
    // The value is stored as well as applied, and the second key marks the switch as set. That
    // mark is what makes the later true from the settings have no effect.
    EXPECT_FALSE(Tarnel::GetBool("SFX_ENABLED", true));
    EXPECT_TRUE(Tarnel::GetBool("audio_setting_toggled", false));
    UseSettings(R"({"gameplaySettings": {"audioEnabled": true}})");
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_FALSE(m_audio.sfx);
}

TEST_F(GameLoopTest, TheGameLoopStopsListeningWhenItGoes) {
    Boot();
    // Destroyed at once, so the event below finds the loop already gone. A handler left behind
    // would run on a dead object or switch the sound off.
    Engine::Object::DestroyImmediate(Game());
    UseSettings(R"({"gameplaySettings": {"audioEnabled": false}})");
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_TRUE(m_audio.sfx);
}

}  // namespace
