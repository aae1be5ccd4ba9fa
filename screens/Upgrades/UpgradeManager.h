#pragma once
// Named upgrades, each with its level in the save store ("upgrade_manager_upgrade", sub-key the
// name), bought with coins or videos through UpgradeButton; and the offline-earnings trigger:
// after more than the minimum time away, "Popups/OfflineEarningsPopUp" offers the value of one
// upgrade per whole minute away (time capped). A look-up of a name that is not registered logs
// and answers the default. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Event.h"
#include "screens/Upgrades/UpgradeData.h"
#include "settings/GameSettings.h"
#include "settings/UpgradeSettings.h"
#include "settings/VideoRewardButtonSettings.h"

namespace TNGameplay {

class UpgradeManager : public TNCore::Utils::SceneSingleton<UpgradeManager> {
public:
    using StringDelegate = Engine::Event<const std::string&>;
    using UpgradeSettings = TNGameSettings::GameSettings::UpgradeSettings;
    using ButtonSettings = TNGameSettings::GameSettings::VideoRewardButtonSettings;

    static constexpr float MIN_TIME_AWAY = 60.f;
    static constexpr float MAX_TIME_AWAY = 7200.f;
    static constexpr const char* UPGRADE_PRESSED = "upgrade_pressed";

    static StringDelegate& UpgradeUpgraded();
    static void SendUpgradeUpgraded(const std::string& name);
    /// "Speed.Boost" -> "speed_boost": the analytics id of an upgrade.
    static std::string AnalyticsId(const std::string& name);
    /// Whole coins for time away: round-half-even(per minute) x whole minutes; 0 for no time.
    static std::int64_t OfflineAmount(std::int64_t seconds, float earningsPerMinute);

    void Init() override {}
    void OnApplicationPause(bool paused) override;

    /// False (logged) when the name is taken.
    bool Register(const std::string& name, const UpgradeData& data, std::int32_t defaultLevel);
    bool Register(const std::string& name, const UpgradeSettings& settings,
                  std::int32_t defaultLevel);
    void UpdateUpgrade(const std::string& name, const UpgradeSettings& settings);
    /// Replaces a registered upgrade's data; its level stays.
    void UpdateUpgradeData(const std::string& name, const UpgradeData& data);
    static UpgradeData FromSettings(const UpgradeSettings& settings);

    void RegisterOfflineEarnings(const std::string& name, const UpgradeSettings& settings,
                                 std::shared_ptr<const ButtonSettings> buttons,
                                 std::int32_t defaultLevel);
    void RegisterOfflineEarnings(const std::string& name, const UpgradeData& data,
                                 std::int32_t defaultLevel);
    void Configure(bool useLocalisedStrings);
    /// Offers the earnings when the time away exceeds the minimum and no offer is open.
    void CheckOfflineEarnings();
    /// The moment the earnings were last taken becomes now.
    void ResetOfflineTime();

    bool IsRegistered(const std::string& name) const { return m_upgradeIndex.count(name) > 0; }
    std::int32_t GetLevel(const std::string& name) const;
    /// A negative level means the current one; the value is capped.
    std::int64_t GetCost(const std::string& name, std::int32_t level = -1) const;
    float GetValue(const std::string& name, std::int32_t level = -1) const;
    std::string GetCostFormatted(const std::string& name, std::int32_t level,
                                 const std::string& numberFormat) const;
    std::string GetValueFormatted(const std::string& name, std::int32_t level) const;
    std::string GetName(const std::string& name) const;
    std::int32_t GetOrder(const std::string& name) const;
    std::string GetCostAdLocation(const std::string& name) const;
    std::int32_t GetGamesPlayedThisBootForVideoReward(const std::string& name) const;
    std::int32_t GetCantAffordVideoRewardTarget(const std::string& name) const;
    bool GetAdPersists(const std::string& name) const;
    std::int32_t GetAttemptsWhilstAvailableBeforeUpgradeHint(const std::string& name) const;
    bool GetFreeUpgradeAfterUpgrading(const std::string& name) const;
    bool IsAtLevelCap(const std::string& name) const;

    void Upgrade(const std::string& name, bool boughtWithVideo);
    const std::string& GetLastUpgradeType() const { return m_lastUpgrade; }
    void LastUpgradePurchasedForVideo(const std::string& name) {
        if (m_lastUpgrade == name) m_lastUpgrade.clear();
    }
    bool Localised() const { return m_useLocalisedStrings; }
    float MinTimeAway() const { return m_minTimeAway; }
    float MaxTimeAway() const { return m_maxTimeAway; }

private:
    const UpgradeData* Find(const std::string& name) const;
    std::int32_t LevelOf(const std::string& name, std::int32_t level) const;
    std::string Text(const std::string& format, const std::string& argument) const;

    std::map<std::string, std::size_t> m_upgradeIndex;
    std::vector<std::int32_t> m_upgradeLevel;
    std::vector<UpgradeData> m_upgradeData;
    bool m_useLocalisedStrings = false;
    std::int32_t m_nUpgrades = 0;
    std::string m_offlineEarningsKey;
    bool m_initialised = false;
    float m_minTimeAway = MIN_TIME_AWAY;
    float m_maxTimeAway = MAX_TIME_AWAY;
    bool m_hasOfflineEarnings = false;
    std::shared_ptr<const ButtonSettings> m_offlineEarningsButtonSettings;
    std::string m_lastUpgrade;
};

/// A whole number written in a number format: "#,##0" (the default, also for an empty one)
/// groups thousands with commas; "0" writes plain digits.
std::string FormatWhole(std::int64_t value, const std::string& numberFormat);

}  // namespace TNGameplay
