// The game's own analytics events: the attempt statistics with their names, types and order,
// whole seconds of play, and the cosmetic decision.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFlowSupport.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/Levels/Level.h"
#include "screens/Analytics/ProjectAnalyticsHandler.h"
#include "screens/Cosmetics/CosmeticManager.h"

namespace {

// Each test calls Boot first and then reads events back as text lines from m_analytics->log, so a
// change to a parameter's name, type letter or position shows up as a failed string comparison.
class GameAnalyticsTest : public ScreensTest::ScreenFlowFixture {};

TEST_F(GameAnalyticsTest, TheAttemptStatisticsCarryTheirEightParametersInOrderWithWholeSeconds) {
    // Booted at level 6, the event below reports level_number 7, so the event counts levels from
    // one while the saved level counts from zero.
    Boot(6);
    GameManager::Instance()->StartGame();
    struct Row {
        long long playedMs;
        const char* seconds;
    };
    // The rows build on each other and cannot be reordered: the first leaves the clock at 59999
    // ms, which is cut down to 59 and not rounded up to 60, and the single millisecond of the
    // second makes 60000 ms, exactly 60 seconds.
    for (const Row& row : {Row{59999, "l:59"}, Row{1, "l:60"}}) {
        m_clock.Advance(row.playedMs);
        ProjectAnalyticsHandler::SendGameOverEvent(false);
        const std::string line = m_analytics->log.back();
        EXPECT_EQ(
            line,
            "vantro3d_game_over_stats{level_id=s:" + GameManager::Instance()->GetLevelName() +
                ",level_number=i:7,powerup_used=b:false,status=s:failed,percentage_complete=i:" +
                std::to_string(Level::GetLevelCompletePercentage()) + ",time=" + row.seconds +
                ",cosmetic_id=s:projectile_default,number_of_shots=i:0}");
    }
    // The expected text above takes the level name from the same call as the event might, so an
    // empty name would match on both sides; this check rules that out.
    EXPECT_FALSE(GameManager::Instance()->GetLevelName().empty());
    ProjectAnalyticsHandler::SendGameOverEvent(true);
    EXPECT_NE(m_analytics->log.back().find(",status=s:completed,"), std::string::npos);
}

TEST_F(GameAnalyticsTest, TheCosmeticDecisionNamesTheCosmeticAndWhetherItWasAccepted) {
    Boot(3);
    // As the prize box and the progress reward decide: a skin owned, a skin passed over.
    auto* cosmetics = TNGameplay::CosmeticManager::Instance();
    cosmetics->UnlockItemWithClientID("projectile_fire", true);
    cosmetics->SkipItemWithClientID("projectile_ice");
    EXPECT_EQ(m_analytics->Starting("cosmetic_unlocked"),
              (std::vector<std::string>{
                  "cosmetic_unlocked{cosmetic_id=s:projectile_fire,accepted=b:true}",
                  "cosmetic_unlocked{cosmetic_id=s:projectile_ice,accepted=b:false}"}));
    // The unlocked skin is now the one the attempt statistics report, and skipping projectile_ice
    // afterwards did not replace it.
    ProjectAnalyticsHandler::SendGameOverEvent(true);
    EXPECT_NE(m_analytics->log.back().find(",cosmetic_id=s:projectile_fire,"), std::string::npos);
}

}  // namespace
