#pragma once
// What the framework core relies on of the ads manager (built with the ads issue). The concrete
// `AdsManager` is a component deriving from this, so `AdsManager::VideoResult` is the name game
// code uses; the access object notices when the component is destroyed.

#include <functional>
#include <string>

namespace TNGDPR {
class IGDPRManager;
}
namespace TNCrossPromotion {
class ICrossPromotionDisplay;
}

namespace TNAds {

class IAdsManager {
public:
    /// Implemented by the scene's `AdsInterface` (the reward-ad blocker template).
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
    };
    /// The result of a rewarded video.
    enum class VideoResult { Failed = 0, FailedNoInternet = 1, Skipped = 2, Finished = 3 };
    using VideoCallback = std::function<void(VideoResult)>;

    virtual ~IAdsManager() = default;
    virtual void Initialise(IDelegate* adsDelegate) = 0;
    virtual void SetGDPRManager(TNGDPR::IGDPRManager* gdprManager) = 0;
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
};

}  // namespace TNAds
