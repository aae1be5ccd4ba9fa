#pragma once
// Settings group "gameplaySettings": the game's tuning of the cannon, projectiles, multi-shot,
// aim line, levels, audio, prize box, cosmetics and progress reward. Durations are integer
// milliseconds; the Get...Seconds helpers give the whole seconds the readers use (integer
// division, never negative).

#include <cstdint>
#include <memory>

#include "settings/CosmeticSettings.h"
#include "settings/GameSettingsClass.h"
#include "settings/LevelOverrideSettings.h"
#include "settings/PrizeBoxSettings.h"
#include "settings/ProgressRewardSettings.h"
#include "settings/RepelSettings.h"
#include "settings/ThresHold.h"

namespace TNGameSettings {

struct GameSettings::GameplaySettings : TNServer::ServerObjectBase {
    GameplaySettings();

    // Members in declared order.
    std::shared_ptr<ThresHold> controlPerformanceMemoryThreshold;  // created with the group
    std::int32_t repeatLastXLevels = 0;
    float aimLineDistanceAfterWallBounce = 0.f;
    std::shared_ptr<RepelSettings> repelSettings;
    float projectileSpeed = 50.f;
    std::int32_t projectileCollisionsUntilDead = 10;
    std::int32_t introduceMultiShotOnLevel = 0;
    float maxDistBetweenMultiShotCannons = 0.f;
    /// Most cannons in total during multi-shot, the default one included.
    std::int32_t numMultiShotCannons = 0;
    std::int32_t maxNumProjectilesOnScreen = 0;
    std::int64_t delayBetweenShots = 0;
    std::int64_t delayBetweenMultiShots = 0;
    bool skipButtonActive = false;
    std::int32_t maxLowEndProjectilesOnScreen = 0;
    /// A cut half whose bounds size has a squared length below this becomes a ghost.
    float ignoreCollisionsSizeThreshold = 0.f;
    bool useRayCastCollision = false;
    /// 1 selects the alternative sound list.
    std::int32_t audioVersion = 0;
    std::shared_ptr<LevelOverrideSettings> levelOverrideSettings;
    bool audioEnabled = true;
    bool progressRewardScreenAfterChestUnlockScreen = true;
    std::int32_t forceOutOfShotTimer = 10000;
    std::shared_ptr<PrizeBoxSettings> prizeBoxSettings;
    std::shared_ptr<CosmeticSettings> cosmeticSettings;
    std::shared_ptr<ProgressRewardSettings> progressRewardSettings;

    std::shared_ptr<const ThresHold> GetControlPerformanceMemoryThreshold() const {
        return OrDefaults(controlPerformanceMemoryThreshold);
    }
    std::shared_ptr<const RepelSettings> GetRepelSettings() const {
        return OrDefaults(repelSettings);
    }
    std::shared_ptr<const LevelOverrideSettings> GetLevelOverrideSettings() const {
        return OrDefaults(levelOverrideSettings);
    }
    std::shared_ptr<const PrizeBoxSettings> GetPrizeBoxSettings() const {
        return OrDefaults(prizeBoxSettings);
    }
    std::shared_ptr<const CosmeticSettings> GetCosmeticSettings() const {
        return OrDefaults(cosmeticSettings);
    }
    std::shared_ptr<const ProgressRewardSettings> GetProgressRewardSettings() const {
        return OrDefaults(progressRewardSettings);
    }

    /// The index inside a level list of `levelCount` that level `levelIndex` plays: past the end
    /// it steps back by repeatLastXLevels (at least 1), so the last levels repeat; -1 for an
    /// empty list.
    std::int32_t GetLevelIndexInList(std::int32_t levelIndex, std::int32_t levelCount) const;
    std::int64_t GetDelayBetweenShotsSeconds() const { return WholeSeconds(delayBetweenShots); }
    std::int64_t GetDelayBetweenMultiShotsSeconds() const {
        return WholeSeconds(delayBetweenMultiShots);
    }
    std::int64_t GetForceOutOfShotTimerSeconds() const { return WholeSeconds(forceOutOfShotTimer); }

    static std::int64_t WholeSeconds(std::int64_t milliseconds) {
        return milliseconds > 0 ? milliseconds / 1000 : 0;
    }

    void AddMappings() override;

private:
    /// The gameplay keys after the three meta-game groups.
    void GameplayAddMappings();
};

}  // namespace TNGameSettings
