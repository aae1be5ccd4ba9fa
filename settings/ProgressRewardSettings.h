#pragma once
// Settings group "progressRewardSettings": the bar that fills towards the next cosmetic.

#include <cstdint>

#include "settings/GameSettingsClass.h"

namespace TNGameSettings {

struct GameSettings::ProgressRewardSettings : TNServer::ServerObjectBase {
    /// Percent added after a won level.
    std::int32_t progressTowardsRewardDefault = 0;
    /// Per level index, a step that replaces the default when present and 0 or more.
    TNServer::Array<std::int32_t> progressTowardsRewardOverride;
    std::int64_t fillLerpTime = 0;  // milliseconds
    bool isEnabled = false;
    TNServer::Text adLocation;
    std::int64_t timeBeforeNoThanksShown = 0;  // milliseconds

    /// The percent a won level with this index adds.
    std::int32_t GetProgressStep(std::int32_t levelIndex) const {
        if (progressTowardsRewardOverride && levelIndex >= 0 &&
            levelIndex < static_cast<std::int32_t>(progressTowardsRewardOverride->size())) {
            const std::int32_t step = (*progressTowardsRewardOverride)[levelIndex];
            if (step >= 0) return step;
        }
        return progressTowardsRewardDefault;
    }

    void AddMappings() override {
        AddMapping("progressTowardsRewardDefault",
                   &ProgressRewardSettings::progressTowardsRewardDefault);
        AddMapping("progressTowardsRewardOverride",
                   &ProgressRewardSettings::progressTowardsRewardOverride);
        AddMapping("fillLerpTime", &ProgressRewardSettings::fillLerpTime);
        AddMapping("isEnabled", &ProgressRewardSettings::isEnabled);
        AddMapping("adLocation", &ProgressRewardSettings::adLocation);
        AddMapping("timeBeforeNoThanksShown", &ProgressRewardSettings::timeBeforeNoThanksShown);
    }
};

}  // namespace TNGameSettings
