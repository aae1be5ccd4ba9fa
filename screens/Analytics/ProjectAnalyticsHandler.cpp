/*
 * Collects the figures of a level attempt from the game, cannon, multi-shot, progress and cosmetic
 * classes and sends them as one event; a second event reports a cosmetic decision. The values are
 * read at the moment GameOverParameters runs, so it has to be called while the attempt's state is
 * still in place. Sources fetched as pointers are tested first and give a neutral value when
 * absent, so the event keeps its eight parameters.
 */
#include "screens/Analytics/ProjectAnalyticsHandler.h"

#include <cstdint>

#include "core/Locator/AnalyticsAccess.h"
#include "core/Revovavo.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Cannon/LevelLink.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/MultiShot/MultiShotManager.h"
#include "screens/Cosmetics/CosmeticManager.h"
#include "screens/Progress/GameProgressManager.h"

namespace {

using AnalyticsParam = TNAnalytics::IAnalyticsHandler::Param;

bool MultiShotInUse() {
    MultiShotManager* multiShot = MultiShotManager::Instance();
    return multiShot && multiShot->MultiShotActive();
}

// Without a default cannon the count is 0, the same figure as for a cannon that has not fired.
std::int32_t ShotsTaken() {
    Cannon* cannon = LevelLink::DefaultCannon();
    return cannon ? static_cast<std::int32_t>(cannon->GetShotsTaken()) : 0;
}

/// The equipped cosmetic's client id.
std::string EquippedCosmeticId() {
    TNGameplay::CosmeticManager* cosmetics = TNGameplay::CosmeticManager::Instance();
    return cosmetics ? cosmetics->GetClientIDOfCurrentCosmetic() : std::string();
}

}  // namespace

std::vector<AnalyticsParam> ProjectAnalyticsHandler::GameOverParameters(bool complete) {
    GameManager* game = GameManager::Instance();
    // Read in the order the event lists them.
    const std::string levelName = game ? game->GetLevelName() : std::string();
    // The progress level is raised by one for the event, so a CurrentLevel of 4 is sent as 5.
    const std::int32_t levelNumber = TNGameplay::GameProgressManager::CurrentLevel() + 1;
    const bool powerUpUsed = MultiShotInUse();
    const std::string status = complete ? "completed" : "failed";
    const std::int32_t percentage = Level::GetLevelCompletePercentage();
    // Whole seconds: the fraction is dropped, so 59 999 ms is 59.
    const std::int64_t seconds = game ? game->GetLevelTime() / 1000 : 0;
    const std::string cosmeticId = EquippedCosmeticId();
    const std::int32_t shots = ShotsTaken();

    return {
        {"level_id", levelName},
        {"level_number", levelNumber},
        {Param::POWERUP_USED, powerUpUsed},
        {"status", status},
        {"percentage_complete", percentage},
        {"time", seconds},
        {Param::COSMETIC_ID, cosmeticId},
        {Param::NUMBER_OF_SHOTS, shots},
    };
}

void ProjectAnalyticsHandler::SendGameOverEvent(bool complete) {
    // Gathered before the service is looked up, so the sources are read even when no event goes
    // out.
    std::vector<AnalyticsParam> parameters = GameOverParameters(complete);
    if (auto* analytics = TNCore::Revovavo::Instance().Analytics())
        analytics->SendEvent(Event::GAME_OVER, parameters);
}

void ProjectAnalyticsHandler::CosmeticUnlocked(const std::string& clientId, bool accepted) {
    if (auto* analytics = TNCore::Revovavo::Instance().Analytics())
        analytics->SendEvent(Event::COSMETIC_UNLOCKED,
                             std::vector<AnalyticsParam>{{Param::COSMETIC_ID, clientId},
                                                         {Param::ACCEPTED, accepted}});
}
