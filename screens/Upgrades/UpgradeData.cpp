/*
 * Turns a level into a coin cost and a benefit value, tells when buying must stop, and lists
 * doubtful parameters. GetCost and GetValue choose their curve in the same order: a manual table
 * first, then exponential, quadratic and linear. Costs pass through saturating helpers into whole
 * 64-bit coins, whereas values stay in single precision. None of these calls changes the data, so
 * the caller supplies the level each time.
 */
#include "screens/Upgrades/UpgradeData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Reflection.h"
#include "screens/Bank/SimpleBank.h"

namespace TNGameplay {

std::int64_t SaturatingCoins(double value) {
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
    // Every comparison with NaN is false, so without this test it would reach the cast below,
    // whose result is undefined for NaN.
    if (std::isnan(value)) return top;
    // 2^63 is exactly representable; every double below it converts without overflow.
    if (value >= 9223372036854775808.0) return top;
    if (value <= -9223372036854775808.0) return bottom;
    return static_cast<std::int64_t>(value);  // truncates toward zero
}

// Compares the fraction above the floor with one half, which also works below zero: 2.5 gives 2,
// 3.5 gives 4 and -2.5 gives -2.
double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1.0;
    // For a negative odd floor fmod returns -1, not 1, so the test compares with zero: -3 is odd
    // and moves up to -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

namespace {

std::int64_t SaturatingMul(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    // The signs of the factors tell which way the product overflowed: different signs saturate at
    // the minimum, equal signs at the maximum.
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                                  : std::numeric_limits<std::int64_t>::max();
    return product;
}

/// L × L as the curves take it: in single precision, truncated to whole units.
float SquaredLevel(std::int32_t level) {
    // Single precision holds whole numbers exactly up to 16777216, so large squares are rounded:
    // level 4097 gives 16785408 rather than 16785409.
    const float l = static_cast<float>(level);
    return static_cast<float>(SaturatingCoins(static_cast<double>(l * l)));
}

}  // namespace

void UpgradeCost::Reflect(Engine::FieldList& f) {
    f.Field("exponential", &UpgradeCost::exponential)
        .Field("quadratic", &UpgradeCost::quadratic)
        .Field("initialValue", &UpgradeCost::initialValue)
        .Field("increaseValue", &UpgradeCost::increaseValue)
        .Field("numberOfUpgradesUnaffordableBeforeFreeOffer",
               &UpgradeCost::numberOfUpgradesUnaffordableBeforeFreeOffer)
        .Field("videoRewardAdLocation", &UpgradeCost::videoRewardAdLocation)
        .Field("adPersistsWhenIgnored", &UpgradeCost::adPersistsWhenIgnored)
        .Field("gamesPlayedThisBootBeforeAdsOffered",
               &UpgradeCost::gamesPlayedThisBootBeforeAdsOffered)
        .Field("attemptsWhilstAvailableBeforeUpgradeHint",
               &UpgradeCost::attemptsWhilstAvailableBeforeUpgradeHint)
        .Field("manualEntry", &UpgradeCost::manualEntry);
}

void UpgradeValue::Reflect(Engine::FieldList& f) {
    f.Field("exponential", &UpgradeValue::exponential)
        .Field("quadratic", &UpgradeValue::quadratic)
        .Field("initialValue", &UpgradeValue::initialValue)
        .Field("increaseValue", &UpgradeValue::increaseValue)
        .Field("manualEntry", &UpgradeValue::manualEntry);
}

void UpgradeLevelCap::Reflect(Engine::FieldList& f) {
    f.Field("isCapped", &UpgradeLevelCap::isCapped)
        .Field("cappedInternal", &UpgradeLevelCap::cappedInternal)
        .Field("maxLevel", &UpgradeLevelCap::maxLevel);
}

void UpgradeData::Reflect(Engine::FieldList& f) {
    f.Field("m_costFormat", &UpgradeData::m_costFormat)
        .Field("m_benefitFormat", &UpgradeData::m_benefitFormat)
        .Field("m_name", &UpgradeData::m_name)
        .Field("m_cost", &UpgradeData::m_cost)
        .Field("m_value", &UpgradeData::m_value)
        .Field("m_levelCap", &UpgradeData::m_levelCap)
        .Field("m_freeUpgradeAfterUpgrading", &UpgradeData::m_freeUpgradeAfterUpgrading)
        .Field("m_order", &UpgradeData::m_order);
}

// A level below zero is priced as level 0. A filled manual table overrides both curve flags, and
// exponential wins when both flags are set.
std::int64_t UpgradeData::GetCost(std::int32_t level) const {
    level = std::max(level, 0);
    std::int64_t cost = 0;
    const UpgradeCost& c = m_cost;
    if (!c.manualEntry.empty()) {
        // The table is not empty here, so size() - 1 cannot wrap. With three entries, level 7
        // reads the third.
        const std::size_t at = std::min(static_cast<std::size_t>(level), c.manualEntry.size() - 1);
        cost = SaturatingCoins(c.manualEntry[at]);
    } else if (c.exponential) {
        // The starting cost is multiplied by the growth once per level: 100 with a growth of 1.5
        // costs 225 at level 2.
        const float grown = std::pow(c.increaseValue, static_cast<float>(level)) *
                            static_cast<float>(c.initialValue);
        cost = SaturatingCoins(grown);
    } else if (c.quadratic) {
        // The fraction is dropped after the sum: a start of 10 and an increase of 2.5 give 32.5 at
        // level 3, so 32 coins.
        const float sum =
            SquaredLevel(level) * c.increaseValue + static_cast<float>(c.initialValue);
        cost = SaturatingCoins(sum);
    } else {
        // Here the increase is rounded before it is multiplied: a start of 10 and an increase of
        // 2.5 give a step of 2, so level 3 costs 16, not 17.
        const std::int64_t step = SaturatingCoins(RoundHalfEven(c.increaseValue));
        cost = SimpleBank::SaturatingAdd(c.initialValue, SaturatingMul(level, step));
    }
    // A negative cost would pay the player for buying.
    return std::max<std::int64_t>(cost, 0);
}

float UpgradeData::GetValue(std::int32_t level, bool capped) const {
    level = std::max(level, 0);
    // An internal cap lets the level rise but holds the benefit. With a maximum of 10, level 12 is
    // worth what level 10 is when `capped` is true; otherwise its own value is returned.
    if (capped && m_levelCap.isCapped && m_levelCap.cappedInternal && level > m_levelCap.maxLevel)
        level = m_levelCap.maxLevel;
    const UpgradeValue& v = m_value;
    float value = 0.f;
    if (!v.manualEntry.empty())
        value = v.manualEntry[std::min(static_cast<std::size_t>(level), v.manualEntry.size() - 1)];
    else if (v.exponential)
        value = v.initialValue * std::pow(v.increaseValue, static_cast<float>(level));
    else if (v.quadratic)
        value = v.initialValue + v.increaseValue * SquaredLevel(level);
    else
        value = v.initialValue + v.increaseValue * static_cast<float>(level);
    // A steep exponential can overflow to infinity; such a value, or NaN, counts as no benefit.
    return std::isfinite(value) ? value : 0.f;
}

// An internal cap does not stop buying, so it never reports the cap here. With an ordinary maximum
// of 5, stored level 5 is already at the cap.
bool UpgradeData::IsAtLevelCap(std::int32_t level) const {
    return m_levelCap.isCapped && level >= m_levelCap.maxLevel && !m_levelCap.cappedInternal;
}

std::vector<std::string> UpgradeData::Problems() const {
    std::vector<std::string> problems;
    const UpgradeCost& c = m_cost;
    // The curve parameters are checked just when they are used; a manual table makes them
    // irrelevant.
    if (c.manualEntry.empty()) {
        if (c.initialValue < 0) problems.push_back("a negative starting cost");
        if (c.exponential && c.increaseValue <= 0.f)
            problems.push_back("an exponential cost with a growth of zero or less");
        else if (c.increaseValue < 0.f)
            problems.push_back("a cost that falls with the level");
    } else if (std::any_of(c.manualEntry.begin(), c.manualEntry.end(),
                           [](float e) { return !(e >= 0.f); })) {
        // The test is written as "not at least zero" so that NaN, which fails every comparison, is
        // reported too.
        problems.push_back("a manual cost that is negative or not a number");
    }
    const UpgradeValue& v = m_value;
    // A linear or quadratic benefit may fall with the level without being reported.
    if (v.manualEntry.empty() && v.exponential && v.increaseValue <= 0.f)
        problems.push_back("an exponential value with a growth of zero or less");
    if (m_levelCap.isCapped && m_levelCap.maxLevel < 0) problems.push_back("a negative level cap");
    return problems;
}

}  // namespace TNGameplay
