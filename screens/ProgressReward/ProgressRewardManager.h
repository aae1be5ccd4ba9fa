#pragma once
// The progress towards the next skin: the saved percentage of each skin, the step a won level
// adds, the feature switch, the entry point that opens the progress-reward pop-up for the
// level-complete screen, and the two events that mark the start and end of a bar fill. Every
// path of the entry point reports exactly one result, so the level-complete chain always goes
// on: also when there is no skin to offer or the pop-up cannot be shown. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Event.h"

namespace TNGameplay {

class ProgressRewardManager : public TNCore::Utils::SceneSingleton<ProgressRewardManager> {
public:
    static constexpr int TARGET_PERCENT = 100;

    enum class Result {
        AdRewardShown = 0,
        RewardRejected = 1,
        RewardInProgress = 2,
        PopupNotShown = 3
    };
    using ResultCallback = std::function<void(Result)>;
    using BaiscDelegate = Engine::Event<>;
    using StringDelegate = Engine::Event<const std::string&>;

    static BaiscDelegate& ItemFillStartedEvent();
    static StringDelegate& ItemFillEndedEvent();
    static void SendItemFillStartedEvent() { ItemFillStartedEvent().Invoke(); }
    static void SendItemFillEndedEvent(const std::string& clientID) {
        ItemFillEndedEvent().Invoke(clientID);
    }
    static void ClearEvents();

    static bool IsEnabled();
    static float GetRewardProgressFromClientID(const std::string& clientID);
    static void SetNewProgressForClientID(const std::string& clientID, float percent);
    static bool HasProgressedEnoughToUnlock(const std::string& clientID);
    static int GetRewardIncreaseForLevel(std::int32_t levelIndex);
    static int GetDefaultReward();
    static void UserSkippedReward(const std::string& clientID) {
        SetNewProgressForClientID(clientID, 0.f);
    }

    /// Opens the pop-up for the won level `levelIndex`, which reports its result through
    /// `callback`; reports PopupNotShown at once when every ordered skin is owned, the feature
    /// is off, no skin is left to offer or the pop-up cannot be shown. While the pop-up shows,
    /// a second call does nothing.
    void TryDoUnlockFlow(std::int32_t levelIndex, ResultCallback callback);
};

}  // namespace TNGameplay
