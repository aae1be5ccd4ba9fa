#pragma once
// The game's own analytics events: the statistics of one level attempt when it ends, and the
// player's decision on a cosmetic. Both go through the analytics access object of the service
// locator, which does nothing while no analytics service exists. Parameters are sent in the
// order listed here; the names are the event names the dashboards know. Main thread only.

#include <string>
#include <vector>

#include "core/Services/IAnalyticsHandler.h"

class ProjectAnalyticsHandler {
public:
    struct Event {
        static constexpr const char* COSMETIC_UNLOCKED = "cosmetic_unlocked";
        static constexpr const char* GAME_OVER = "vantro3d_game_over_stats";
    };
    struct Param {
        static constexpr const char* COSMETIC_ID = "cosmetic_id";
        static constexpr const char* ACCEPTED = "accepted";
        static constexpr const char* POWERUP_USED = "powerup_used";
        static constexpr const char* NUMBER_OF_SHOTS = "number_of_shots";
    };

    /// The statistics of the attempt, taken now: "level_id" (scene name), "level_number"
    /// (progress level + 1), "powerup_used", "status" ("completed" or "failed"),
    /// "percentage_complete" (0..100), "time" (whole seconds since play started),
    /// "cosmetic_id", "number_of_shots" (shots of the level's default cannon).
    static void SendGameOverEvent(bool complete);
    /// The parameters SendGameOverEvent sends, in their order.
    static std::vector<TNAnalytics::IAnalyticsHandler::Param> GameOverParameters(bool complete);
    /// "cosmetic_unlocked" with "cosmetic_id" and "accepted".
    static void CosmeticUnlocked(const std::string& clientId, bool accepted);
};
