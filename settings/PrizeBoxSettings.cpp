/*
 * Answers the prize box's questions from the group's raw numbers: whether a level gives a key,
 * what a chest pays, which chest holds the cosmetic. Both list lookups first pass their index
 * through SettingsMath::WrapIndex and take a negative result as no entry. The answers depend on
 * the mapped fields and the arguments alone, so the caller keeps the count of visits.
 */
#include "settings/PrizeBoxSettings.h"

#include <cmath>
#include <limits>

#include "settings/SettingsMath.h"

namespace TNGameSettings {

bool GameSettings::PrizeBoxSettings::GivesKeyOnLevel(std::int32_t levelIndex) const {
    // An interval of 0 or less would divide by zero: such a document gives no keys.
    if (giveKeyEveryX <= 0) return false;
    // Level 0 needs its own test because 0 is a multiple of any interval: with giveKeyEveryX 3,
    // levels 3 and 6 give a key and level 0 does not.
    return levelIndex != 0 && levelIndex % giveKeyEveryX == 0;
}

std::int32_t GameSettings::PrizeBoxSettings::GetPrizeAmount(std::int32_t index,
                                                            std::int32_t visits) const {
    if (!prizeOrder) return 0;
    const std::int32_t at = SettingsMath::WrapIndex(
        index, static_cast<std::int32_t>(prizeOrder->size()), repeatLastXPrizeOrder);
    if (at < 0) return 0;
    // Working in double keeps visits + 1 from overflowing: scalar 1.5, second visit (visits 1) and
    // base 25 give 75.
    const double amount = static_cast<double>(prizeOrderScalar) *
                          (static_cast<double>(visits) + 1.0) * (*prizeOrder)[at];
    if (!std::isfinite(amount)) return 0;
    const double rounded = std::nearbyint(amount);  // halves to even
    // Clamps before the cast, since converting an out-of-range double to an integer is undefined.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded < lo ? lo : (rounded > hi ? hi : rounded));
}

std::int32_t GameSettings::PrizeBoxSettings::GetCosmeticUnlockOrdinal(std::int32_t visits) const {
    if (!cosmeticUnlockOrder) return -1;
    const std::int32_t at =
        SettingsMath::WrapIndex(visits, static_cast<std::int32_t>(cosmeticUnlockOrder->size()),
                                repeatLastCosmeticUnlockOrder);
    return at < 0 ? -1 : (*cosmeticUnlockOrder)[at];
}

std::int64_t GameSettings::PrizeBoxSettings::GetTimeBeforeNoThanksSeconds() const {
    // The division drops the remainder: 2999 ms gives 2 seconds, 999 ms gives 0.
    return timeBeforeNoThanksAppears > 0 ? timeBeforeNoThanksAppears / 1000 : 0;
}

void GameSettings::PrizeBoxSettings::AddMappings() {
    AddMapping("giveKeyEveryX", &PrizeBoxSettings::giveKeyEveryX);
    AddMapping("prizeOrder", &PrizeBoxSettings::prizeOrder);
    AddMapping("cosmeticUnlockOrder", &PrizeBoxSettings::cosmeticUnlockOrder);
    AddMapping("adLocation", &PrizeBoxSettings::adLocation);
    AddMapping("timeBeforeNoThanksAppears", &PrizeBoxSettings::timeBeforeNoThanksAppears);
    AddMapping("forceCosmeticAfterX", &PrizeBoxSettings::forceCosmeticAfterX);
    AddMapping("repeatLastXPrizeOrder", &PrizeBoxSettings::repeatLastXPrizeOrder);
    AddMapping("enabled", &PrizeBoxSettings::enabled);
    AddMapping("repeatLastCosmeticUnlockOrder", &PrizeBoxSettings::repeatLastCosmeticUnlockOrder);
    AddMapping("prizeOrderScalar", &PrizeBoxSettings::prizeOrderScalar);
}

}  // namespace TNGameSettings
