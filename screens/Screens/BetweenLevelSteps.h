#pragma once
// The reward steps the screens run between levels: the prize-box key unlock and the progress
// towards the next cosmetic. The prize-box pop-up and the progress-reward pop-up are not part
// of this build, so both steps continue at once; their settings (the prize box's "enabled" and
// the progress reward's "isEnabled") are off by default, and the screens read them where the
// screens' own timing depends on them. Main thread only.

#include <cstdint>
#include <functional>

namespace BetweenLevelSteps {

/// How the progress-reward step ended.
enum class RewardResult {
    AdRewardShown = 0,
    RewardRejected = 1,
    RewardInProgress = 2,
    PopupNotShown = 3
};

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
