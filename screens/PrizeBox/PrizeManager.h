#pragma once
// The prize box's rules outside its pop-up: which levels give a key, the keys held, the nine coin
// amounts of the next box and when the box opens. Amounts grow with the boxes already closed and
// stay defined for any settings (an empty list gives 0 coins, a repeat size of 0 or less steps
// back by one). Main thread only.

#include <array>
#include <cstdint>
#include <functional>

#include "core/Utils/SceneSingleton.h"

namespace TNGameplay {

class PrizeManager : public TNCore::Utils::SceneSingleton<PrizeManager> {
public:
    static constexpr int NUMBER_OF_PRIZES = 9;
    static constexpr int KEYS_NEEDED_FOR_UNLOCK = 3;

    static bool IsEnabled();
    static bool WillLevelGiveKey(std::int32_t level);
    /// One more key when the level gives one.
    static bool TryGiveKey(std::int32_t level);
    static void DebugGiveKey();
    static std::int32_t GetKeyCount();
    /// The amount of the chest at `index` of the prize order (its tail repeating past the end),
    /// scaled by the boxes already closed.
    static std::int64_t GetWrappedPrize(std::int32_t index);
    static std::array<std::int64_t, NUMBER_OF_PRIZES> GetNextUnlocks();
    /// Opens the box when it is enabled and at least three keys are held: true, and `callback`
    /// runs once the box has closed. While a box shows: false, nothing called. Otherwise
    /// `callback` runs at once and the result is false.
    bool TryDoUnlockFlow(std::function<void()> callback);
};

}  // namespace TNGameplay
