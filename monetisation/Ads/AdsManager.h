#pragma once
// The advertising service: one component on its own persistent "AdsManager" object, built by the
// start-up sequence, initialised with the game's IDelegate (the scene's AdsInterface) and
// registered as Revovavo::AdsAccess. It
//  - decides and shows interstitials at named locations (show rules: AdsCheckCanShow), a house
//    ad of the cross-promotion display taking the place of a network one when it may;
//  - shows rewarded videos that the player asked for and reports one VideoResult;
//  - keeps a banner on screen once the game asks for banners, a house banner before a network
//    one;
//  - relays the providers' callbacks (AdsProviderBase) into AdEvents, the saved interstitial
//    count "interstitials_watched" and analytics.
// The providers are chosen once at start-up from the settings' waterfall. Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Services/IAdsManager.h"
#include "core/UI/RewardAdBlocker.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "monetisation/Ads/AdsCheckCanShow.h"
#include "monetisation/Ads/AdsProviderBase.h"
#include "monetisation/Ads/AdsProviderChecker.h"

namespace TNAds::Ads {

class AdsProviderIronSource;

class AdsManager : public Engine::Behaviour,
                   public IAdsManager,
                   public TNCore::UI::RewardAdBlocker::IDelegate {
public:
    /// The game's delegate (the blocker's delegate is this manager itself).
    using IDelegate = IAdsManager::IDelegate;

    /// Wait before an interstitial that failed to load is loaded again; banner wait reset.
    static constexpr float AD_RELOAD_WAIT_TIME = 5.f;
    /// How long a close without reward waits for the reward before it counts as skipped (real
    /// seconds, so the wait also ends while the game's time is paused).
    static constexpr float REWARD_FAILED_WAIT = 2.f;
    /// The provider's error code of a rewarded show that failed for lack of connection.
    static constexpr std::int32_t ERROR_CODE_NO_INTERNET = 520;
    /// Real seconds an interstitial that the provider accepted may stay without any report
    /// (opened, failed, closed) before it is ended as failed; the ad settings'
    /// "interstitialShowTimeOut" (milliseconds) replaces it when greater than 0.
    static constexpr float DEFAULT_INTERSTITIAL_TIME_OUT = 30.f;

    /// Makes the provider of a waterfall name; none for a name this game does not know. Tests
    /// replace it to script a provider; ResetProviderFactoryForTesting restores the adapter.
    using ProviderFactory = std::function<std::unique_ptr<AdsProviderBase>(const std::string&)>;
    static void SetProviderFactoryForTesting(ProviderFactory factory);
    static void ResetProviderFactoryForTesting();

    AdsManager();
    ~AdsManager() override;

    // --- IAdsManager ---------------------------------------------------------------------
    void Initialise(IDelegate* adsDelegate) override;
    void SetGDPRManager(TNGDPR::IGDPRManager* gdprManager) override;
    void SetCrossPromotionDisplay(TNCrossPromotion::ICrossPromotionDisplay* display) override;
    void LoadInterstitial() override;
    void DoOnApplicationPause(bool paused) override;
    bool CanShowIntersitial(const std::string& location) override;
    void TryToShowInterstitial(const std::string& location,
                               std::function<void()> onFinish) override;
    bool CanShowUserRequestedAd(const std::string& location) override;
    void ShowUserRequestedAd(const std::string& location, VideoCallback onFinish) override;
    void EnableBannerAds(bool enabled) override;
    void SetBannerSizeToRegular() override;
    void SetBannerSizeToRectangular() override;
    bool AdStarted() const override { return m_adStarted; }
    void SetConsent(bool consented) override;
    bool IsInterstitialReady() override;
    void SetAdsEnabled(bool enabled) override;
    bool GetAdsEnabled() const override { return m_adsEnabled; }
    bool AreBannerAdsEnabled() const override { return m_bannerAdsEnabled; }
    void SetBannerSize(BannerSize size) override;
    void SetBannerPosition(BannerPosition position) override;
    void DestroyBanner() override;

    // --- RewardAdBlocker::IDelegate -------------------------------------------------------
    /// Asks the rewarded provider for the video again, when the request named a location.
    void RetryRewardVideo() override;
    /// Removes the blocker and ends the rewarded flow as failed.
    void KillRewardAdBlocker() override;

    // --- Further operations --------------------------------------------------------------
    /// The open reward-ad blocker, or none.
    TNCore::UI::RewardAdBlocker* GetOpenRewardAdBlocker() const { return m_rewardAdBlocker.Get(); }
    void OnAdStarted() { m_adStarted = true; }
    void OnAdFinished() { m_adStarted = false; }
    /// The banner decision.
    void LoadBanner();
    AdsProviderBase* GetInterstitialAdsProvider() const { return m_interstitialAdsProvider; }
    AdsProviderBase* GetRewardsAdsProvider() const { return m_rewardAdsProvider; }
    AdsProviderBase* GetBannerAdsProvider() const { return m_bannerAdsProvider; }
    AdsProviderBase* GetPlayableAdsProvider() const { return m_playableAdsProvider; }
    const AdsCheckCanShow* GetShowRules() const { return m_adsCheckCanShow.get(); }
    /// Every distinct provider in use, in the order they were initialised.
    const std::vector<AdsProviderBase*>& AllProviders() const { return m_allProviders; }
    const std::string& CurrentInterstitialLocation() const { return m_currentInterstitialLocation; }
    /// Whether a network interstitial is pending (further requests are ignored meanwhile).
    bool IsInterstitialPending() const { return static_cast<bool>(m_interstitialCallback); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Waterfall.
    void InitProviders();
    void ClasifyPlacementProvider(AdsProviderBase*& field, const std::string& name);
    void AddProviderAndInit(AdsProviderBase* provider);
    void InterstitialProviderAvailableCallback(const std::string& name);
    void RewardProviderAvailableCallback(const std::string& name);
    void BannerProviderAvailableCallback(const std::string& name);
    void PlayableProviderAvailableCallback(const std::string& name);

    void Subscribe();
    void Unsubscribe();
    void SendLocationEvent(const char* eventName, const std::string& location);

    // Interstitials.
    void ShowHouseInterstitial(TNCrossPromotion::ICrossPromotionDisplay& display,
                               const std::string& location, std::function<void()> onFinish);
    void CompleteInterstitialCallback();
    void StartInterstitialTimeOut();
    void StopInterstitialTimeOut();
    void OnInterstitialReady();
    void OnInterstitialLoadFailed(const std::string& error);
    void OnInterstitialShowSucceeded();
    void OnInterstitialShowFailed(const std::string& error);
    void OnInterstitialClicked();
    void OnInterstitialOpened();
    void OnInterstitialClosed(const std::string& adUnit);
    static Engine::Routine ReloadInterstitialRoutine(Engine::Ref<AdsManager> self);
    static Engine::Routine InterstitialTimeOutRoutine(AdsManager* self, float seconds);

    // Rewarded videos.
    void ReportVideoResult(VideoResult result);
    /// Ends the rewarded flow with a failure: reported, ad no longer started, AdFailedShow.
    void EndRewardedFlow(VideoResult failure);
    void OnRewardedOpened();
    void OnRewardedAvailabilityChanged(bool available);
    void OnRewardedClicked(const AdPlacement& placement);
    void OnRewardedRewarded(const AdPlacement& placement);
    void OnRewardedClosed();
    void OnRewardedSkipped();
    void OnRewardedShowFailed(std::int32_t code, const std::string& error);
    void StopSkippedWait();
    void OpenRewardAdBlocker();
    void RemoveRewardAdBlocker();
    void OnRewardAdBlockerClosedByPlayer(TNCore::UI::RewardAdBlocker* blocker);
    static Engine::Routine SkippedWaitRoutine(Engine::Ref<AdsManager> self);

    // Banners.
    void StartBannerWait();
    void StartBannerCountDownTimer();
    void StopBannerCountDownTimer();
    void ShowHouseBanner(TNCrossPromotion::ICrossPromotionDisplay& display);
    static Engine::Routine NextFrameRoutine(std::function<void()> action);
    void BannerDisplayedSuccess();
    void FailedLoadCrossPromoBanner();
    void FailedLoadBanner();
    void OnBannerLoaded();
    void OnBannerClicked();
    void OnBannerScreenPresented();
    void OnBannerScreenDismissed();
    static Engine::Routine BannerWaitRoutine(Engine::Ref<AdsManager> self);
    static Engine::Routine BannerCountDownRoutine(AdsManager* self, float seconds);

    AdsProviderBase* m_interstitialAdsProvider = nullptr;
    AdsProviderBase* m_rewardAdsProvider = nullptr;
    AdsProviderBase* m_bannerAdsProvider = nullptr;
    AdsProviderBase* m_playableAdsProvider = nullptr;
    std::vector<AdsProviderBase*> m_allProviders;
    IDelegate* m_delegate = nullptr;
    // The providers this manager made (one per distinct name), owned for the process's life.
    std::vector<std::unique_ptr<AdsProviderBase>> m_ownedProviders;
    std::vector<std::string> m_ownedProviderNames;
    VideoCallback m_userRequestedVideoCallback;
    std::function<void()> m_interstitialCallback;
    bool m_adStarted = false;
    std::string m_currentInterstitialLocation;
    bool m_adsEnabled = true;
    bool m_bannerAdsEnabled = false;
    bool m_rewardAdRewarded = false;
    bool m_rewardAdClosed = false;
    std::string m_currentAdRewardLocation;
    bool m_bannerLoadingOrShowing = false;
    bool m_bannerLoaded = false;
    bool m_firstTimeBannerInit = true;
    float m_adReloadTime = AD_RELOAD_WAIT_TIME;
    Engine::RoutineHandle m_skippedWaitRoutine;
    Engine::Ref<TNCore::UI::RewardAdBlocker> m_rewardAdBlocker;
    std::unique_ptr<AdsCheckCanShow> m_adsCheckCanShow;
    std::unique_ptr<AdsProviderChecker> m_interstitalAdsProviderChecker;
    std::unique_ptr<AdsProviderChecker> m_rewardAdsProviderChecker;
    std::unique_ptr<AdsProviderChecker> m_bannerAdsProviderChecker;
    std::unique_ptr<AdsProviderChecker> m_playableAdsProviderChecker;
    bool m_forceCheckForCrossPromoCounter = false;
    Engine::RoutineHandle m_bannerCountDownTimerRoutine;
    Engine::RoutineHandle m_bannerWaitRoutine;
    Engine::RoutineHandle m_interstitialTimeOutRoutine;
    TNCrossPromotion::ICrossPromotionDisplay* m_crossPromotionCheckCanShow = nullptr;
    TNGDPR::IGDPRManager* m_gdprManager = nullptr;
    bool m_subscribed = false;
};

}  // namespace TNAds::Ads
