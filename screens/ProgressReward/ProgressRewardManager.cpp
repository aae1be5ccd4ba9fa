/*
 * Reads and writes each skin's saved percentage, looks up the step a level adds, and decides
 * whether a won level may open the pop-up. Settings are fetched anew on each query, and a null on
 * the way to them reads as switched off or as a step of 0. Progress sits in the save store under
 * one key, told apart by client ID, and is not cached here. The entry point makes its checks
 * first, then hands the callback to the pop-up, which answers from then on.
 */
#include "screens/ProgressReward/ProgressRewardManager.h"

#include <utility>

#include "core/Tarnel.h"
#include "core/UI/PopUpBase.h"
#include "screens/BucketGameplaySubmodule.h"
#include "screens/Cosmetics/CosmeticManager.h"
#include "screens/ProgressReward/PopUpProgressReward.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"
#include "settings/ProgressRewardSettings.h"

ENGINE_REGISTER_COMPONENT(TNGameplay::ProgressRewardManager, "TNGameplay.ProgressRewardManager");

namespace TNGameplay {

namespace {

std::shared_ptr<const TNGameSettings::GameSettings::ProgressRewardSettings> Settings() {
    auto settings = Tarnel::GetGameSettings();
    if (!settings || !settings->gameplaySettings) return nullptr;
    return settings->gameplaySettings->progressRewardSettings;
}

}  // namespace

// A function-local static is built on first use, so code that subscribes early cannot meet an
// event that does not exist yet.
ProgressRewardManager::BaiscDelegate& ProgressRewardManager::ItemFillStartedEvent() {
    static BaiscDelegate s_event;
    return s_event;
}

ProgressRewardManager::StringDelegate& ProgressRewardManager::ItemFillEndedEvent() {
    static StringDelegate s_event;
    return s_event;
}

void ProgressRewardManager::ClearEvents() {
    ItemFillStartedEvent().Clear();
    ItemFillEndedEvent().Clear();
}

bool ProgressRewardManager::IsEnabled() {
    auto settings = Settings();
    return settings && settings->isEnabled;
}

float ProgressRewardManager::GetRewardProgressFromClientID(const std::string& clientID) {
    return Tarnel::GetFloat(BucketGameplaySubmodule::PROGRESS_REWARD_CURRENT_PROGRESS, 0.f,
                            clientID);
}

void ProgressRewardManager::SetNewProgressForClientID(const std::string& clientID, float percent) {
    Tarnel::SetFloat(BucketGameplaySubmodule::PROGRESS_REWARD_CURRENT_PROGRESS, percent, clientID);
}

bool ProgressRewardManager::HasProgressedEnoughToUnlock(const std::string& clientID) {
    // Compares the unrounded value: a saved 99.5 is not enough, 100 is.
    return GetRewardProgressFromClientID(clientID) >= TARGET_PERCENT;
}

int ProgressRewardManager::GetRewardIncreaseForLevel(std::int32_t levelIndex) {
    auto settings = Settings();
    return settings ? settings->GetProgressStep(levelIndex) : 0;
}

int ProgressRewardManager::GetDefaultReward() {
    auto settings = Settings();
    return settings ? settings->progressTowardsRewardDefault : 0;
}

void ProgressRewardManager::TryDoUnlockFlow(std::int32_t levelIndex, ResultCallback callback) {
    // Holds `callback` by reference and skips an empty one. It must not be used after the
    // std::move below, which leaves `callback` in an unspecified state.
    auto report = [&callback](Result result) {
        if (callback) callback(result);
    };
    CosmeticManager* cosmetics = CosmeticManager::Instance();
    // The null test has to stay first, because the next test goes through the pointer.
    if (!cosmetics || cosmetics->HasUnlockedAllItemsInCosmeticOrder() || !IsEnabled()) {
        report(Result::PopupNotShown);
        return;
    }
    if (PopUpProgressReward::IsShowing()) return;
    // Without a skin to offer the bar would have nothing to fill: the chain goes on instead.
    if (!cosmetics->GetNextUnlock(false)) {
        report(Result::PopupNotShown);
        return;
    }
    auto* popup = TNCore::UI::PopUpBase::ShowPopup<PopUpProgressReward>(
        PopUpProgressReward::TEMPLATE_PATH, nullptr);
    if (!popup) {
        report(Result::PopupNotShown);
        return;
    }
    popup->Config(levelIndex, std::move(callback));
}

}  // namespace TNGameplay
