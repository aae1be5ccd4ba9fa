#pragma once
// The reward steps the screens run between levels: the prize-box key unlock and the progress
// towards the next skin (the progress-reward pop-up). Each step calls its continuation exactly
// once, so the chain between levels never stops; the screens read the prize box's switch where
// their own timing depends on it. Main thread only.

#include <cstdint>
#include <functional>

#include "screens/ProgressReward/ProgressRewardManager.h"

namespace BetweenLevelSteps {

/// How the progress-reward step ended.
using RewardResult = TNGameplay::ProgressRewardManager::Result;

/// The prize box's settings switch; false without settings.
bool IsPrizeBoxEnabled();
/// The prize-box keys held (saved "prize_box_keys", 0 when none).
std::int32_t GetKeyCount();
/// The key step: opens the prize box when it can and returns true, calling `callback` when the
/// box closes; otherwise calls `callback` (may be empty) at once and returns false.
bool TryShowKeyUnlock(std::function<void()> callback);
/// The progress-reward step for the level just won: reports how it ended through `callback`;
/// without the pop-up it reports PopupNotShown at once.
void TryDoProgressReward(std::int32_t levelIndex, std::function<void(RewardResult)> callback);

}  // namespace BetweenLevelSteps
