/*
 * Picks an ad provider for interstitials, rewarded videos, banners and playables from the
 * waterfall lists in the game settings, then runs each ad flow until the caller hears a result.
 * Requests go down to the chosen provider, and answers come back through class-wide provider
 * events into the On... handlers, which finish the pending callback, log analytics and raise
 * AdEvents. A non-empty pending callback marks an unfinished interstitial or video, and
 * m_adStarted holds back banner loads while an ad is on screen. House ads from the cross-promotion
 * display are tried before network ones. Initialise must run first, because until then there is no
 * provider and no check object, and requests fall through.
 */
#include "monetisation/Ads/AdsManager.h"

#include <algorithm>
#include <utility>

#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "core/Services/ICrossPromotionDisplay.h"
#include "core/Utils/RoutineHelper.h"
#include "core/Utils/Saturating.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "monetisation/Ads/AdEvents.h"
#include "monetisation/Ads/AdsProviderIronSource.h"
#include "monetisation/Analytics/Schemas.h"
#include "settings/AdPlacementProviderWaterfall.h"
#include "settings/AdSettings.h"
#include "settings/GameSettings.h"

namespace TNAds::Ads {

namespace {

// Key of the saved count that OnInterstitialClosed raises. Under another key the count would start
// again from 0.
constexpr const char* INTERSTITIALS_WATCHED = "interstitials_watched";

// An unknown name gives null, which ClasifyPlacementProvider passes on as "no provider" for that
// ad type.
AdsManager::ProviderFactory DefaultProviderFactory() {
    return [](const std::string& name) -> std::unique_ptr<AdsProviderBase> {
        if (name == AdsProviderIronSource::PROVIDER_NAME)
            return std::make_unique<AdsProviderIronSource>();
        return nullptr;
    };
}

// The function-local static is built on first use, so it does not depend on static initialisation
// order. The store is shared by every manager in the process.
AdsManager::ProviderFactory& ProviderFactoryStore() {
    static AdsManager::ProviderFactory s_factory = DefaultProviderFactory();
    return s_factory;
}

// Null when game settings are not reachable, so callers check the result before reading it.
std::shared_ptr<TNGameSettings::GameSettings> CurrentSettings() {
    auto* access = TNCore::Revovavo::Instance().GameSettings();
    return access ? access->GetGameSettings() : nullptr;
}

TNCore::Revovavo::AnalyticsAccess* Analytics() {
    return TNCore::Revovavo::Instance().Analytics();
}

/// Runs a caller's callback; what it throws is logged and goes no further.
template <class F>
void RunGuarded(const char* what, F&& call) {
    // Callbacks run in the middle of handlers that still have state to reset and events to send.
    // An exception that got out would skip those steps, for example leaving m_interstitialCallback
    // set and blocking later interstitials.
    try {
        call();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("ads: the ") + what + " callback threw: " + e.what());
    } catch (...) {
        // Catches thrown values that do not derive from std::exception, which carry no what() text
        // to log.
        Engine::Log::Error(std::string("ads: the ") + what + " callback threw");
    }
}

// The mark is a member function of the common base AdSchema, so one template serves the
// interstitial, reward and banner schemas. Without a provider the schema is still sent, with an
// empty provider name.
template <class Schema>
void LogAdSchema(AdsProviderBase* provider, void (TNAnalytics::AdSchema::*mark)()) {
    auto* analytics = Analytics();
    if (!analytics) return;
    auto schema = std::make_shared<Schema>(provider ? provider->GetProviderName() : std::string());
    ((*schema).*mark)();
    analytics->AddClosedEvent(schema);
}

}  // namespace

void AdsManager::SetProviderFactoryForTesting(ProviderFactory factory) {
    // An empty factory puts the default back. Only names not yet resolved are affected, since a
    // manager keeps the instances it has already created.
    ProviderFactoryStore() = factory ? std::move(factory) : DefaultProviderFactory();
}

void AdsManager::ResetProviderFactoryForTesting() {
    ProviderFactoryStore() = DefaultProviderFactory();
}

AdsManager::AdsManager() = default;

AdsManager::~AdsManager() {
    // Covers a manager destroyed without OnDestroy. After OnDestroy it does nothing, because
    // m_subscribed is already false.
    Unsubscribe();
}

// --- Start-up and links ---------------------------------------------------------------------

void AdsManager::Initialise(IDelegate* adsDelegate) {
    m_adsCheckCanShow = std::make_unique<AdsCheckCanShow>();
    m_adsCheckCanShow->SetGDPRManager(m_gdprManager);
    m_delegate = adsDelegate;
    // Subscribing comes before the providers are started, so an event raised while a provider
    // initialises already finds its handler.
    Subscribe();
    InitProviders();
}

void AdsManager::SetGDPRManager(TNGDPR::IGDPRManager* gdprManager) {
    // Kept in the field as well as passed on, so the call works on either side of Initialise:
    // before it, Initialise hands the stored pointer to the new check object.
    m_gdprManager = gdprManager;
    if (m_adsCheckCanShow) m_adsCheckCanShow->SetGDPRManager(gdprManager);
}

void AdsManager::SetCrossPromotionDisplay(TNCrossPromotion::ICrossPromotionDisplay* display) {
    m_crossPromotionCheckCanShow = display;
}

void AdsManager::Subscribe() {
    // The flag keeps a second Initialise from adding every handler twice, which would count and
    // report each ad twice.
    if (m_subscribed) return;
    m_subscribed = true;
    using P = AdsProviderBase;
    // These events belong to the provider class, not to an instance, so a handler is not told
    // which provider raised one. It takes the provider field of its own ad type instead.
    P::OnInterstitialAdReadyEvent().Add(this, &AdsManager::OnInterstitialReady);
    P::OnInterstitialAdLoadFailedEvent().Add(this, &AdsManager::OnInterstitialLoadFailed);
    P::OnInterstitialAdShowSucceededEvent().Add(this, &AdsManager::OnInterstitialShowSucceeded);
    P::OnInterstitialAdShowFailedEvent().Add(this, &AdsManager::OnInterstitialShowFailed);
    P::OnInterstitialAdClickedEvent().Add(this, &AdsManager::OnInterstitialClicked);
    P::OnInterstitialAdOpenedEvent().Add(this, &AdsManager::OnInterstitialOpened);
    P::OnInterstitialAdClosedEvent().Add(this, &AdsManager::OnInterstitialClosed);
    P::OnRewardedVideoAdOpenedEvent().Add(this, &AdsManager::OnRewardedOpened);
    P::OnRewardedVideoAvailabilityChangedEvent().Add(this,
                                                     &AdsManager::OnRewardedAvailabilityChanged);
    P::OnRewardedVideoAdClickedEvent().Add(this, &AdsManager::OnRewardedClicked);
    P::OnRewardedVideoAdRewardedEvent().Add(this, &AdsManager::OnRewardedRewarded);
    P::OnRewardedVideoAdClosedEvent().Add(this, &AdsManager::OnRewardedClosed);
    P::OnRewardedVideoAdSkippedEvent().Add(this, &AdsManager::OnRewardedSkipped);
    P::OnRewardedVideoAdShowFailedEvent().Add(this, &AdsManager::OnRewardedShowFailed);
    P::OnBannerAdLoadedEvent().Add(this, &AdsManager::OnBannerLoaded);
    // A lambda has no member function to identify it by, so it is registered under an explicit
    // key. Unsubscribe must build the same key, this with 1, to remove it.
    P::OnBannerAdLoadFailedEvent().Add(Engine::HandlerKey(this, 1),
                                       [this](const std::string&) { FailedLoadBanner(); });
    P::OnBannerAdClickedEvent().Add(this, &AdsManager::OnBannerClicked);
    P::OnBannerAdScreenPresentedEvent().Add(this, &AdsManager::OnBannerScreenPresented);
    P::OnBannerAdScreenDismissedEvent().Add(this, &AdsManager::OnBannerScreenDismissed);
}

void AdsManager::Unsubscribe() {
    // Makes the call repeatable, as both OnDestroy and the destructor come here. An event added in
    // Subscribe needs its matching removal below, or it would keep a pointer to a destroyed
    // manager.
    if (!m_subscribed) return;
    m_subscribed = false;
    using P = AdsProviderBase;
    P::OnInterstitialAdReadyEvent().Remove(this, &AdsManager::OnInterstitialReady);
    P::OnInterstitialAdLoadFailedEvent().Remove(this, &AdsManager::OnInterstitialLoadFailed);
    P::OnInterstitialAdShowSucceededEvent().Remove(this, &AdsManager::OnInterstitialShowSucceeded);
    P::OnInterstitialAdShowFailedEvent().Remove(this, &AdsManager::OnInterstitialShowFailed);
    P::OnInterstitialAdClickedEvent().Remove(this, &AdsManager::OnInterstitialClicked);
    P::OnInterstitialAdOpenedEvent().Remove(this, &AdsManager::OnInterstitialOpened);
    P::OnInterstitialAdClosedEvent().Remove(this, &AdsManager::OnInterstitialClosed);
    P::OnRewardedVideoAdOpenedEvent().Remove(this, &AdsManager::OnRewardedOpened);
    P::OnRewardedVideoAvailabilityChangedEvent().Remove(this,
                                                        &AdsManager::OnRewardedAvailabilityChanged);
    P::OnRewardedVideoAdClickedEvent().Remove(this, &AdsManager::OnRewardedClicked);
    P::OnRewardedVideoAdRewardedEvent().Remove(this, &AdsManager::OnRewardedRewarded);
    P::OnRewardedVideoAdClosedEvent().Remove(this, &AdsManager::OnRewardedClosed);
    P::OnRewardedVideoAdSkippedEvent().Remove(this, &AdsManager::OnRewardedSkipped);
    P::OnRewardedVideoAdShowFailedEvent().Remove(this, &AdsManager::OnRewardedShowFailed);
    P::OnBannerAdLoadedEvent().Remove(this, &AdsManager::OnBannerLoaded);
    P::OnBannerAdLoadFailedEvent().Remove(Engine::HandlerKey(this, 1));
    P::OnBannerAdClickedEvent().Remove(this, &AdsManager::OnBannerClicked);
    P::OnBannerAdScreenPresentedEvent().Remove(this, &AdsManager::OnBannerScreenPresented);
    P::OnBannerAdScreenDismissedEvent().Remove(this, &AdsManager::OnBannerScreenDismissed);
}

void AdsManager::OnEnable() {
    // m_allProviders holds each provider once, even when several ad types share it, so it gets one
    // enable call.
    for (AdsProviderBase* provider : m_allProviders) provider->OnProviderEnable();
}

void AdsManager::OnDisable() {
    for (AdsProviderBase* provider : m_allProviders) provider->OnProviderDisable();
}

void AdsManager::OnDestroy() {
    Unsubscribe();
    // The blocker may outlive the manager for a frame; it must not call back into it.
    if (TNCore::UI::RewardAdBlocker* blocker = m_rewardAdBlocker.Get()) blocker->Init(nullptr);
    m_rewardAdBlocker.Reset();
}

// --- Waterfall --------------------------------------------------------------------------------

void AdsManager::InitProviders() {
    auto settings = CurrentSettings();
    if (!settings) {
        Engine::Log::Warning("ads: no settings document; no ad type has a provider");
        return;
    }
    auto waterfall =
        TNGameSettings::GameSettingsExtensions::GetAdPlacementProviderWaterfallSettings(*settings);
    // Without a waterfall the provider fields are left alone, and requests that find a null field
    // do nothing or answer false.
    if (!waterfall) return;
    auto names = [](const TNServer::Array<TNServer::Text>& list) {
        std::vector<std::string> result;
        if (!list) return result;
        // An entry without a name is no provider name: it ends the walk like an unknown one.
        for (const auto& entry : *list) result.push_back(entry.value_or(std::string()));
        return result;
    };
    // An empty list creates no checker, so that ad type gets no provider. Otherwise the checker is
    // stored in the manager's field before its checks begin, and reports a usable name through the
    // callback.
    auto begin = [](std::unique_ptr<AdsProviderChecker>& checker, std::vector<std::string> list,
                    AdsProviderChecker::AvailableCallback callback) {
        if (list.empty()) return;
        checker = std::make_unique<AdsProviderChecker>();
        checker->BeginProviderChecks(std::move(list), std::move(callback));
    };
    begin(m_interstitalAdsProviderChecker, names(waterfall->interstitial),
          [this](const std::string& n) { InterstitialProviderAvailableCallback(n); });
    begin(m_rewardAdsProviderChecker, names(waterfall->reward),
          [this](const std::string& n) { RewardProviderAvailableCallback(n); });
    begin(m_bannerAdsProviderChecker, names(waterfall->banner),
          [this](const std::string& n) { BannerProviderAvailableCallback(n); });
    begin(m_playableAdsProviderChecker, names(waterfall->playable),
          [this](const std::string& n) { PlayableProviderAvailableCallback(n); });
}

// Turns a provider name into an instance and writes it to the given field, or null when the
// factory does not know the name. If interstitial and reward both name the same provider, the
// first call creates it and the second finds it in the list, so both fields point to one object.
void AdsManager::ClasifyPlacementProvider(AdsProviderBase*& field, const std::string& name) {
    // Cleared first, so an unknown name leaves no earlier provider behind in the field.
    field = nullptr;
    // One instance per name, reused for every ad type that names it.
    for (std::size_t i = 0; i < m_ownedProviderNames.size(); ++i) {
        if (m_ownedProviderNames[i] == name) {
            field = m_ownedProviders[i].get();
            return;
        }
    }
    auto& factory = ProviderFactoryStore();
    std::unique_ptr<AdsProviderBase> provider = factory ? factory(name) : nullptr;
    if (!provider) return;
    // The raw pointer stays valid after the move below, because moving a unique_ptr does not move
    // the object it owns.
    field = provider.get();
    m_ownedProviders.push_back(std::move(provider));
    // m_ownedProviders and m_ownedProviderNames are parallel lists: index i in one belongs to
    // index i in the other. Always extend them together, or the lookup above returns the wrong
    // provider.
    m_ownedProviderNames.push_back(name);
}

void AdsManager::AddProviderAndInit(AdsProviderBase* provider) {
    // Init must run once per provider, although this is called for each ad type that uses it. The
    // ad type's own set-up is the Deal... call that follows in the caller.
    if (std::find(m_allProviders.begin(), m_allProviders.end(), provider) != m_allProviders.end())
        return;
    m_allProviders.push_back(provider);
    provider->Init(gameObject());
}

void AdsManager::InterstitialProviderAvailableCallback(const std::string& name) {
    ClasifyPlacementProvider(m_interstitialAdsProvider, name);
    if (!m_interstitialAdsProvider) return;
    // Init comes before the Deal... call, so the provider is already set up when it is asked to
    // serve this ad type. The three callbacks below keep the same order.
    AddProviderAndInit(m_interstitialAdsProvider);
    m_interstitialAdsProvider->DealInterstial();
}

void AdsManager::RewardProviderAvailableCallback(const std::string& name) {
    ClasifyPlacementProvider(m_rewardAdsProvider, name);
    if (!m_rewardAdsProvider) return;
    AddProviderAndInit(m_rewardAdsProvider);
    m_rewardAdsProvider->DealRewards();
}

void AdsManager::BannerProviderAvailableCallback(const std::string& name) {
    ClasifyPlacementProvider(m_bannerAdsProvider, name);
    if (!m_bannerAdsProvider) return;
    AddProviderAndInit(m_bannerAdsProvider);
    m_bannerAdsProvider->DealBanners();
}

void AdsManager::PlayableProviderAvailableCallback(const std::string& name) {
    ClasifyPlacementProvider(m_playableAdsProvider, name);
    if (!m_playableAdsProvider) return;
    AddProviderAndInit(m_playableAdsProvider);
    m_playableAdsProvider->DealPlayable();
}

// --- Provider-wide operations -----------------------------------------------------------------

void AdsManager::SetConsent(bool consented) {
    // Reaches the providers added so far, so it has an effect only once InitProviders has found
    // some.
    for (AdsProviderBase* provider : m_allProviders) {
        try {
            provider->SetConsent(consented);
        } catch (...) {
            // A provider's own failure must not stop the others from hearing the decision.
        }
    }
}

void AdsManager::DoOnApplicationPause(bool paused) {
    for (AdsProviderBase* provider : m_allProviders) provider->OnApplicationPause(paused);
}

void AdsManager::SetAdsEnabled(bool enabled) {
    m_adsEnabled = enabled;
    // Turning ads off removes the banner at once. Turning them on only sets the flag, and a banner
    // appears after the next LoadBanner.
    if (!enabled) DestroyBanner();
}

void AdsManager::SendLocationEvent(const char* eventName, const std::string& location) {
    if (auto* analytics = Analytics()) analytics->SendEvent(eventName, "location", location);
}

// --- Interstitials ----------------------------------------------------------------------------

void AdsManager::LoadInterstitial() {
    if (m_interstitialAdsProvider) m_interstitialAdsProvider->LoadInterstitial();
}

bool AdsManager::IsInterstitialReady() {
    return m_interstitialAdsProvider && m_interstitialAdsProvider->IsInterstitialReady();
}

// Answers for a network ad only. TryToShowInterstitial can still show a house ad when this is
// false because the provider has nothing ready.
bool AdsManager::CanShowIntersitial(const std::string& location) {
    if (!m_interstitialAdsProvider || !m_adsCheckCanShow) return false;
    return m_adsCheckCanShow->CanShowInterstitialAtLocation(location) && m_adsEnabled &&
           m_interstitialAdsProvider->IsInterstitialReady() &&
           !m_interstitialAdsProvider->IsInterstitialPlacementCapped(location);
}

// Tries a house ad, then a network ad, and otherwise runs the callback at once so the caller can
// carry on without an ad. For example, with no house ad and nothing ready, it starts a load, sends
// the not-loaded event and calls onFinish before returning.
void AdsManager::TryToShowInterstitial(const std::string& location,
                                       std::function<void()> onFinish) {
    // A network interstitial is pending: this request is ignored, its callback never runs.
    if (m_interstitialCallback) return;
    AdsProviderBase* provider = m_interstitialAdsProvider;
    const bool rulesAllow = provider && m_adsEnabled && m_adsCheckCanShow &&
                            m_adsCheckCanShow->CanShowInterstitialAtLocation(location);
    // The cap is kept per location, so an empty location skips that check.
    if (rulesAllow && (location.empty() || !provider->IsInterstitialPlacementCapped(location))) {
        m_currentInterstitialLocation = location;
        TNCrossPromotion::ICrossPromotionDisplay* display = m_crossPromotionCheckCanShow;
        // A house ad goes first when the display has one and is not cooling down, even if a
        // network ad is ready.
        const bool house = display && display->CanShowCrossPromotionInterstitial() &&
                           !display->IsCrossPromotionCoolingDown();
        const bool ready = provider->IsInterstitialReady();
        // Loads for a later request. This happens even when a house ad fills the current one.
        if (!ready) provider->LoadInterstitial();
        if (house) {
            ShowHouseInterstitial(*display, location, std::move(onFinish));
            return;
        }
        if (ready) {
            // An empty onFinish is replaced by a function that does nothing, because a non-empty
            // m_interstitialCallback is what marks the ad as pending. It is set before the show
            // call, so a provider that answers inside that call finds it.
            m_interstitialCallback = onFinish ? std::move(onFinish) : [] {};
            provider->ShowInterstitial(location);
            // Tells the display that a network ad took this turn.
            if (display) display->OtherInsterstitialShown();
            StartInterstitialTimeOut();
            AdEvents::SendAdStartedShowEvent();
            return;
        }
    }
    // Sent when the rules allowed an ad but none was loaded. A location that is capped while an ad
    // is ready sends nothing.
    if (rulesAllow && !provider->IsInterstitialReady())
        SendLocationEvent("ad_interstitial_not_loaded", location);
    if (onFinish) RunGuarded("interstitial", onFinish);
}

// Shows a house ad with its own callback record. m_interstitialCallback stays empty on this path,
// so neither the network time-out nor the provider's events can end it.
void AdsManager::ShowHouseInterstitial(TNCrossPromotion::ICrossPromotionDisplay& display,
                                       const std::string& location,
                                       std::function<void()> onFinish) {
    // The house ad owns the caller's callback; it runs once at most, however the slot reports.
    struct Pending {
        std::function<void()> callback;
        bool inShowCall = true;
        bool endedInShowCall = false;
    };
    // Shared, because the display may keep the closure and call it after this function has
    // returned.
    auto pending = std::make_shared<Pending>();
    pending->callback = std::move(onFinish);
    auto once = [pending] {
        if (pending->inShowCall) pending->endedInShowCall = true;
        if (!pending->callback) return;
        // Moved out and cleared before it runs, so a second report, even one made from inside the
        // callback, finds nothing to call.
        std::function<void()> callback = std::move(pending->callback);
        pending->callback = nullptr;
        RunGuarded("house interstitial", callback);
    };
    // Raised before the slot opens, so a pop-up that closes at once restores the sound after
    // this, not before it.
    AdEvents::SendAdStartedShowEvent();
    display.ShowCrossPromotionInterstitial(once, location);
    pending->inShowCall = false;
    // A slot that could not open (no delegate, template or location) finished inside the call:
    // nothing else will bring the sound back.
    if (pending->endedInShowCall) AdEvents::SendAdFailedShowEvent();
}

void AdsManager::CompleteInterstitialCallback() {
    // Stopped first, so the time-out cannot fire for an ad that has already ended.
    StopInterstitialTimeOut();
    if (!m_interstitialCallback) return;
    // Cleared only after the callback returns: a request made from inside it is ignored.
    RunGuarded("interstitial", m_interstitialCallback);
    m_interstitialCallback = nullptr;
}

// Guards against a provider that never answers, which would leave the callback pending and make
// further requests be ignored.
void AdsManager::StartInterstitialTimeOut() {
    StopInterstitialTimeOut();
    float seconds = DEFAULT_INTERSTITIAL_TIME_OUT;
    if (auto settings = CurrentSettings()) {
        // The setting is in milliseconds: 5000 gives 5 seconds. Zero, a negative value or missing
        // settings keep the default.
        if (auto ads = settings->GetAdSettings(); ads && ads->interstitialShowTimeOut > 0)
            seconds =
                static_cast<float>(static_cast<double>(ads->interstitialShowTimeOut) / 1000.0);
    }
    m_interstitialTimeOutRoutine = StartRoutine(InterstitialTimeOutRoutine(this, seconds));
}

void AdsManager::StopInterstitialTimeOut() {
    // Stops the routine on this object, where StartRoutine began it. Waits begun through
    // RoutineHelper have to be stopped through the helper instead.
    if (m_interstitialTimeOutRoutine.IsRunning()) StopRoutine(m_interstitialTimeOutRoutine);
    m_interstitialTimeOutRoutine = Engine::RoutineHandle();
}

Engine::Routine AdsManager::InterstitialTimeOutRoutine(AdsManager* self, float seconds) {
    co_await Engine::WaitRealSeconds{seconds};
    // The handle is cleared before the failure is reported, because that path calls
    // StopInterstitialTimeOut, which would otherwise stop the routine it is running in.
    self->m_interstitialTimeOutRoutine = Engine::RoutineHandle();
    // The ad ended in the meantime, so there is nothing to fail.
    if (!self->m_interstitialCallback) co_return;
    Engine::Log::Warning("ads: the interstitial at \"" + self->m_currentInterstitialLocation +
                         "\" was neither shown nor failed nor closed in time; ended as failed");
    // Takes the same path as a failure from the provider: the callback runs, a new load starts and
    // the failure events go out.
    self->OnInterstitialShowFailed("timeout : no answer from the provider");
}

void AdsManager::OnInterstitialReady() {
    AdEvents::SendInterstitialAdAvailabilityEvent(true);
}

void AdsManager::OnInterstitialLoadFailed(const std::string&) {
    // A request still pending when a load fails is ended here, so its caller does not wait for the
    // retry.
    CompleteInterstitialCallback();
    TNCore::Utils::RoutineHelper::Instance()->Run(ReloadInterstitialRoutine(Engine::Ref(this)));
}

// Runs on the shared helper, which is separate from this manager, so it holds a Ref and checks it
// after the wait. A load that fails again comes back through OnInterstitialLoadFailed and is
// retried after the same delay.
Engine::Routine AdsManager::ReloadInterstitialRoutine(Engine::Ref<AdsManager> self) {
    co_await Engine::WaitSeconds{AD_RELOAD_WAIT_TIME};
    if (AdsManager* manager = self.Get()) manager->LoadInterstitial();
}

void AdsManager::OnInterstitialShowSucceeded() {
    // The ad is on screen: how long it stays is the player's.
    StopInterstitialTimeOut();
    AdEvents::SendInterstitialAboutToShowEvent();
    SendLocationEvent("ad_interstitial_displayed", m_currentInterstitialLocation);
}

void AdsManager::OnInterstitialShowFailed(const std::string& error) {
    CompleteInterstitialCallback();
    // Loads again at once, whereas a failed load waits AD_RELOAD_WAIT_TIME first.
    LoadInterstitial();
    if (auto* analytics = Analytics()) {
        analytics->SendEvent(
            "ad_interstitial_show_failed",
            {{"location", m_currentInterstitialLocation}, {"ads_provider_error", error}});
    }
    m_adStarted = false;
    AdEvents::SendAdFailedShowEvent();
}

void AdsManager::OnInterstitialClicked() {
    LogAdSchema<TNAnalytics::AdInterstitialSchema>(m_interstitialAdsProvider,
                                                   &TNAnalytics::AdSchema::SetInteractionClicked);
    SendLocationEvent("ad_interstitial_clicked", m_currentInterstitialLocation);
}

void AdsManager::OnInterstitialOpened() {
    // Either this event or the show-succeeded one ends the time-out, so their order does not
    // matter.
    StopInterstitialTimeOut();
    LogAdSchema<TNAnalytics::AdInterstitialSchema>(m_interstitialAdsProvider,
                                                   &TNAnalytics::AdSchema::SetInteractionShown);
    // BannerWaitRoutine waits while this is true, until the close or failure handler clears it.
    m_adStarted = true;
}

void AdsManager::OnInterstitialClosed(const std::string&) {
    LogAdSchema<TNAnalytics::AdInterstitialSchema>(m_interstitialAdsProvider,
                                                   &TNAnalytics::AdSchema::SetInteractionClosed);
    // The flag and the saved count are updated before the callback, so a caller that reads them
    // there sees this ad as finished. With nothing saved yet, the first close writes 1.
    m_adStarted = false;
    if (auto* core = TNCore::Revovavo::Instance().Core())
        // The saved count may hold anything: at its limit it stays there.
        core->SetInt(INTERSTITIALS_WATCHED,
                     TNCore::Utils::SaturatingAdd(core->GetInt(INTERSTITIALS_WATCHED, 0), 1));
    CompleteInterstitialCallback();
    LoadInterstitial();
    SendLocationEvent("ad_interstitial_closed", m_currentInterstitialLocation);
    AdEvents::SendInterstitialAdShownEvent(m_currentInterstitialLocation);
    AdEvents::SendAdShownEvent(m_currentInterstitialLocation);
}

// --- Rewarded videos --------------------------------------------------------------------------

bool AdsManager::CanShowUserRequestedAd(const std::string& location) {
    // Rewarded videos are asked for by the player, and m_adsEnabled is not consulted here or in
    // ShowUserRequestedAd.
    return m_rewardAdsProvider && m_rewardAdsProvider->IsRewardedVideoAvailable(location);
}

void AdsManager::ShowUserRequestedAd(const std::string& location, VideoCallback onFinish) {
    // Without a provider onFinish is not called, so ask CanShowUserRequestedAd first.
    if (!m_rewardAdsProvider) return;
    m_currentAdRewardLocation = location;
    SendLocationEvent("ad_reward_displayed", location);
    // Both flags start clean for every request: a late reward or close of an earlier video must
    // never decide this one.
    StopSkippedWait();
    m_rewardAdClosed = false;
    m_rewardAdRewarded = false;
    m_adStarted = true;
    // Stored before the show call, since the provider may report a failure from inside it and
    // ReportVideoResult needs the callback by then.
    m_userRequestedVideoCallback = std::move(onFinish);
    AdEvents::SendAdStartedShowEvent();
    m_rewardAdsProvider->ShowRewardedVideo(location);
    // Comes after the first attempt, because the blocker opens only if the flow is still waiting
    // for an answer.
    OpenRewardAdBlocker();
}

void AdsManager::OpenRewardAdBlocker() {
    // A first attempt that already answered (opened or failed) needs no blocker.
    if (!m_adStarted || !m_userRequestedVideoCallback) return;
    // A blocker that is open and not closing serves the new request too, so two never stack up.
    if (TNCore::UI::RewardAdBlocker* open = m_rewardAdBlocker.Get(); open && !open->IsClosing())
        return;
    auto settings = CurrentSettings();
    auto ads = settings ? settings->GetAdSettings() : nullptr;
    auto blockerSettings = ads ? ads->rewardAdBlockerSettings : nullptr;
    if (!blockerSettings || !blockerSettings->enabled || !m_delegate) return;
    Engine::GameObject* blockerTemplate = m_delegate->GetRewardAdBlocker();
    if (!blockerTemplate) return;
    // The back key closes the blocker (when it is the only pop-up): the flow then ends as failed
    // rather than waiting on with nothing on screen.
    Engine::Ref<AdsManager> self(this);
    // The close callback has to exist before ShowPopup returns the blocker, so it reads the
    // blocker from this shared box, filled in afterwards. A close inside ShowPopup finds the box
    // empty and is ignored.
    auto opened = std::make_shared<Engine::Ref<TNCore::UI::RewardAdBlocker>>();
    auto* blocker = TNCore::UI::PopUpBase::ShowPopup<TNCore::UI::RewardAdBlocker>(
        blockerTemplate, [self, opened] {
            if (AdsManager* manager = self.Get())
                manager->OnRewardAdBlockerClosedByPlayer(opened->Get());
        });
    if (!blocker) return;
    *opened = blocker;
    m_rewardAdBlocker = blocker;
    blocker->Init(this);
}

void AdsManager::RemoveRewardAdBlocker() {
    TNCore::UI::RewardAdBlocker* blocker = m_rewardAdBlocker.Get();
    // Forgotten before it is destroyed, so a close report raised by the destruction no longer
    // matches m_rewardAdBlocker and cannot end the flow as failed.
    m_rewardAdBlocker.Reset();
    if (!blocker) return;
    blocker->Init(nullptr);
    // At once and without the closing animation (which would report the player's close).
    if (Engine::GameObject* object = blocker->gameObject())
        Engine::Object::DestroyImmediate(object);
}

void AdsManager::OnRewardAdBlockerClosedByPlayer(TNCore::UI::RewardAdBlocker* blocker) {
    // Accepts a close only from the current blocker. A late one from a replaced or removed blocker
    // must not end a newer request.
    if (!blocker || m_rewardAdBlocker.Get() != blocker) return;
    m_rewardAdBlocker.Reset();
    blocker->Init(nullptr);
    EndRewardedFlow(VideoResult::Failed);
}

// Repeats the show call for the same request. The callback and location stay as they are, so the
// caller still gets one result however many tries it takes.
void AdsManager::RetryRewardVideo() {
    if (m_currentAdRewardLocation.empty() || !m_rewardAdsProvider) return;
    m_rewardAdsProvider->ShowRewardedVideo(m_currentAdRewardLocation);
}

// Gives up on the request: the blocker is removed and the caller hears Failed.
void AdsManager::KillRewardAdBlocker() {
    RemoveRewardAdBlocker();
    EndRewardedFlow(VideoResult::Failed);
}

void AdsManager::ReportVideoResult(VideoResult result) {
    if (!m_userRequestedVideoCallback) return;
    // Taken out of the field before it runs, so one request gets at most one result. The callback
    // may also start a new video, whose own callback is then not wiped here.
    VideoCallback callback = std::move(m_userRequestedVideoCallback);
    m_userRequestedVideoCallback = nullptr;
    RunGuarded("rewarded video", [&] { callback(result); });
}

void AdsManager::StopSkippedWait() {
    if (m_skippedWaitRoutine.IsRunning()) {
        if (auto* helper = TNCore::Utils::RoutineHelper::Instance())
            helper->Stop(m_skippedWaitRoutine);
    }
    m_skippedWaitRoutine = Engine::RoutineHandle();
}

void AdsManager::OnRewardedOpened() {
    m_adStarted = true;
    // A video is on screen: no more retries.
    RemoveRewardAdBlocker();
}

void AdsManager::OnRewardedAvailabilityChanged(bool available) {
    AdEvents::SendRewardAdAvailabilityEvent(available);
}

void AdsManager::OnRewardedClicked(const AdPlacement&) {
    LogAdSchema<TNAnalytics::AdRewardSchema>(m_rewardAdsProvider,
                                             &TNAnalytics::AdSchema::SetInteractionClicked);
}

// Providers may send the reward and the close in either order, and the result is Finished once
// both have come. If the close came first, this stops the skip wait and reports; otherwise it only
// notes the reward, and OnRewardedClosed reports.
void AdsManager::OnRewardedRewarded(const AdPlacement&) {
    SendLocationEvent("ad_reward_rewarded", m_currentAdRewardLocation);
    if (m_rewardAdClosed) {
        m_rewardAdClosed = false;
        StopSkippedWait();
        m_adStarted = false;
        ReportVideoResult(VideoResult::Finished);
        AdEvents::SendRewardAdShownEvent(m_currentAdRewardLocation);
        AdEvents::SendAdShownEvent(m_currentAdRewardLocation);
    } else {
        m_rewardAdRewarded = true;
    }
}

void AdsManager::OnRewardedClosed() {
    SendLocationEvent("ad_reward_closed", m_currentAdRewardLocation);
    if (m_rewardAdRewarded) {
        m_rewardAdRewarded = false;
        m_adStarted = false;
        ReportVideoResult(VideoResult::Finished);
        AdEvents::SendRewardAdShownEvent(m_currentAdRewardLocation);
        AdEvents::SendAdShownEvent(m_currentAdRewardLocation);
        return;
    }
    // No reward yet: it may still be on its way, so the video counts as skipped only after
    // REWARD_FAILED_WAIT seconds without one.
    m_rewardAdClosed = true;
    StopSkippedWait();
    if (auto* helper = TNCore::Utils::RoutineHelper::Instance())
        m_skippedWaitRoutine = helper->Run(SkippedWaitRoutine(Engine::Ref(this)));
}

Engine::Routine AdsManager::SkippedWaitRoutine(Engine::Ref<AdsManager> self) {
    // Real seconds: the game pauses its time while a rewarded video plays (the skip button sets
    // the time scale to 0 until the result comes), so a wait in game time would never end.
    co_await Engine::WaitRealSeconds{REWARD_FAILED_WAIT};
    AdsManager* manager = self.Get();
    if (!manager) co_return;
    // Cleared first, because the callback below may start a new video, whose StopSkippedWait would
    // otherwise stop this routine halfway.
    manager->m_skippedWaitRoutine = Engine::RoutineHandle();
    if (!manager->m_rewardAdClosed) co_return;
    if (!manager->m_userRequestedVideoCallback) {
        // A video that opened after its flow had ended is closed too: no ad is on screen.
        manager->m_rewardAdClosed = false;
        manager->m_adStarted = false;
        co_return;
    }
    // The flags are reset before the result goes out. A callback that starts a new video sets
    // m_adStarted again, and a later reset would undo that.
    manager->m_rewardAdRewarded = false;
    manager->m_rewardAdClosed = false;
    manager->m_adStarted = false;
    // Copied because a new request made in the callback overwrites m_currentAdRewardLocation, and
    // the events below belong to the old one.
    const std::string location = manager->m_currentAdRewardLocation;
    manager->ReportVideoResult(VideoResult::Skipped);
    AdEvents::SendRewardAdSkipped(location);
    AdEvents::SendAdShownEvent(location);
    manager->SendLocationEvent("ad_reward_skipped", location);
}

// The provider states the skip itself, so no wait is needed and a running one is stopped before it
// can report a second time.
void AdsManager::OnRewardedSkipped() {
    StopSkippedWait();
    m_rewardAdRewarded = false;
    m_rewardAdClosed = false;
    m_adStarted = false;
    ReportVideoResult(VideoResult::Skipped);
    SendLocationEvent("ad_reward_skipped", m_currentAdRewardLocation);
    AdEvents::SendRewardAdShownEvent(m_currentAdRewardLocation);
    AdEvents::SendAdShownEvent(m_currentAdRewardLocation);
}

void AdsManager::OnRewardedShowFailed(std::int32_t code, const std::string& error) {
    // Sent for each failed attempt, so one request with several blocker retries logs several of
    // these.
    if (auto* analytics = Analytics()) {
        analytics->SendEvent("ad_reward_failed", {{"location", m_currentAdRewardLocation},
                                                  {"message", std::to_string(code) + error}});
    }
    VideoResult result = VideoResult::Failed;
    // Retrying is pointless without a connection, so the blocker goes at once and the caller gets
    // a result of its own for this case.
    if (code == ERROR_CODE_NO_INTERNET) {
        RemoveRewardAdBlocker();
        result = VideoResult::FailedNoInternet;
    } else if (TNCore::UI::RewardAdBlocker* blocker = m_rewardAdBlocker.Get()) {
        blocker->AdShowFailed();
        // The blocker retries and the caller keeps waiting, until it gives up.
        if (!blocker->IsFinished()) return;
        RemoveRewardAdBlocker();
    }
    EndRewardedFlow(result);
}

void AdsManager::EndRewardedFlow(VideoResult failure) {
    m_adStarted = false;
    ReportVideoResult(failure);
    // Sent even when no callback was waiting, so whatever reacted to the started event, such as
    // the muted sound, is put back.
    AdEvents::SendAdFailedShowEvent();
}

// --- Banners ----------------------------------------------------------------------------------

void AdsManager::EnableBannerAds(bool enabled) {
    if (enabled == m_bannerAdsEnabled) return;
    m_bannerAdsEnabled = enabled;
    // Handles both directions: when banners were turned off, LoadBanner goes on to destroy the
    // current one.
    LoadBanner();
}

void AdsManager::SetBannerSizeToRegular() {
    SetBannerSize(BannerSize::REGULAR);
}

void AdsManager::SetBannerSizeToRectangular() {
    SetBannerSize(BannerSize::RECTANGULAR);
}

void AdsManager::SetBannerSize(BannerSize size) {
    if (m_bannerAdsProvider) m_bannerAdsProvider->SetBannerSize(size);
}

void AdsManager::SetBannerPosition(BannerPosition position) {
    if (m_bannerAdsProvider) m_bannerAdsProvider->SetBannerPosition(position);
}

// The one place that decides what the banner slot shows; load failures, the count-up and dismissed
// screens lead back here. A house banner wins, a network banner under forced examination stays,
// and otherwise a network banner is loaded.
void AdsManager::LoadBanner() {
    // The first request only starts the wait. BannerWaitRoutine clears the flag and calls back in,
    // and the real decision is made then.
    if (m_firstTimeBannerInit) {
        StartBannerWait();
        return;
    }
    if (!m_adsEnabled || !m_bannerAdsEnabled) {
        DestroyBanner();
        return;
    }
    // The slot is taken, so repeated calls change nothing. The count-up sets the force flag to get
    // past this check.
    if (m_bannerLoadingOrShowing && !m_forceCheckForCrossPromoCounter) return;
    TNCrossPromotion::ICrossPromotionDisplay* display = m_crossPromotionCheckCanShow;
    if (display && display->CanShowCrossPromotionBanner()) {
        // The network banner goes before the house one is shown. The other way round,
        // DestroyBanner would also take down the new house banner through BannerDestroy.
        if (m_bannerLoaded) DestroyBanner();
        ShowHouseBanner(*display);
    } else if (m_forceCheckForCrossPromoCounter) {
        // The network banner stays and is examined again after the next count-up.
        StartBannerCountDownTimer();
    } else if (m_bannerAdsProvider) {
        m_bannerAdsProvider->LoadBanner();
    }
    // Set last, because DestroyBanner above clears it.
    m_bannerLoadingOrShowing = true;
    m_forceCheckForCrossPromoCounter = false;
}

void AdsManager::ShowHouseBanner(TNCrossPromotion::ICrossPromotionDisplay& display) {
    // Each house banner reports at most once; a report from inside the show call (a banner that
    // ends at once) is taken on the next frame, so a display that always ends at once cannot
    // make the decision spin.
    struct Turn {
        bool inShowCall = true;
        bool reported = false;
        std::function<void()> deferred;
    };
    // Both reports share this record, so whichever comes first wins and the other is dropped.
    auto turn = std::make_shared<Turn>();
    Engine::Ref<AdsManager> self(this);
    auto report = [turn, self](void (AdsManager::*handler)()) {
        return [turn, self, handler] {
            if (turn->reported) return;
            turn->reported = true;
            auto run = [self, handler] {
                if (AdsManager* manager = self.Get()) (manager->*handler)();
            };
            if (turn->inShowCall) {
                turn->deferred = run;
            } else {
                run();
            }
        };
    };
    display.ShowCrossPromotionBanner(report(&AdsManager::BannerDisplayedSuccess),
                                     report(&AdsManager::FailedLoadCrossPromoBanner));
    turn->inShowCall = false;
    // Deferred until LoadBanner has set its flags. Run straight away, the handler's changes to
    // m_bannerLoadingOrShowing would be overwritten on return.
    if (turn->deferred) StartRoutine(NextFrameRoutine(std::move(turn->deferred)));
}

Engine::Routine AdsManager::NextFrameRoutine(std::function<void()> action) {
    co_await Engine::WaitFrame{};
    action();
}

void AdsManager::FailedLoadCrossPromoBanner() {
    // Frees the slot so that LoadBanner decides again: the display is asked once more, and if it
    // declines, a network banner is loaded.
    m_bannerLoadingOrShowing = false;
    LoadBanner();
}

void AdsManager::DestroyBanner() {
    if (!m_bannerAdsProvider) return;
    m_bannerAdsProvider->DestroyBanner();
    // The count-up belongs to the banner just removed, and left running it would force a new
    // decision later.
    StopBannerCountDownTimer();
    m_bannerLoaded = false;
    if (m_crossPromotionCheckCanShow) m_crossPromotionCheckCanShow->BannerDestroy();
    m_bannerLoadingOrShowing = false;
}

void AdsManager::StartBannerWait() {
    // One banner wait at a time.
    auto* helper = TNCore::Utils::RoutineHelper::Instance();
    if (!helper) return;
    if (m_bannerWaitRoutine.IsRunning()) helper->Stop(m_bannerWaitRoutine);
    m_bannerWaitRoutine = helper->Run(BannerWaitRoutine(Engine::Ref(this)));
}

// Waits, then tries the banner again, doubling the delay for the next time. Starting from a wait
// of T, repeated failures wait T, 2T, 4T, until OnBannerLoaded sets it back to
// AD_RELOAD_WAIT_TIME.
Engine::Routine AdsManager::BannerWaitRoutine(Engine::Ref<AdsManager> self) {
    const float seconds = self ? self->m_adReloadTime : AD_RELOAD_WAIT_TIME;
    co_await Engine::WaitSeconds{seconds};
    // No banner load while an advert is on screen.
    while (self && self->m_adStarted) co_await Engine::WaitFrame{};
    AdsManager* manager = self.Get();
    if (!manager) co_return;
    // Cleared before LoadBanner, so a new wait started from there does not stop this routine while
    // it runs.
    manager->m_bannerWaitRoutine = Engine::RoutineHandle();
    // Must be false before LoadBanner is called, or that call would only start another wait.
    manager->m_firstTimeBannerInit = false;
    manager->m_adReloadTime *= 2.f;
    manager->LoadBanner();
}

void AdsManager::StartBannerCountDownTimer() {
    StopBannerCountDownTimer();
    float seconds = 0.f;
    if (auto settings = CurrentSettings()) {
        // Given in milliseconds: 30000 means the banner is examined again after 30 seconds.
        // Missing settings leave 0, which starts no timer.
        if (auto ads = settings->GetAdSettings())
            seconds = static_cast<float>(ads->bannerCountUpTime) / 1000.f;
    }
    // Not greater than 0: the banner is never examined again.
    if (!(seconds > 0.f)) return;
    m_bannerCountDownTimerRoutine = StartRoutine(BannerCountDownRoutine(this, seconds));
}

void AdsManager::StopBannerCountDownTimer() {
    if (m_bannerCountDownTimerRoutine.IsRunning()) StopRoutine(m_bannerCountDownTimerRoutine);
    m_bannerCountDownTimerRoutine = Engine::RoutineHandle();
}

Engine::Routine AdsManager::BannerCountDownRoutine(AdsManager* self, float seconds) {
    co_await Engine::WaitSeconds{seconds};
    // Cleared first, because BannerDisplayedSuccess stops the timer and would otherwise stop this
    // very routine.
    self->m_bannerCountDownTimerRoutine = Engine::RoutineHandle();
    // Lets LoadBanner look at a taken slot: it switches to a house banner if one may be shown, or
    // else keeps the network banner and starts the count-up again.
    self->m_forceCheckForCrossPromoCounter = true;
    self->BannerDisplayedSuccess();
}

// Frees the slot and decides afresh. Besides house banner reports, the count-up and a dismissed
// banner screen come through here.
void AdsManager::BannerDisplayedSuccess() {
    m_bannerLoadingOrShowing = false;
    StopBannerCountDownTimer();
    LoadBanner();
}

void AdsManager::FailedLoadBanner() {
    // Without this the retry after the wait would find the slot taken and return without loading.
    m_bannerLoadingOrShowing = false;
    StartBannerWait();
}

void AdsManager::OnBannerLoaded() {
    m_adReloadTime = AD_RELOAD_WAIT_TIME;
    m_bannerLoaded = true;
    // Banners may have been turned off while this one was loading, so it is removed as soon as it
    // arrives.
    if (!m_bannerAdsEnabled && m_bannerAdsProvider) {
        m_bannerAdsProvider->DestroyBanner();
        m_bannerLoaded = false;
    }
    StartBannerCountDownTimer();
}

void AdsManager::OnBannerClicked() {
    LogAdSchema<TNAnalytics::AdBannerSchema>(m_bannerAdsProvider,
                                             &TNAnalytics::AdSchema::SetInteractionClicked);
    if (auto* analytics = Analytics()) analytics->SendEvent("ad_banner_clicked");
}

void AdsManager::OnBannerScreenPresented() {
    LogAdSchema<TNAnalytics::AdBannerSchema>(m_bannerAdsProvider,
                                             &TNAnalytics::AdSchema::SetInteractionShown);
}

void AdsManager::OnBannerScreenDismissed() {
    LogAdSchema<TNAnalytics::AdBannerSchema>(m_bannerAdsProvider,
                                             &TNAnalytics::AdSchema::SetInteractionClosed);
    // The player is back from the banner's screen, so the slot is decided anew, and a house banner
    // may take the network banner's place.
    BannerDisplayedSuccess();
}

}  // namespace TNAds::Ads
