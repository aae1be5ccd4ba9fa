/*
 * Holds the tunable numbers, texts and flags of one upgrade and computes nothing from them. The
 * curve and cap parameters sit in nested objects behind shared pointers, while the remaining
 * fields lie directly in the outer object. Each type overrides AddMappings to pair a key string
 * with a member pointer, and a field's initialiser is its value until something writes to it.
 */
#pragma once
// Description of one upgrade (cost and value curves, level cap, offline-earnings times). Not part
// of the document: the components that register upgrades hold it.

#include <cstdint>
#include <memory>

#include "settings/GameSettingsClass.h"

namespace TNGameSettings {

struct GameSettings::UpgradeSettings : TNServer::ServerObjectBase {
    struct Cost : TNServer::ServerObjectBase {
        bool exponential = false;
        bool quadratic = false;
        // A whole number, while the increase below is a float. Mixing the two in one expression
        // converts this to float, which is exact only up to 16777216: 16777217 would become
        // 16777216.
        std::int64_t initialValue = 0;
        float increaseValue = 0.f;
        // Starts at -1, which no real count can be, so an untouched field stays distinguishable
        // from 0.
        std::int32_t numberOfUpgradesUnaffordableBeforeFreeOffer = -1;
        TNServer::Text videoRewardAdLocation;
        std::int32_t gamesPlayedThisBootBeforeAdsOffered = 0;
        bool adPersistsWhenIgnored = false;
        std::int32_t attemptsWhilstAvailableBeforeUpgradeHint = -1;

        void AddMappings() override {
            AddMapping("exponential", &Cost::exponential);
            AddMapping("quadratic", &Cost::quadratic);
            AddMapping("initialValue", &Cost::initialValue);
            AddMapping("increaseValue", &Cost::increaseValue);
            AddMapping("numberOfUpgradesUnaffordableBeforeFreeOffer",
                       &Cost::numberOfUpgradesUnaffordableBeforeFreeOffer);
            AddMapping("videoRewardAdLocation", &Cost::videoRewardAdLocation);
            AddMapping("gamesPlayedThisBootBeforeAdsOffered",
                       &Cost::gamesPlayedThisBootBeforeAdsOffered);
            AddMapping("adPersistsWhenIgnored", &Cost::adPersistsWhenIgnored);
            AddMapping("attemptsWhilstAvailableBeforeUpgradeHint",
                       &Cost::attemptsWhilstAvailableBeforeUpgradeHint);
        }
    };

    // Same four curve fields as Cost, but the start value here is a float, so fractional values
    // such as 0.5 can be held.
    struct Value : TNServer::ServerObjectBase {
        // Declared in this order; registered with the curve flags first.
        float initialValue = 0.f;
        float increaseValue = 0.f;
        bool exponential = false;
        bool quadratic = false;

        void AddMappings() override {
            AddMapping("exponential", &Value::exponential);
            AddMapping("quadratic", &Value::quadratic);
            AddMapping("initialValue", &Value::initialValue);
            AddMapping("increaseValue", &Value::increaseValue);
        }
    };

    struct LevelCapSettings : TNServer::ServerObjectBase {
        // Starts false, so an object that is present but unfilled does not declare a cap, even
        // though maxLevel is then 0.
        bool isCapped = false;
        bool cappedInternal = false;
        std::int32_t maxLevel = 0;

        void AddMappings() override {
            AddMapping("isCapped", &LevelCapSettings::isCapped);
            AddMapping("cappedInternal", &LevelCapSettings::cappedInternal);
            AddMapping("maxLevel", &LevelCapSettings::maxLevel);
        }
    };

    TNServer::Text costFormat;
    TNServer::Text benefitFormat;
    TNServer::Text upgradeName;
    // These three pointers start null and nothing here allocates them, so test each before reading
    // through it. Copying the outer object shares the nested ones: a change made through one copy
    // shows in the other.
    std::shared_ptr<Cost> cost;
    std::shared_ptr<Value> value;
    std::shared_ptr<LevelCapSettings> levelCapSettings;  // none: uncapped
    // 64 bits wide because a 32-bit millisecond count ends at 2147483647, a little under 25 days.
    std::int64_t minTimeAway = 0;                        // milliseconds
    std::int64_t maxTimeAway = 0;                        // milliseconds
    bool freeUpgradeAfterUpgrading = false;
    std::int32_t order = -1;  // negative leaves the button where it is

    // The strings are independent of the member names: renaming a field leaves its key as it was,
    // and a new field needs its own line here to be mapped.
    void AddMappings() override {
        AddMapping("costFormat", &UpgradeSettings::costFormat);
        AddMapping("benefitFormat", &UpgradeSettings::benefitFormat);
        AddMapping("upgradeName", &UpgradeSettings::upgradeName);
        AddMapping("cost", &UpgradeSettings::cost);
        AddMapping("value", &UpgradeSettings::value);
        AddMapping("levelCapSettings", &UpgradeSettings::levelCapSettings);
        AddMapping("minTimeAway", &UpgradeSettings::minTimeAway);
        AddMapping("maxTimeAway", &UpgradeSettings::maxTimeAway);
        AddMapping("freeUpgradeAfterUpgrading", &UpgradeSettings::freeUpgradeAfterUpgrading);
        AddMapping("order", &UpgradeSettings::order);
    }
};

}  // namespace TNGameSettings
