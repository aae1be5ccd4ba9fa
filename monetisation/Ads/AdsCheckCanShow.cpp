/*
 * Decides whether an interstitial may show by comparing the time since start-up and the time since
 * earlier adverts with the current settings. The constructor hooks the ad events, whose handlers
 * stamp end times into one shared record, and the questions read that record back. A location
 * question first passes the location-free rules, then its own rule. Missing settings refuse the
 * advert.
 */
#include "monetisation/Ads/AdsCheckCanShow.h"

#include <cmath>
#include <limits>

#include "core/Locator/CoreAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "core/Services/IGDPRManager.h"
#include "core/Stats/UseStatsManager.h"
#include "core/Utils/TimeUtils.h"
#include "engine/scene/Time.h"
#include "monetisation/Ads/AdEvents.h"
#include "settings/AdSettings.h"
#include "settings/GDPR.h"
#include "settings/GameSettings.h"

namespace TNAds::Ads {

namespace {

std::shared_ptr<TNGameSettings::GameSettings> CurrentSettings() {
    auto* access = TNCore::Revovavo::Instance().GameSettings();
    return access ? access->GetGameSettings() : nullptr;
}

std::int64_t Now() {
    return TNCore::Utils::TimeUtils::GetEpochTimeMills();
}

// Without the core or its statistics this gives 0, which the caller treats like a first run.
std::int32_t NumberOfBoots() {
    auto* core = TNCore::Revovavo::Instance().Core();
    auto* stats = core ? core->GetUseStats() : nullptr;
    return stats ? stats->GetNumberOfBoots() : 0;
}

}  // namespace

AdsCheckCanShow::Times& AdsCheckCanShow::SharedTimes() {
    static Times s_times;
    return s_times;
}

void AdsCheckCanShow::ResetForTesting() {
    SharedTimes() = Times();
}

// The handlers capture nothing and write shared times, so the key serves only to let the
// destructor remove them. House interstitials count as interstitials for the cool-downs.
AdsCheckCanShow::AdsCheckCanShow() {
    const Engine::HandlerKey key(this);
    AdEvents::RewardAdShown().Add(key, [](const std::string& l) { UpdateLastRewardAdTime(l); });
    AdEvents::InterstitialAdShown().Add(
        key, [](const std::string& l) { UpdateLastInterstialAdTime(l); });
    AdEvents::CrossPromotionAdShown().Add(
        key, [](const std::string& l) { UpdateLastInterstialAdTime(l); });
}

AdsCheckCanShow::~AdsCheckCanShow() {
    const Engine::HandlerKey key(this);
    AdEvents::RewardAdShown().Remove(key);
    AdEvents::InterstitialAdShown().Remove(key);
    AdEvents::CrossPromotionAdShown().Remove(key);
}

// Overflow needs operands of opposite sign, so the sign of b alone tells the direction: INT64_MAX
// - (-1) gives the maximum, INT64_MIN - 1 the minimum.
std::int64_t AdsCheckCanShow::SaturatingDifference(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b < 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

std::int64_t AdsCheckCanShow::SaturatingFromDouble(double value, std::int64_t fallback) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return fallback;
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double LIMIT = 9223372036854775808.0;
    if (value >= LIMIT) return std::numeric_limits<std::int64_t>::max();
    // Strictly less, because -2^63 itself fits in 64 bits and converts exactly.
    if (value < -LIMIT) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::int64_t AdsCheckCanShow::RunTimeMills() {
    // Seconds as a 32-bit float, times 1000, truncated (the rules' own time base).
    const float seconds = static_cast<float>(Engine::Time::RealtimeSinceStartup());
    return SaturatingFromDouble(static_cast<double>(seconds * 1000.f), 0);
}

bool AdsCheckCanShow::CanShowAnyInterstitial() const {
    auto settings = CurrentSettings();
    if (!settings) return false;
    auto ads = settings->GetAdSettings();
    if (!ads) return false;
    const std::int64_t now = Now();
    const std::int64_t run = RunTimeMills();
    bool startOk = run > ads->interstitialStartDelay;
    // Both delays must have passed, so the longer one decides: with 30000 and 60000 a first run
    // waits until run exceeds 60000.
    if (NumberOfBoots() <= 1) startOk = startOk && run > ads->firstTimeInterstitialStartDelay;
    // An end time still at 0 makes the difference the whole epoch time, so an advert that has not
    // ended yet in this process does not hold back one with an ordinary cool-down.
    const Times& times = SharedTimes();
    const bool rewardOk =
        SaturatingDifference(now, times.lastRewardAd) > ads->rewardAdInterstitialCooldown;
    const bool globalOk =
        SaturatingDifference(now, times.lastInterstitial) > GetInterstitialGlobalCoolDown();
    return startOk && rewardOk && globalOk;
}

std::int64_t AdsCheckCanShow::GetInterstitialGlobalCoolDown() const {
    auto settings = CurrentSettings();
    if (!settings) return 0;
    auto ads = settings->GetAdSettings();
    if (!ads) return 0;
    const std::int64_t base = ads->interstitialGlobalCoolDown;
    auto gdpr = settings->GetGDPR();
    // Only a player who was asked and refused gets the longer cool-down.
    if (gdpr && gdpr->enabled && m_gdprManager && m_gdprManager->HasAnsweredGDPR() &&
        !m_gdprManager->HasGivenConsent()) {
        // Multiplied as doubles so a huge product saturates instead of overflowing: 30000 with a
        // multiplier of 1.5 gives 45000, and a NaN product falls back to the base.
        const double lengthened =
            static_cast<double>(base) *
            static_cast<double>(gdpr->interstitialGlobalCoolDownNoConsentMultiplier);
        return SaturatingFromDouble(lengthened, base);
    }
    return base;
}

bool AdsCheckCanShow::CanShowInterstitialAtLocation(const std::string& location) const {
    auto settings = CurrentSettings();
    if (!settings) return false;
    auto ads = settings->GetAdSettings();
    if (!ads || !CanShowAnyInterstitial()) return false;
    if (!ads->interstitialLocationSettings || ads->interstitialLocationSettings->empty())
        return false;
    // A location must be listed to show anything; an unknown name is refused, not given a default
    // rule.
    auto rule = ads->FindInterstitialLocation(location);
    if (!rule) return false;
    if (!rule->canShow) return false;
    const Times& times = SharedTimes();
    auto last = times.lastInterstitialAtLocation.find(location);
    // No interstitial has ended here in this process, so only the global rules, already passed
    // above, apply.
    if (last == times.lastInterstitialAtLocation.end()) return true;
    // With a cool-down of 60000 and a last end at 1000000, the answer is still no at 1060000 and
    // becomes yes at 1060001.
    return SaturatingDifference(Now(), last->second) > rule->cooldown;
}

void AdsCheckCanShow::UpdateLastInterstialAdTime(const std::string& location) {
    Times& times = SharedTimes();
    // Read once so the global and the location stamp are identical.
    const std::int64_t now = Now();
    times.lastInterstitial = now;
    times.lastInterstitialAtLocation[location] = now;
}

void AdsCheckCanShow::UpdateLastRewardAdTime(const std::string&) {
    SharedTimes().lastRewardAd = Now();
}

}  // namespace TNAds::Ads
