#pragma once
// The ad-mediation SDK: interstitials, rewarded videos and banners, and the callbacks through
// which it reports their life. Callbacks are raised on the main thread, only while an event
// receiver is attached (AttachEventReceiver), and never inside the call that caused them.

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Event.h"

namespace Engine {
class GameObject;
}

namespace Platform {

enum class AdUnit { Interstitial, RewardedVideo, Banner };
enum class BannerSize { Regular, Large, Rectangle, Smart };
/// Same numbers as the ads manager's positions.
enum class BannerPosition { Top = 1, Bottom = 2 };

struct AdError {
    int code = 0;
    std::string description;
};

/// A rewarded placement as the SDK reports it.
struct AdPlacementInfo {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

/// Error codes the game relies on; others are the SDK's own.
struct AdErrorCode {
    static constexpr int NO_INTERNET = 520;  ///< rewarded show without a connection
    static constexpr int NOT_INITIALISED = 508;
    static constexpr int NO_ADS_TO_SHOW = 509;
    static constexpr int PLACEMENT_CAPPED = 524;
    static constexpr int SHOW_IN_PROGRESS = 526;
    static constexpr int INVALID_APP_KEY = 501;
};

/// Every callback of the SDK.
struct AdMediationCallbacks {
    Engine::Event<> InterstitialAdReady;
    Engine::Event<const AdError&> InterstitialAdLoadFailed;
    Engine::Event<> InterstitialAdShowSucceeded;
    Engine::Event<const AdError&> InterstitialAdShowFailed;
    Engine::Event<> InterstitialAdClicked;
    Engine::Event<> InterstitialAdOpened;
    Engine::Event<> InterstitialAdClosed;

    Engine::Event<> RewardedVideoAdOpened;
    Engine::Event<> RewardedVideoAdClosed;
    Engine::Event<bool> RewardedVideoAvailabilityChanged;
    Engine::Event<> RewardedVideoAdStarted;
    Engine::Event<> RewardedVideoAdEnded;
    Engine::Event<const AdPlacementInfo&> RewardedVideoAdRewarded;
    Engine::Event<const AdError&> RewardedVideoAdShowFailed;
    Engine::Event<const AdPlacementInfo&> RewardedVideoAdClicked;

    Engine::Event<> BannerAdLoaded;
    Engine::Event<const AdError&> BannerAdLoadFailed;
    Engine::Event<> BannerAdClicked;
    Engine::Event<> BannerAdScreenPresented;
    Engine::Event<> BannerAdScreenDismissed;
    Engine::Event<> BannerAdLeftApplication;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    /// Subscribe here; the SDK raises them.
    AdMediationCallbacks& Callbacks() { return m_callbacks; }

    virtual void SetUserId(const std::string& userId) = 0;
    /// Attaches the SDK's event receiver to a scene object (the ads manager's); callbacks reach
    /// the game only while that object lives.
    virtual void AttachEventReceiver(Engine::GameObject* host) = 0;
    /// Initialises the SDK for the listed ad units with the application key.
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual bool IsInterstitialPlacementCapped(const std::string& placement) = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    virtual bool IsRewardedVideoPlacementCapped(const std::string& placement) = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    /// Loads and shows a banner; `placement` none loads without a placement name.
    virtual void LoadBanner(BannerSize size, BannerPosition position,
                            const std::optional<std::string>& placement) = 0;
    virtual void DestroyBanner() = 0;

    virtual void SetConsent(bool consented) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

protected:
    AdMediationCallbacks m_callbacks;
};

const char* ToString(AdUnit unit);
const char* ToString(BannerSize size);

}  // namespace Platform
