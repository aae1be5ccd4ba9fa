/*
 * Implements the ad interface as a small state machine driven by public fields. The load and show
 * calls check the script fields, update the state fields at once and pass the outcome to Raise,
 * which queues an Invoke on the inherited callbacks. A test can therefore see a new state before
 * the game hears of it. An interstitial goes through LoadInterstitial, ShowInterstitial and
 * FinishInterstitial; a rewarded video has no load call and starts with
 * SetRewardedAvailable(true).
 */
#pragma once
// A scriptable ad-mediation SDK. Every call is recorded; fill, errors, caps and availability are
// set by the test, and the test ends shows with FinishInterstitial / FinishRewarded. Like the
// real SDK it never calls back inside a call: callbacks wait in a queue that Flush() delivers,
// and that the current World's frames deliver too (set deliverOnFrames false to hold them).

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "engine/scene/GameObject.h"
#include "platform/FrameTicker.h"
#include "platform/IAdMediation.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeAdMediation : public Platform::IAdMediation, public RecordingFake {
public:
    using AdError = Platform::AdError;

    // --- Script ------------------------------------------------------------------------------
    bool interstitialFill = true;
    // Checked before interstitialFill, so a set error wins even when fill is true. It stays set,
    // and fails each load, until the test clears it.
    std::optional<AdError> interstitialLoadError;
    // Checked before readiness, and a failure through it does not use up the ad: once the error is
    // cleared, the same loaded ad can be shown.
    std::optional<AdError> interstitialShowError;
    std::optional<AdError> rewardedShowError;
    bool bannerFill = true;
    std::optional<AdError> bannerLoadError;
    // One set serves both interstitial and rewarded placements. Only the two capped queries read
    // it; the show calls do not refuse a placement listed here.
    std::set<std::string> cappedPlacements;
    // Read when a callback is queued and again on each tick, so switching it off also holds
    // callbacks that are already waiting. Flush ignores it.
    bool deliverOnFrames = true;

    // --- What the game set --------------------------------------------------------------------
    std::string userId;
    // Empty until SetConsent is called, which tells "never asked" from an explicit false.
    std::optional<bool> consent;
    bool paused = false;
    Engine::Ref<Engine::GameObject> receiver;
    bool interstitialReady = false;
    // Writing this directly changes what the game reads without telling it; SetRewardedAvailable
    // also raises the event.
    bool rewardedAvailable = false;
    bool showing = false;
    bool bannerShown = false;

    FakeAdMediation() : m_token(std::make_shared<int>(0)) {}

    void SetUserId(const std::string& id) override {
        Record("SetUserId(" + id + ")");
        userId = id;
    }
    void AttachEventReceiver(Engine::GameObject* host) override {
        Record(std::string("AttachEventReceiver(") + (host ? host->name() : "none") + ")");
        receiver = host;
    }
    void Init(const std::string& appKey, const std::vector<Platform::AdUnit>& units) override {
        std::string list;
        // Joins the unit names with commas: two units give "Init(key|first,second)" and an empty
        // list gives "Init(key|)".
        for (auto u : units) list += (list.empty() ? "" : ",") + std::string(Platform::ToString(u));
        Record("Init(" + appKey + "|" + list + ")");
    }
    void LoadInterstitial() override {
        Record("LoadInterstitial");
        // Neither failure below clears interstitialReady, so an ad from an earlier load can still
        // be shown.
        if (interstitialLoadError)
            return Raise(&Platform::AdMediationCallbacks::InterstitialAdLoadFailed,
                         *interstitialLoadError);
        if (!interstitialFill)
            return Raise(&Platform::AdMediationCallbacks::InterstitialAdLoadFailed,
                         AdError{509, "No fill"});
        interstitialReady = true;
        Raise(&Platform::AdMediationCallbacks::InterstitialAdReady);
    }
    // The comma operator records the query and then yields the flag, so each poll adds an entry to
    // the record.
    bool IsInterstitialReady() override { return Record("IsInterstitialReady"), interstitialReady; }
    void ShowInterstitial(const std::string& placement) override {
        Record("ShowInterstitial(" + placement + ")");
        if (interstitialShowError)
            return Raise(&Platform::AdMediationCallbacks::InterstitialAdShowFailed,
                         *interstitialShowError);
        if (!interstitialReady)
            return Raise(&Platform::AdMediationCallbacks::InterstitialAdShowFailed,
                         AdError{509, "No ads to show"});
        // A show uses up the loaded ad: a second ShowInterstitial without another load reports "No
        // ads to show".
        interstitialReady = false;
        showing = true;
        Raise(&Platform::AdMediationCallbacks::InterstitialAdOpened);
        Raise(&Platform::AdMediationCallbacks::InterstitialAdShowSucceeded);
    }
    bool IsInterstitialPlacementCapped(const std::string& placement) override {
        Record("IsInterstitialPlacementCapped(" + placement + ")");
        return cappedPlacements.contains(placement);
    }
    bool IsRewardedVideoAvailable() override {
        return Record("IsRewardedVideoAvailable"), rewardedAvailable;
    }
    bool IsRewardedVideoPlacementCapped(const std::string& placement) override {
        Record("IsRewardedVideoPlacementCapped(" + placement + ")");
        return cappedPlacements.contains(placement);
    }
    void ShowRewardedVideo(const std::string& placement) override {
        Record("ShowRewardedVideo(" + placement + ")");
        // Kept for the reward that FinishRewarded reports later, and stored even when this show
        // fails.
        m_rewardedPlacement = placement;
        if (rewardedShowError)
            return Raise(&Platform::AdMediationCallbacks::RewardedVideoAdShowFailed,
                         *rewardedShowError);
        if (!rewardedAvailable)
            return Raise(&Platform::AdMediationCallbacks::RewardedVideoAdShowFailed,
                         AdError{509, "No ads to show"});
        showing = true;
        // Queued ahead of the two events below, so the game hears that availability is gone before
        // it hears that the video opened. The test must make a video available again before the
        // next show.
        SetRewardedAvailable(false);
        Raise(&Platform::AdMediationCallbacks::RewardedVideoAdOpened);
        Raise(&Platform::AdMediationCallbacks::RewardedVideoAdStarted);
    }
    void LoadBanner(Platform::BannerSize size, Platform::BannerPosition position,
                    const std::optional<std::string>& placement) override {
        // A top banner without a placement is recorded with the ending "|Top|none)".
        Record(std::string("LoadBanner(") + Platform::ToString(size) + "|" +
               (position == Platform::BannerPosition::Top ? "Top" : "Bottom") + "|" +
               placement.value_or("none") + ")");
        if (bannerLoadError)
            return Raise(&Platform::AdMediationCallbacks::BannerAdLoadFailed, *bannerLoadError);
        if (!bannerFill)
            return Raise(&Platform::AdMediationCallbacks::BannerAdLoadFailed,
                         AdError{509, "No fill"});
        bannerShown = true;
        Raise(&Platform::AdMediationCallbacks::BannerAdLoaded);
    }
    void DestroyBanner() override {
        Record("DestroyBanner");
        bannerShown = false;
    }
    void SetConsent(bool consented) override {
        Record(std::string("SetConsent(") + (consented ? "true" : "false") + ")");
        consent = consented;
    }
    void OnApplicationPause(bool p) override {
        Record(std::string("OnApplicationPause(") + (p ? "true" : "false") + ")");
        paused = p;
    }

    // --- Driving the ads from the test --------------------------------------------------------
    /// Changes availability and reports it, as the SDK does after a load.
    void SetRewardedAvailable(bool available) {
        // Reports changes only: on a new fake, SetRewardedAvailable(false) raises nothing.
        if (rewardedAvailable == available) return;
        rewardedAvailable = available;
        Raise(&Platform::AdMediationCallbacks::RewardedVideoAvailabilityChanged, available);
    }
    // Does not check that an ad is showing; Closed is queued either way, after the click if there
    // was one.
    void FinishInterstitial(bool clicked = false) {
        if (clicked) Raise(&Platform::AdMediationCallbacks::InterstitialAdClicked);
        showing = false;
        Raise(&Platform::AdMediationCallbacks::InterstitialAdClosed);
    }
    /// Watched: Ended, Rewarded, Closed; skipped: Closed only.
    void FinishRewarded(bool watched, const std::string& rewardName = "Coins", int amount = 1) {
        if (watched) {
            Raise(&Platform::AdMediationCallbacks::RewardedVideoAdEnded);
            Raise(&Platform::AdMediationCallbacks::RewardedVideoAdRewarded,
                  Platform::AdPlacementInfo{m_rewardedPlacement, rewardName, amount});
        }
        showing = false;
        Raise(&Platform::AdMediationCallbacks::RewardedVideoAdClosed);
    }
    /// Delivers every queued callback now.
    void Flush() {
        // Handlers may call the fake again and queue more callbacks. Moving the batch out first
        // keeps those additions from disturbing the loop over it, and the outer loop delivers them
        // in the same Flush, which returns only once a round has queued nothing new.
        while (!m_queue.empty()) {
            auto batch = std::move(m_queue);
            m_queue.clear();
            for (auto& raise : batch) raise();
        }
    }
    std::size_t QueuedCallbacks() const { return m_queue.size(); }

private:
    // The event pointer alone determines A, since std::decay_t blocks deduction from the
    // arguments. They are taken and captured by value because the caller's variables are gone by
    // the time the callback runs.
    template <class... A>
    void Raise(Engine::Event<A...> Platform::AdMediationCallbacks::*event,
               std::decay_t<A>... args) {
        m_queue.push_back([this, event, args...] { (m_callbacks.*event).Invoke(args...); });
        if (!deliverOnFrames) return;
        // The tick holds the token weakly. A strong copy would keep it alive after the fake is
        // destroyed, and the check below could no longer stop the tick from using a dead object. A
        // further tick in the same frame finds the queue empty and does nothing.
        std::weak_ptr<int> alive = m_token;
        Platform::FrameTicker::Attach(m_token, [this, alive](float) {
            if (alive.lock() && deliverOnFrames) Flush();
        });
    }

    // Only its lifetime matters; the number inside is never read.
    std::shared_ptr<int> m_token;
    std::vector<std::function<void()>> m_queue;
    std::string m_rewardedPlacement;
};

}  // namespace PlatformFakes
