/*
 * Decides when the prize box may open and what it will hold. Keys, the place in the prize order
 * and the visit count are saved integers, so the static methods work without an instance. A level
 * that gives a key adds one to the saved count; TryDoUnlockFlow later compares that count with the
 * price of a box and hands the pop-up nine amounts. Opening changes none of the three numbers
 * here.
 */
#include "screens/PrizeBox/PrizeManager.h"

#include <utility>

#include "core/Tarnel.h"
#include "core/UI/PopUpBase.h"
#include "gameplay/Keys/PrizeKeyManager.h"
#include "screens/BucketGameplaySubmodule.h"
#include "screens/PrizeBox/PopUpPrizeBox.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"
#include "settings/PrizeBoxSettings.h"

ENGINE_REGISTER_COMPONENT(TNGameplay::PrizeManager, "TNGameplay.PrizeManager");

namespace TNGameplay {

namespace {

// Null when any link of the settings chain is missing; the callers then treat the box as disabled
// or the prize as 0 coins.
std::shared_ptr<const TNGameSettings::GameSettings::PrizeBoxSettings> Settings() {
    auto settings = Tarnel::GetGameSettings();
    if (!settings || !settings->gameplaySettings) return nullptr;
    return settings->gameplaySettings->prizeBoxSettings;
}

/// The keys of the levels reach the box through these rules (the layers are linked whole, so
/// this registration is always part of the game).
class PrizeKeyRules final : public PrizeKeyManager::IRules {
public:
    bool WillLevelGiveKey(std::int32_t level) override {
        return PrizeManager::WillLevelGiveKey(level);
    }
    bool TryGiveKey(std::int32_t level) override { return PrizeManager::TryGiveKey(level); }
    std::int32_t GetKeyCount() override { return PrizeManager::GetKeyCount(); }
    bool TryDoUnlockFlow(std::function<void()> callback) override {
        PrizeManager* prizes = PrizeManager::Instance();
        if (prizes) return prizes->TryDoUnlockFlow(std::move(callback));
        // With no manager in the scene the callback still runs, so a caller waiting on it goes on.
        if (callback) callback();
        return false;
    }
};

PrizeKeyRules s_rules;
// The comma expression registers the rules during static initialisation. s_rules is declared above
// it in the same file, so it is already constructed when its address is handed over.
[[maybe_unused]] const bool s_registered = (PrizeKeyManager::SetRules(&s_rules), true);

}  // namespace

bool PrizeManager::IsEnabled() {
    auto settings = Settings();
    return settings && settings->enabled;
}

bool PrizeManager::WillLevelGiveKey(std::int32_t level) {
    auto settings = Settings();
    // IsEnabled is false for missing settings, so the && also guards the dereference.
    return IsEnabled() && settings->GivesKeyOnLevel(level);
}

bool PrizeManager::TryGiveKey(std::int32_t level) {
    if (!WillLevelGiveKey(level)) return false;
    Tarnel::IncrementAndSetInt(BucketGameplaySubmodule::PRIZE_BOX_KEYS, {}, 1);
    return true;
}

void PrizeManager::DebugGiveKey() {
    Tarnel::IncrementAndSetInt(BucketGameplaySubmodule::PRIZE_BOX_KEYS, {}, 1);
}

std::int32_t PrizeManager::GetKeyCount() {
    return Tarnel::GetInt(BucketGameplaySubmodule::PRIZE_BOX_KEYS, 0);
}

std::int64_t PrizeManager::GetWrappedPrize(std::int32_t index) {
    auto settings = Settings();
    if (!settings) return 0;
    return settings->GetPrizeAmount(
        index, Tarnel::GetInt(BucketGameplaySubmodule::VISITS_TO_PRIZE_BOX_SCREEN, 0));
}

std::array<std::int64_t, PrizeManager::NUMBER_OF_PRIZES> PrizeManager::GetNextUnlocks() {
    const std::int32_t current =
        Tarnel::GetInt(BucketGameplaySubmodule::PRIZE_BOX_CURRENT_INDEX, 0);
    std::array<std::int64_t, NUMBER_OF_PRIZES> amounts{};
    // With a saved index of 4 this asks for prizes 4 to 12; GetPrizeAmount deals with an index
    // past the end of the list.
    for (int i = 0; i < NUMBER_OF_PRIZES; ++i) amounts[i] = GetWrappedPrize(current + i);
    return amounts;
}

bool PrizeManager::TryDoUnlockFlow(std::function<void()> callback) {
    // Must come before the key check: the keys are taken as the box closes, so the count still
    // allows a second box while one shows.
    if (PopUpPrizeBox::IsShowing()) return false;
    if (IsEnabled() && GetKeyCount() >= KEYS_NEEDED_FOR_UNLOCK) {
        // The callback runs when the box closes; it is kept so that a box that cannot be shown
        // still lets the chain go on.
        auto pending = std::make_shared<std::function<void()>>(std::move(callback));
        auto* box = TNCore::UI::PopUpBase::ShowPopup<PopUpPrizeBox>(PopUpPrizeBox::TEMPLATE_PATH,
                                                                    [pending] {
                                                                        if (*pending) (*pending)();
                                                                    });
        if (box) {
            box->Config(GetNextUnlocks());
            return true;
        }
        if (*pending) (*pending)();
        return false;
    }
    if (callback) callback();
    return false;
}

}  // namespace TNGameplay
