#pragma once
// Settings group "rewardAdBlockerSettings": the screen blocker while a rewarded video loads.

#include <algorithm>
#include <cstdint>

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct RewardAdBlockerSettings : TNServer::ServerObjectBase {
    bool enabled = false;
    /// After this the blocker makes its last attempt, milliseconds.
    std::int64_t duration = 0;
    /// A further wait (at least MIN_OVERTIME_TO_KILL) before it gives up, milliseconds.
    std::int64_t overtimeToKill = 0;
    /// Interval of the attempts to show the video, milliseconds.
    std::int64_t retryInterval = 0;

    static constexpr std::int64_t MIN_OVERTIME_TO_KILL = 1000;
    std::int64_t GetEffectiveOvertimeToKill() const {
        return std::max(MIN_OVERTIME_TO_KILL, overtimeToKill);
    }

    void AddMappings() override {
        AddMapping("enabled", &RewardAdBlockerSettings::enabled);
        AddMapping("duration", &RewardAdBlockerSettings::duration);
        AddMapping("overtimeToKill", &RewardAdBlockerSettings::overtimeToKill);
        AddMapping("retryInterval", &RewardAdBlockerSettings::retryInterval);
    }
};

}  // namespace TNGameSettings
