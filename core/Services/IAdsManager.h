#pragma once
// What the framework relies on of the ads manager (monetisation/Ads/AdsManager, a component on
// its own persistent "AdsManager" object). Game code reaches it through Revovavo::AdsAccess and
// the Tarnel shortcuts; the consent manager holds it to hand over the tracking decision; the
// access object notices when the component is destroyed. Main thread only.
//
// Interstitials: TryToShowInterstitial calls its finish callback exactly once, when the advert
// (network or house) has gone or at once when none can show; a request made while a network
// interstitial is pending is ignored and its callback never runs.
// Rewarded videos: ShowUserRequestedAd later calls its callback once with a VideoResult (a new
// request replaces a pending one, whose callback then never runs); without a rewarded provider
// it does nothing, so callers ask CanShowUserRequestedAd first.

#include <functional>
#include <string>

namespace Engine {
class GameObject;
}
namespace TNGDPR {
class IGDPRManager;
}
namespace TNCrossPromotion {
class ICrossPromotionDisplay;
}

namespace TNAds {

class IAdsManager {
public:
    /// Implemented by the scene's `AdsInterface`.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        /// The object template of the reward-ad blocker pop-up, none when not configured.
        virtual Engine::GameObject* GetRewardAdBlocker() { return nullptr; }
    };
    /// The result of a rewarded video.
    enum class VideoResult { Failed = 0, FailedNoInternet = 1, Skipped = 2, Finished = 3 };
    using VideoCallback = std::function<void(VideoResult)>;
    /// Banner shape and place handed to the banner provider.
    enum class BannerSize { REGULAR = 1, LARGE = 2, RECTANGULAR = 3, SMART = 4 };
    enum class BannerPosition { TOP = 1, BOTTOM = 2 };

    virtual ~IAdsManager() = default;
    virtual void Initialise(IDelegate* adsDelegate) = 0;
    virtual void SetGDPRManager(TNGDPR::IGDPRManager* gdprManager) = 0;
    /// The house-ad display that may take the interstitial and banner slots (may be null).
    virtual void SetCrossPromotionDisplay(TNCrossPromotion::ICrossPromotionDisplay* display) = 0;
    /// Asks the interstitial provider, if any, to load an interstitial.
    virtual void LoadInterstitial() = 0;
    virtual void DoOnApplicationPause(bool paused) = 0;

    virtual bool CanShowIntersitial(const std::string& location) = 0;
    /// Calls `onFinished` once when the interstitial closes or cannot be shown.
    virtual void TryToShowInterstitial(const std::string& location,
                                       std::function<void()> onFinished) = 0;
    virtual bool CanShowUserRequestedAd(const std::string& location) = 0;
    /// Shows a rewarded video and later calls `onResult` once.
    virtual void ShowUserRequestedAd(const std::string& location, VideoCallback onResult) = 0;
    virtual void EnableBannerAds(bool enabled) = 0;
    virtual void SetBannerSizeToRegular() = 0;
    virtual void SetBannerSizeToRectangular() = 0;
    /// True while an advertisement is showing.
    virtual bool AdStarted() const = 0;

    // Further operations of the manager. A manager that lacks one (a test double) answers the
    // no-ads default.

    /// The tracking decision of the consent manager, passed to every ad provider.
    virtual void SetConsent(bool /*consented*/) {}
    /// Whether the interstitial provider has an interstitial ready; false without a provider.
    virtual bool IsInterstitialReady() { return false; }
    /// Master switch of interstitials and banners (rewarded videos ignore it).
    virtual void SetAdsEnabled(bool /*enabled*/) {}
    virtual bool GetAdsEnabled() const { return false; }
    virtual bool AreBannerAdsEnabled() const { return false; }
    virtual void SetBannerSize(BannerSize /*size*/) {}
    virtual void SetBannerPosition(BannerPosition /*position*/) {}
    /// Removes the network banner and a house banner the display placed.
    virtual void DestroyBanner() {}
};

}  // namespace TNAds
