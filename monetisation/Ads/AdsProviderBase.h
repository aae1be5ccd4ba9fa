#pragma once
// The interface of an ad network as the ads manager sees it: interstitials, rewarded videos,
// banners and (dormant) playable ads. A provider reports what happens through the class-level
// events below, which every provider raises and the ads manager listens to; the raisers (the
// event's name without "Event") do nothing without listeners. Which provider serves which ad
// type is decided once at start-up by the waterfall (AdsProviderChecker). Main thread only.

#include <cstdint>
#include <string>

#include "core/Services/IAdsManager.h"
#include "engine/scene/Event.h"
#include "monetisation/Ads/AdPlacement.h"

namespace Engine {
class GameObject;
}

namespace TNAds::Ads {

class AdsProviderBase {
public:
    using BannerSize = IAdsManager::BannerSize;
    using BannerPosition = IAdsManager::BannerPosition;
    using PlainEvent = Engine::Event<>;
    using TextEvent = Engine::Event<const std::string&>;
    using PlacementEvent = Engine::Event<const AdPlacement&>;
    using BoolEvent = Engine::Event<bool>;
    using FailureEvent = Engine::Event<std::int32_t, const std::string&>;

    virtual ~AdsProviderBase() = default;

    /// Set-up of one ad type; the waterfall calls the ones a provider was chosen for.
    virtual void DealInterstial() = 0;
    virtual void DealRewards() = 0;
    virtual void DealBanners() = 0;
    virtual void DealPlayable() = 0;
    /// Once, with the ads manager's scene object, before the first Deal....
    virtual void Init(Engine::GameObject* /*parent*/) {}
    virtual void OnProviderEnable() {}
    virtual void OnProviderDisable() {}
    virtual std::string GetProviderName() const = 0;

    virtual void LoadInterstitial() {}
    virtual bool IsInterstitialReady() { return true; }
    virtual void ShowInterstitial(const std::string& /*location*/) {}
    virtual bool IsInterstitialPlacementCapped(const std::string& /*location*/) { return false; }
    virtual bool IsRewardedVideoAvailable(const std::string& /*location*/) { return true; }
    virtual void ShowRewardedVideo(const std::string& /*location*/) {}
    virtual bool IsPlayableVideoAvailable(const std::string& /*location*/) { return true; }
    virtual void ShowPlayableVideo(const std::string& /*location*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void LoadBanner() {}
    virtual void SetBannerPosition(BannerPosition /*position*/) {}
    virtual void SetBannerSize(BannerSize /*size*/) {}
    virtual void DestroyBanner() {}
    virtual void SetConsent(bool /*consented*/) {}

    // --- Callback events, shared by every provider -----------------------------------------
#define TNADS_PROVIDER_EVENT(Name, EventType, ...) \
    static EventType& Name##Event();               \
    static void Name(__VA_ARGS__);
    TNADS_PROVIDER_EVENT(OnInterstitialAdReady, PlainEvent)
    TNADS_PROVIDER_EVENT(OnInterstitialAdLoadFailed, TextEvent, const std::string& error)
    TNADS_PROVIDER_EVENT(OnInterstitialAdShowSucceeded, PlainEvent)
    TNADS_PROVIDER_EVENT(OnInterstitialAdShowFailed, TextEvent, const std::string& error)
    TNADS_PROVIDER_EVENT(OnInterstitialAdClicked, PlainEvent)
    TNADS_PROVIDER_EVENT(OnInterstitialAdOpened, PlainEvent)
    TNADS_PROVIDER_EVENT(OnInterstitialAdClosed, TextEvent, const std::string& adUnit)
    TNADS_PROVIDER_EVENT(OnBannerAdLoaded, PlainEvent)
    TNADS_PROVIDER_EVENT(OnBannerAdLoadFailed, TextEvent, const std::string& error)
    TNADS_PROVIDER_EVENT(OnBannerAdClicked, PlainEvent)
    TNADS_PROVIDER_EVENT(OnBannerAdScreenPresented, PlainEvent)
    TNADS_PROVIDER_EVENT(OnBannerAdScreenDismissed, PlainEvent)
    TNADS_PROVIDER_EVENT(OnBannerAdLeftApplication, PlainEvent)
    TNADS_PROVIDER_EVENT(OnRewardedVideoAdOpened, PlainEvent)
    TNADS_PROVIDER_EVENT(OnRewardedVideoAdRewarded, PlacementEvent, const AdPlacement& placement)
    TNADS_PROVIDER_EVENT(OnRewardedVideoAvailabilityChanged, BoolEvent, bool available)
    TNADS_PROVIDER_EVENT(OnRewardedVideoAdClosed, PlainEvent)
    TNADS_PROVIDER_EVENT(OnRewardedVideoAdStarted, PlainEvent)
    TNADS_PROVIDER_EVENT(OnRewardedVideoAdEnded, PlainEvent)
    TNADS_PROVIDER_EVENT(OnRewardedVideoAdShowFailed, FailureEvent, std::int32_t code,
                         const std::string& error)
    TNADS_PROVIDER_EVENT(OnRewardedVideoAdClicked, PlacementEvent, const AdPlacement& placement)
    TNADS_PROVIDER_EVENT(OnRewardedVideoAdSkipped, PlainEvent)
    TNADS_PROVIDER_EVENT(OnPlayableVideoAdStarted, PlainEvent)
    TNADS_PROVIDER_EVENT(OnPlayableVideoAdClosed, PlainEvent)
    TNADS_PROVIDER_EVENT(OnPlayableVideoAdRewarded, PlacementEvent, const AdPlacement& placement)
    TNADS_PROVIDER_EVENT(OnPlayableVideoAdClicked, PlacementEvent, const AdPlacement& placement)
    TNADS_PROVIDER_EVENT(OnPlayableVideoAdShowFailed, FailureEvent, std::int32_t code,
                         const std::string& error)
#undef TNADS_PROVIDER_EVENT

    /// Removes every listener of every callback event (tests start from an empty layer).
    static void ClearAllForTesting();
};

}  // namespace TNAds::Ads
