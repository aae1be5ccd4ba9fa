/*
 * Wraps the prize-box and progress-reward managers so that the screens can chain on their
 * callbacks whether or not those managers exist. With a manager the callback is handed over to it;
 * without one it runs inside the call.
 */
#include "screens/Screens/BetweenLevelSteps.h"

#include <utility>

#include "core/Tarnel.h"
#include "gameplay/Keys/PrizeKeyManager.h"
#include "screens/BucketGameplaySubmodule.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"

namespace BetweenLevelSteps {

bool IsPrizeBoxEnabled() {
    auto settings = Tarnel::GetGameSettings();
    if (!settings) return false;
    auto gameplay = settings->GetGameplaySettings();
    return gameplay && gameplay->GetPrizeBoxSettings()->enabled;
}

std::int32_t GetKeyCount() {
    return Tarnel::GetInt(BucketGameplaySubmodule::PRIZE_BOX_KEYS, 0);
}

bool TryShowKeyUnlock(std::function<void()> callback) {
    // The callback is moved just on the path that returns, so the fallback below still holds it.
    if (PrizeKeyManager* keys = PrizeKeyManager::Instance())
        return keys->TryShowKeyUnlock(std::move(callback));
    if (callback) callback();
    return false;
}

void TryDoProgressReward(std::int32_t levelIndex, std::function<void(RewardResult)> callback) {
    if (auto* rewards = TNGameplay::ProgressRewardManager::Instance())
        rewards->TryDoUnlockFlow(levelIndex, std::move(callback));
    else if (callback)
        callback(RewardResult::PopupNotShown);
}

}  // namespace BetweenLevelSteps
