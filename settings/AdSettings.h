#pragma once
// Settings groups "adSettings" and "adSettingsAndroid": interstitial cool-downs and start delays,
// banner timing, per-location rules and the reward-ad blocker. Read through
// GameSettings::GetAdSettings, which picks the Android group whole when the document has it.

#include <cstdint>
#include <memory>
#include <string_view>

#include "settings/GroupDefaults.h"
#include "settings/InterstitialLocation.h"
#include "settings/RewardAdBlockerSettings.h"
#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct AdSettings : TNServer::ServerObjectBase {
    // Milliseconds each.
    std::int64_t interstitialGlobalCoolDown = 0;
    std::int64_t rewardAdInterstitialCooldown = 0;
    std::int64_t firstTimeInterstitialStartDelay = 0;
    std::int64_t interstitialStartDelay = 0;
    std::int64_t bannerCountUpTime = 0;
    /// How long an interstitial the provider accepted may go without any report before the
    /// ads manager ends it as failed; 0 or less keeps the manager's default (30 s).
    std::int64_t interstitialShowTimeOut = 0;
    bool regularBannersEnabled = true;
    bool rectangularBannersEnabled = false;
    TNServer::Array<std::shared_ptr<InterstitialLocation>> interstitialLocationSettings;
    std::shared_ptr<RewardAdBlockerSettings> rewardAdBlockerSettings;

    /// The first rule whose location matches, or nullptr (no interstitial shows there).
    std::shared_ptr<const InterstitialLocation> FindInterstitialLocation(
        std::string_view location) const {
        if (!interstitialLocationSettings) return nullptr;
        for (const auto& rule : *interstitialLocationSettings) {
            if (rule && rule->location && *rule->location == location) return rule;
        }
        return nullptr;
    }
    std::shared_ptr<const RewardAdBlockerSettings> GetRewardAdBlockerSettings() const {
        return OrDefaults(rewardAdBlockerSettings);
    }
    /// How long a loaded banner stays before the choice is made again, seconds.
    float GetBannerCountUpSeconds() const { return static_cast<float>(bannerCountUpTime) / 1000.f; }

    void AddMappings() override {
        AddMapping("interstitialGlobalCoolDown", &AdSettings::interstitialGlobalCoolDown);
        AddMapping("rewardAdInterstitialCooldown", &AdSettings::rewardAdInterstitialCooldown);
        AddMapping("firstTimeInterstitialStartDelay", &AdSettings::firstTimeInterstitialStartDelay);
        AddMapping("interstitialStartDelay", &AdSettings::interstitialStartDelay);
        AddMapping("bannerCountUpTime", &AdSettings::bannerCountUpTime);
        AddMapping("interstitialShowTimeOut", &AdSettings::interstitialShowTimeOut);
        AddMapping("regularBannersEnabled", &AdSettings::regularBannersEnabled);
        AddMapping("rectangularBannersEnabled", &AdSettings::rectangularBannersEnabled);
        AddMapping("interstitialLocationSettings", &AdSettings::interstitialLocationSettings);
        AddMapping("rewardAdBlockerSettings", &AdSettings::rewardAdBlockerSettings);
    }
};

}  // namespace TNGameSettings
