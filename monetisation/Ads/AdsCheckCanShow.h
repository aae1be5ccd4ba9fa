#pragma once
// The interstitial show rules: start delays after the application starts (a longer one on the
// very first run), a cool-down after a rewarded video, a global cool-down between interstitials
// (lengthened for a player who answered the consent question and refused) and one rule per ad
// location from "interstitialLocationSettings". Settings are read on every question; the end
// times of ads are epoch milliseconds kept in memory only, shared by every instance, and every
// comparison is strictly greater on saturating 64-bit arithmetic, so no setting can overflow it.
// Main thread only.

#include <cstdint>
#include <map>
#include <string>

namespace TNGDPR {
class IGDPRManager;
}

namespace TNAds::Ads {

class AdsCheckCanShow {
public:
    /// Subscribes the end-time updates to the ad events (for the process's life).
    AdsCheckCanShow();
    ~AdsCheckCanShow();
    AdsCheckCanShow(const AdsCheckCanShow&) = delete;
    AdsCheckCanShow& operator=(const AdsCheckCanShow&) = delete;

    void SetGDPRManager(TNGDPR::IGDPRManager* gdprManager) { m_gdprManager = gdprManager; }

    /// The location-free rules: start delays, rewarded cool-down, global cool-down.
    bool CanShowAnyInterstitial() const;
    /// The global cool-down in force, milliseconds.
    std::int64_t GetInterstitialGlobalCoolDown() const;
    /// The whole rule for one location (ordinal comparison, case included).
    bool CanShowInterstitialAtLocation(const std::string& location) const;

    /// An interstitial ended now (globally and at the location).
    static void UpdateLastInterstialAdTime(const std::string& location);
    /// A rewarded video ended with its reward now.
    static void UpdateLastRewardAdTime(const std::string& location);

    /// The start-up time base in milliseconds of real time, as the rules read it.
    static std::int64_t RunTimeMills();
    /// a - b, saturated at the 64-bit limits.
    static std::int64_t SaturatingDifference(std::int64_t a, std::int64_t b);
    /// Truncated toward zero and saturated at the 64-bit limits; NaN gives `fallback`.
    static std::int64_t SaturatingFromDouble(double value, std::int64_t fallback);

    /// Forgets every end time (a new process).
    static void ResetForTesting();

private:
    struct Times {
        std::int64_t lastRewardAd = 0;
        std::int64_t lastInterstitial = 0;
        std::map<std::string, std::int64_t> lastInterstitialAtLocation;
    };
    static Times& SharedTimes();

    TNGDPR::IGDPRManager* m_gdprManager = nullptr;
};

}  // namespace TNAds::Ads
