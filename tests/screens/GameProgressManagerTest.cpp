// Level progress: the saved level and stage, their advance on completion and the progression
// events of start, completion and failure.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Tarnel.h"
#include "engine/io/Preferences.h"
#include "engine/scene/World.h"
#include "screens/Progress/GameProgressManager.h"
#include "screens/ProjectSaveDataInterface.h"
#include "support/ServiceDoubles.h"
#include "support/TempFolder.h"
#include "support/TestContext.h"

using TNGameplay::GameProgressManager;

namespace {

// Runs the progress manager over a real save store in a temporary folder, with the analytics
// service replaced by a double that writes its calls into m_calls. Tests set the saved position
// through Tarnel, act through Progress(), and then compare the manager's position, the saved
// values and the journal.
class GameProgressManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<Engine::World>();
        m_prefs = std::make_unique<Engine::Preferences>(m_dir / "prefs.sqlite");
        // The store is given a plain pointer to the preferences, so m_prefs has to exist before it
        // and outlive it. The locator in turn is given the store's plain pointer, which is why it
        // is filled in last.
        m_store = std::make_unique<TNCore::SaveData::SaveDataManager>("1.0.0", m_prefs.get());
        m_store->Initialise(&m_interface);
        auto& locator = TNCore::Revovavo::Instance();
        locator.InitialiseCoreRevovavo(m_store.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
        locator.InitialiseAnalyticsRevovavo(&m_analytics, nullptr);
        // Counts how often the level-completed event fires, so a test can tell a finished stage
        // from a finished level.
        GameProgressManager::LevelCompleted.Add(Engine::HandlerKey(this), [this] { ++m_advances; });
    }
    // The world is shut down while the store can still be reached, and the store is released
    // before the preferences it points to.
    void TearDown() override {
        TestSupport::ShutDown(m_world);
        m_store.reset();
        m_prefs.reset();
    }
    GameProgressManager* Progress() { return GameProgressManager::Instance(); }
    // The fallback of -99 is a value no test saves, so a key that was never written fails the
    // comparison and cannot pass for a saved 0.
    int Saved(const char* key) { return Tarnel::GetInt(key, -99); }

    TestSupport::TempFolder m_dir;
    std::unique_ptr<Engine::World> m_world;
    std::unique_ptr<Engine::Preferences> m_prefs;
    ProjectSaveDataInterface m_interface;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    // Declared before m_analytics, which takes its address on construction and therefore has to be
    // destroyed first.
    TestSupport::CallJournal m_calls;
    TestSupport::AnalyticsHandlerDouble m_analytics{&m_calls};
    int m_advances = 0;
};

TEST_F(GameProgressManagerTest, AFreshInstallIsAtLevelZeroStageZero) {
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 0);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 0);
}

TEST_F(GameProgressManagerTest, TheSavedPositionIsReadWhenTheManagerStarts) {
    // Both values are written before the test first touches the manager, because the position is
    // read when the manager starts.
    Tarnel::SetInt("progress_manager_level", 7);
    Tarnel::SetInt("progress_manager_stage", 2);
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 7);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 2);
}

TEST_F(GameProgressManagerTest, AWinAdvancesTheLevelAndReportsTheLevelItCompleted) {
    Tarnel::SetInt("progress_manager_level", 4);
    // With a level size of 1 a single stage finishes the level: level 4 becomes 5 and the stage
    // returns to 0, both in memory and in the store.
    EXPECT_TRUE(Progress()->CompleteStage(1, -1));
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 5);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 0);
    EXPECT_EQ(Saved("progress_manager_level"), 5);
    EXPECT_EQ(Saved("progress_manager_stage"), 0);
    EXPECT_EQ(m_advances, 1);
    // The event carries level 4, the one just completed, not the 5 the manager already stands at.
    // Its third number is 1 for a completion; the start and fail test below shows 0 and 2 in that
    // place.
    EXPECT_EQ(m_calls, std::vector<std::string>{"AnalyticsHandler.SendProgressionEvent(4,0,1,0)"});
}

TEST_F(GameProgressManagerTest, StagesAdvanceTheLevelOnlyWhenTheLevelSizeIsReached) {
    struct Case {
        int levelSize;
        int calls;
        bool lastResult;
        int level;
        int stage;
    };
    // With a size of 3, two calls leave stage 2 and return false, and the third reaches the size,
    // so the level becomes 1, the stage 0 and the result true. Sizes of zero or below never finish
    // a level: four calls with size 0 simply count the stage up to 4.
    const Case cases[] = {
        {3, 2, false, 0, 2}, {3, 3, true, 1, 0}, {0, 4, false, 0, 4}, {-2, 2, false, 0, 2}};
    for (const Case& c : cases) {
        // The same manager serves every case, so both level and stage go back to zero before the
        // next one counts.
        Progress()->OverrideLevel(0);
        Progress()->OverrideStage(0);
        bool result = false;
        // Only the result of the last call is kept; for size 3 and three calls that is the one
        // call which completes the level.
        for (int i = 0; i < c.calls; ++i) result = Progress()->CompleteStage(c.levelSize, 7);
        EXPECT_EQ(result, c.lastResult) << "size " << c.levelSize;
        EXPECT_EQ(GameProgressManager::CurrentLevel(), c.level) << "size " << c.levelSize;
        EXPECT_EQ(GameProgressManager::CurrentStage(), c.stage) << "size " << c.levelSize;
    }
}

TEST_F(GameProgressManagerTest, StartAndFailReportTheCurrentStageAndChangeNothing) {
    Tarnel::SetInt("progress_manager_level", 2);
    Tarnel::SetInt("progress_manager_stage", 1);
    Progress()->StartStage();
    Progress()->FailStage();
    EXPECT_EQ(m_calls,
              (std::vector<std::string>{"AnalyticsHandler.SendProgressionEvent(2,1,0,0)",
                                        "AnalyticsHandler.SendProgressionEvent(2,1,2,0)"}));
    // Neither starting nor failing moves the saved position, so a failed stage is played again
    // from the same level and stage.
    EXPECT_EQ(Saved("progress_manager_level"), 2);
    EXPECT_EQ(Saved("progress_manager_stage"), 1);
    EXPECT_EQ(m_advances, 0);
}

}  // namespace
