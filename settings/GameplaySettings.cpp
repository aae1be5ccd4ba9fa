/*
 * Registers the keys of the gameplay group and maps a level number to a place in the level list.
 * AddMappings takes the three meta-game groups first and leaves the rest to GameplayAddMappings.
 * Groups a document omits stay null here, apart from the threshold group, and the header's
 * accessors replace null with defaults.
 */
#include "settings/GameplaySettings.h"

#include "settings/SettingsMath.h"

namespace TNGameSettings {

GameSettings::GameplaySettings::GameplaySettings()
    : controlPerformanceMemoryThreshold(std::make_shared<ThresHold>()) {}

// With levelCount 10 and repeatLastXLevels 3, index 10 steps back to 7 and index 13 goes through
// 10 to 7, so places 7 to 9 repeat. A setting of 0 counts as 1, which repeats the last level
// alone. Callers must handle the -1 of an empty list before indexing.
std::int32_t GameSettings::GameplaySettings::GetLevelIndexInList(std::int32_t levelIndex,
                                                                 std::int32_t levelCount) const {
    return SettingsMath::WrapIndex(levelIndex, levelCount, repeatLastXLevels);
}

void GameSettings::GameplaySettings::AddMappings() {
    AddMapping("prizeBoxSettings", &GameplaySettings::prizeBoxSettings);
    AddMapping("cosmeticSettings", &GameplaySettings::cosmeticSettings);
    AddMapping("progressRewardSettings", &GameplaySettings::progressRewardSettings);
    GameplayAddMappings();
}

void GameSettings::GameplaySettings::GameplayAddMappings() {
    AddMapping("controlPerformanceMemoryThreshold",
               &GameplaySettings::controlPerformanceMemoryThreshold);
    AddMapping("repeatLastXLevels", &GameplaySettings::repeatLastXLevels);
    AddMapping("aimLineDistanceAfterWallBounce", &GameplaySettings::aimLineDistanceAfterWallBounce);
    AddMapping("repelSettings", &GameplaySettings::repelSettings);
    AddMapping("projectileSpeed", &GameplaySettings::projectileSpeed);
    AddMapping("projectileCollisionsUntilDead", &GameplaySettings::projectileCollisionsUntilDead);
    AddMapping("introduceMultiShotOnLevel", &GameplaySettings::introduceMultiShotOnLevel);
    AddMapping("numMultiShotCannons", &GameplaySettings::numMultiShotCannons);
    AddMapping("maxDistBetweenMultiShotCannons", &GameplaySettings::maxDistBetweenMultiShotCannons);
    AddMapping("maxNumProjectilesOnScreen", &GameplaySettings::maxNumProjectilesOnScreen);
    // Both delays are stored in milliseconds as received. Readers of the seconds helpers lose the
    // fraction: 1500 reads as 1, and 999 reads as 0, the same as no delay.
    AddMapping("delayBetweenShots", &GameplaySettings::delayBetweenShots);
    AddMapping("delayBetweenMultiShots", &GameplaySettings::delayBetweenMultiShots);
    AddMapping("skipButtonActive", &GameplaySettings::skipButtonActive);
    AddMapping("maxLowEndProjectilesOnScreen", &GameplaySettings::maxLowEndProjectilesOnScreen);
    AddMapping("ignoreCollisionsSizeThreshold", &GameplaySettings::ignoreCollisionsSizeThreshold);
    AddMapping("useRayCastCollision", &GameplaySettings::useRayCastCollision);
    AddMapping("audioVersion", &GameplaySettings::audioVersion);
    AddMapping("levelOverrideSettings", &GameplaySettings::levelOverrideSettings);
    AddMapping("audioEnabled", &GameplaySettings::audioEnabled);
    AddMapping("progressRewardScreenAfterChestUnlockScreen",
               &GameplaySettings::progressRewardScreenAfterChestUnlockScreen);
    // Also in milliseconds; the default 10000 reads as 10 seconds, and a negative value reads as
    // 0.
    AddMapping("forceOutOfShotTimer", &GameplaySettings::forceOutOfShotTimer);
}

}  // namespace TNGameSettings
