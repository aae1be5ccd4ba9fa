#pragma once
// One upgrade's description: a cost in coins and a value (its benefit) that grow with the level
// along manual, exponential, quadratic or linear curves, and an optional level cap. Conversions
// to whole coins saturate at the 64-bit limits (a not-a-number cost counts as unaffordable), a
// cost is never negative, and a manual table is read at its last entry past its end.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class FieldList;
}
namespace TNGameSettings {
class GameSettings;
}

namespace TNGameplay {

struct UpgradeCost {
    static void Reflect(Engine::FieldList& f);
    bool exponential = false;
    bool quadratic = false;
    std::int64_t initialValue = 0;
    float increaseValue = 0.f;
    std::int32_t numberOfUpgradesUnaffordableBeforeFreeOffer = -1;
    std::string videoRewardAdLocation;
    bool adPersistsWhenIgnored = false;
    std::int32_t gamesPlayedThisBootBeforeAdsOffered = 0;
    std::int32_t attemptsWhilstAvailableBeforeUpgradeHint = -1;
    std::vector<float> manualEntry;
};

struct UpgradeValue {
    static void Reflect(Engine::FieldList& f);
    bool exponential = false;
    bool quadratic = false;
    float initialValue = 0.f;
    float increaseValue = 0.f;
    std::vector<float> manualEntry;
};

struct UpgradeLevelCap {
    static void Reflect(Engine::FieldList& f);
    bool isCapped = false;
    bool cappedInternal = false;
    std::int32_t maxLevel = 0;
};

struct UpgradeData {
    static void Reflect(Engine::FieldList& f);

    std::int64_t GetCost(std::int32_t level) const;
    float GetValue(std::int32_t level, bool capped) const;
    bool IsAtLevelCap(std::int32_t level) const;
    /// The parameters that make no sense (negative or zero growth, a negative start): one line
    /// each, empty when all are sound.
    std::vector<std::string> Problems() const;

    std::string m_costFormat = "${0}";
    std::string m_benefitFormat = "{0}s";
    std::string m_name = "override me";
    UpgradeCost m_cost;
    UpgradeValue m_value;
    UpgradeLevelCap m_levelCap;
    bool m_freeUpgradeAfterUpgrading = false;
    std::int32_t m_order = -1;

    void SetCostFormatString(const std::string& f) { m_costFormat = f; }
    void SetBenefitFormatString(const std::string& f) { m_benefitFormat = f; }
    void SetName(const std::string& n) { m_name = n; }
    void SetUpgradeCostObject(const UpgradeCost& c) { m_cost = c; }
    void SetUpgradeValueObject(const UpgradeValue& v) { m_value = v; }
    void SetUpgradeLevelCapObject(const UpgradeLevelCap& c) { m_levelCap = c; }
    void SetFreeUpgradeAfterUpgrading(bool b) { m_freeUpgradeAfterUpgrading = b; }
    void SetOrder(std::int32_t o) { m_order = o; }
};

/// Whole coins from a float: truncated toward zero, held at the 64-bit limits, NaN as the top.
std::int64_t SaturatingCoins(double value);
/// Round to the nearest integer, halves to the even one.
double RoundHalfEven(double value);

}  // namespace TNGameplay
