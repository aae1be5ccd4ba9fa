/*
 * Imitates an ad SDK with a state machine driven by frames. The public methods change the shared
 * State and queue callbacks; State::Tick, run through FrameTicker, finishes loads, counts the
 * video down and ends by delivering the queue, so a call's outcome reaches the game from a Tick
 * and not inside the call. The usual order is AttachEventReceiver, Init, load, show; callbacks due
 * while no receiver is attached are lost. A presenter, when set, draws the panel and the banner;
 * without one, panels close by themselves.
 */
#include "platform/desktop/DesktopAdMediation.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "platform/FrameTicker.h"

namespace Platform {

// Held by shared_ptr so that the frame callback can watch it through a weak_ptr. A panel exists
// exactly while interstitial is Showing or rewarded is Playing or Finished; code that changes one
// must change the other.
struct DesktopAdMediation::State {
    // Runs None, Loading, Ready, Showing and back to None; a failed load also returns to None, and
    // the game has to ask again.
    enum class Interstitial { None, Loading, Ready, Showing };
    // Runs None, Loading, Available, Playing, Finished and back to Loading, since the next video
    // is fetched without being asked for. A skipped video goes from Playing straight to Loading.
    enum class Rewarded { None, Loading, Available, Playing, Finished };

    Options options;
    // Shares the subscriber lists of the SDK object's callbacks (Event copies share them), so
    // queued callbacks stay valid even while the SDK object is being replaced.
    AdMediationCallbacks callbacks;
    // Not owned. It must stay alive until SetPresenter replaces it or this object is destroyed,
    // because both may still call its hide methods.
    IAdPanelPresenter* presenter = nullptr;
    Engine::Ref<Engine::GameObject> receiver;
    bool warnedNoReceiver = false;

    std::string userId;
    bool consent = false;
    bool paused = false;
    // Non-empty after a refused key; every load then fails until an Init with a valid key clears
    // it.
    std::string initError;
    std::set<AdUnit> units;

    Interstitial interstitial = Interstitial::None;
    Rewarded rewarded = Rewarded::None;
    // Seconds until the next load attempt; 0 means the next Tick tries.
    float rewardedRetryIn = 0.f;
    std::optional<AdPanel> panel;
    float autoCloseLeft = 0.f;
    bool bannerLoading = false;
    bool bannerShown = false;
    BannerSize bannerSize = BannerSize::Regular;
    BannerPosition bannerPosition = BannerPosition::Bottom;

    std::map<std::string, int> caps;
    // Counts openings per placement. Nothing here resets it, so a cap set later also counts the
    // shows already made.
    std::map<std::string, int> shows;
    std::map<std::string, std::pair<std::string, int>> rewards;

    std::vector<std::function<void()>> queue;

    // With no isOnline function in the options, the device counts as online.
    bool Online() const { return !options.isOnline || options.isOnline(); }
    bool Capped(const std::string& placement) const {
        auto cap = caps.find(placement);
        if (cap == caps.end()) return false;
        auto n = shows.find(placement);
        // A cap of 2 admits shows while the count is 0 or 1 and blocks at 2; a cap of 0 blocks
        // from the start.
        return (n == shows.end() ? 0 : n->second) >= cap->second;
    }
    AdPlacementInfo Placement(const std::string& name) const {
        AdPlacementInfo info;
        // The default name is filled in before the lookup, so a reward set for
        // "DefaultRewardedVideo" also serves an empty placement. A placement without an entry
        // gives 1 "Reward".
        info.placementName = name.empty() ? "DefaultRewardedVideo" : name;
        auto r = rewards.find(info.placementName);
        info.rewardName = r == rewards.end() ? "Reward" : r->second.first;
        info.rewardAmount = r == rewards.end() ? 1 : r->second.second;
        return info;
    }
    template <class... A>
    void Raise(Engine::Event<A...> AdMediationCallbacks::*event, std::decay_t<A>... args) {
        // The arguments are copied into the closure because it runs later, when the caller's
        // values may be gone. It captures this, which is sound only because the queue is a member
        // of the same State.
        queue.push_back([this, event, args...] { (callbacks.*event).Invoke(args...); });
    }
    // The order decides which error is reported: a bad key hides a missing unit, and a missing
    // unit hides a lost connection.
    std::optional<AdError> LoadError(AdUnit unit) const {
        if (!initError.empty()) return AdError{AdErrorCode::INVALID_APP_KEY, initError};
        if (!units.contains(unit)) {
            return AdError{AdErrorCode::NOT_INITIALISED,
                           std::string(ToString(unit)) + " ad unit is not initialised"};
        }
        if (!Online()) return AdError{AdErrorCode::NO_INTERNET, "No internet connection"};
        return std::nullopt;
    }

    void ClosePanel() {
        if (!panel) return;
        const bool wasInterstitial = panel->kind == AdPanel::Kind::Interstitial;
        // Cleared before the presenter is called, so a ClosePanel reached again from HidePanel
        // finds no panel and raises nothing twice. The kind has to be read before this.
        panel.reset();
        if (presenter) presenter->HidePanel();
        if (wasInterstitial) {
            interstitial = Interstitial::None;
            Raise(&AdMediationCallbacks::InterstitialAdClosed);
        } else {
            // A skipped video (still Playing) gets no Ended or Rewarded.
            rewarded = Rewarded::Loading;
            // The following Tick tries to load at once instead of waiting out a second.
            rewardedRetryIn = 0.f;
            Raise(&AdMediationCallbacks::RewardedVideoAdClosed);
        }
    }

    void Tick(float delta) {
        if (interstitial == Interstitial::Loading) {
            if (auto error = LoadError(AdUnit::Interstitial)) {
                interstitial = Interstitial::None;
                Raise(&AdMediationCallbacks::InterstitialAdLoadFailed, *error);
            } else {
                interstitial = Interstitial::Ready;
                Raise(&AdMediationCallbacks::InterstitialAdReady);
            }
        }
        if (rewarded == Rewarded::Loading) {
            // Offline, the SDK keeps trying quietly, once a second, and reports availability
            // once a video has loaded.
            rewardedRetryIn -= delta;
            // After a failure the wait is 1 second: with ticks of 0.25 the fourth one brings it to
            // 0 and tries again.
            if (rewardedRetryIn <= 0.f) {
                if (LoadError(AdUnit::RewardedVideo)) {
                    rewardedRetryIn = 1.f;
                } else {
                    rewarded = Rewarded::Available;
                    Raise(&AdMediationCallbacks::RewardedVideoAvailabilityChanged, true);
                }
            }
        }
        if (bannerLoading) {
            // Cleared whatever the outcome, so a failed banner is reported once and not retried.
            bannerLoading = false;
            if (auto error = LoadError(AdUnit::Banner)) {
                Raise(&AdMediationCallbacks::BannerAdLoadFailed, *error);
            } else {
                bannerShown = true;
                if (presenter) presenter->ShowBanner(bannerSize, bannerPosition);
                Raise(&AdMediationCallbacks::BannerAdLoaded);
            }
        }
        // A pause holds only the video countdown and the automatic close; loads still finish and
        // callbacks are still delivered.
        if (panel && !paused) {
            if (panel->kind == AdPanel::Kind::RewardedVideo && rewarded == Rewarded::Playing) {
                // Clamped so the presenter never gets a negative time: 0.3 left and a delta of 0.5
                // give 0.
                panel->secondsLeft = std::max(0.f, panel->secondsLeft - delta);
                if (panel->secondsLeft <= 0.f) {
                    // Leaving Playing keeps this branch from running again, so the reward is
                    // raised once per video. With a presenter the finished panel then stays until
                    // PressClose.
                    rewarded = Rewarded::Finished;
                    panel->rewardEarned = true;
                    Raise(&AdMediationCallbacks::RewardedVideoAdEnded);
                    Raise(&AdMediationCallbacks::RewardedVideoAdRewarded,
                          Placement(panel->placement));
                }
                if (presenter) presenter->UpdatePanel(*panel);
                // Comes after the reward was queued, so the game receives Ended, Rewarded and
                // Closed in that order.
                if (!presenter && rewarded == Rewarded::Finished) ClosePanel();
            } else if (panel->kind == AdPanel::Kind::Interstitial && !presenter) {
                autoCloseLeft -= delta;
                if (autoCloseLeft <= 0.f) ClosePanel();
            }
        }
        // Last, so that callbacks raised earlier in this Tick go out in the same frame.
        Deliver();
    }

    void Deliver() {
        if (queue.empty()) return;
        // The batch is taken out first because a callback may call back into this object and queue
        // more. Those land in the emptied queue and wait for the next Tick, instead of growing the
        // vector under the loop.
        auto batch = std::move(queue);
        queue.clear();
        if (!receiver) {
            // The real SDK reaches the game only through its receiver object.
            if (!warnedNoReceiver) {
                Engine::Log::Warning("ad mediation: callbacks dropped: no event receiver attached");
                warnedNoReceiver = true;
            }
            return;
        }
        for (auto& raise : batch) raise();
    }
};

DesktopAdMediation::DesktopAdMediation() : DesktopAdMediation(Options{}) {}

DesktopAdMediation::DesktopAdMediation(Options options) : m_state(std::make_shared<State>()) {
    m_state->options = std::move(options);
    m_state->callbacks = m_callbacks;
}

// Takes the visible ads off the screen. Callbacks still queued are not delivered from here.
DesktopAdMediation::~DesktopAdMediation() {
    if (m_state->presenter) {
        if (m_state->panel) m_state->presenter->HidePanel();
        if (m_state->bannerShown) m_state->presenter->HideBanner();
    }
}

// Every entry point makes sure the current World drives the state machine.
#define DESKTOP_ADS_DRIVE()                                                            \
    FrameTicker::Attach(m_state, [weak = std::weak_ptr<State>(m_state)](float delta) { \
        if (auto s = weak.lock()) s->Tick(delta);                                      \
    })

void DesktopAdMediation::SetUserId(const std::string& userId) {
    m_state->userId = userId;
}

void DesktopAdMediation::AttachEventReceiver(Engine::GameObject* host) {
    DESKTOP_ADS_DRIVE();
    m_state->receiver = host;
    // A new receiver that later goes missing earns its own warning.
    m_state->warnedNoReceiver = false;
}

void DesktopAdMediation::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    DESKTOP_ADS_DRIVE();
    // Only ASCII digits and lower-case letters pass: "1a2b" is accepted, "1A2B" and an empty key
    // are not.
    const bool keyOk = !appKey.empty() && std::all_of(appKey.begin(), appKey.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'z');
    });
    if (!keyOk) {
        m_state->initError = "Invalid application key";
        Engine::Log::Error(
            "ad mediation: the application key is not lower-case letters and digits; "
            "set it in the build configuration");
        return;
    }
    m_state->initError.clear();
    for (AdUnit unit : adUnits) {
        // A unit named again, in the same list or a later Init, is skipped, so repeating Init does
        // not disturb its state.
        if (!m_state->units.insert(unit).second) continue;
        // The SDK fetches a rewarded video on its own as soon as the unit is initialised.
        if (unit == AdUnit::RewardedVideo && m_state->rewarded == State::Rewarded::None) {
            m_state->rewarded = State::Rewarded::Loading;
            m_state->rewardedRetryIn = 0.f;
        }
    }
}

void DesktopAdMediation::LoadInterstitial() {
    DESKTOP_ADS_DRIVE();
    // Ignored while an interstitial is loading, ready or showing, so a game that wants another
    // must call again after the current one has closed.
    if (m_state->interstitial != State::Interstitial::None) return;
    m_state->interstitial = State::Interstitial::Loading;
}

bool DesktopAdMediation::IsInterstitialReady() {
    return m_state->interstitial == State::Interstitial::Ready;
}

void DesktopAdMediation::ShowInterstitial(const std::string& placement) {
    DESKTOP_ADS_DRIVE();
    State& s = *m_state;
    auto fail = [&](int code, const char* text) {
        s.Raise(&AdMediationCallbacks::InterstitialAdShowFailed, AdError{code, text});
    };
    // Checked first because a showing interstitial is no longer Ready and would otherwise be
    // reported as having no ads. The failure is queued like any other callback.
    if (s.panel) return fail(AdErrorCode::SHOW_IN_PROGRESS, "An ad is already showing");
    if (s.interstitial != State::Interstitial::Ready) {
        return fail(AdErrorCode::NO_ADS_TO_SHOW, "No ads to show");
    }
    if (s.Capped(placement)) return fail(AdErrorCode::PLACEMENT_CAPPED, "Placement capped");
    s.interstitial = State::Interstitial::Showing;
    ++s.shows[placement];
    s.panel = AdPanel{AdPanel::Kind::Interstitial, placement, 0.f, false};
    // Counts down only while no presenter is set; otherwise the panel waits for PressClose.
    s.autoCloseLeft = s.options.autoCloseSeconds;
    if (s.presenter) s.presenter->ShowPanel(*s.panel);
    s.Raise(&AdMediationCallbacks::InterstitialAdOpened);
    s.Raise(&AdMediationCallbacks::InterstitialAdShowSucceeded);
}

bool DesktopAdMediation::IsInterstitialPlacementCapped(const std::string& placement) {
    return m_state->Capped(placement);
}

bool DesktopAdMediation::IsRewardedVideoAvailable() {
    return m_state->rewarded == State::Rewarded::Available;
}

bool DesktopAdMediation::IsRewardedVideoPlacementCapped(const std::string& placement) {
    return m_state->Capped(placement);
}

void DesktopAdMediation::ShowRewardedVideo(const std::string& placement) {
    DESKTOP_ADS_DRIVE();
    State& s = *m_state;
    auto fail = [&](int code, const char* text) {
        s.Raise(&AdMediationCallbacks::RewardedVideoAdShowFailed, AdError{code, text});
    };
    if (s.panel) return fail(AdErrorCode::SHOW_IN_PROGRESS, "An ad is already showing");
    // Unlike an interstitial, a loaded video is refused offline; it stays Available for a later
    // attempt.
    if (!s.Online()) return fail(AdErrorCode::NO_INTERNET, "No internet connection");
    if (s.rewarded != State::Rewarded::Available) {
        return fail(AdErrorCode::NO_ADS_TO_SHOW, "No ads to show");
    }
    if (s.Capped(placement)) return fail(AdErrorCode::PLACEMENT_CAPPED, "Placement capped");
    s.rewarded = State::Rewarded::Playing;
    // Counted at opening, so a video the player skips uses up the cap as well.
    ++s.shows[placement];
    s.panel = AdPanel{AdPanel::Kind::RewardedVideo, placement,
                      std::max(0.f, s.options.rewardedVideoSeconds), false};
    if (s.presenter) s.presenter->ShowPanel(*s.panel);
    s.Raise(&AdMediationCallbacks::RewardedVideoAvailabilityChanged, false);
    s.Raise(&AdMediationCallbacks::RewardedVideoAdOpened);
    s.Raise(&AdMediationCallbacks::RewardedVideoAdStarted);
}

void DesktopAdMediation::LoadBanner(BannerSize size, BannerPosition position,
                                    const std::optional<std::string>&) {
    DESKTOP_ADS_DRIVE();
    State& s = *m_state;
    if (s.bannerShown && s.presenter) s.presenter->HideBanner();
    s.bannerShown = false;
    s.bannerSize = size;
    s.bannerPosition = position;
    // The next Tick settles the load. Calling again before then replaces size and position, and a
    // single callback follows.
    s.bannerLoading = true;
}

void DesktopAdMediation::DestroyBanner() {
    State& s = *m_state;
    if (s.bannerShown && s.presenter) s.presenter->HideBanner();
    s.bannerShown = false;
    // Also cancels a load still pending, which then raises neither success nor failure.
    s.bannerLoading = false;
}

void DesktopAdMediation::SetConsent(bool consented) {
    m_state->consent = consented;
}

void DesktopAdMediation::OnApplicationPause(bool paused) {
    m_state->paused = paused;
}

void DesktopAdMediation::SetPresenter(IAdPanelPresenter* presenter) {
    State& s = *m_state;
    // The old presenter is told to hide before the new one shows the same ads, so they are never
    // left on both. No ad state changes and no callback is raised.
    if (s.presenter) {
        if (s.panel) s.presenter->HidePanel();
        if (s.bannerShown) s.presenter->HideBanner();
    }
    s.presenter = presenter;
    if (presenter) {
        if (s.panel) presenter->ShowPanel(*s.panel);
        if (s.bannerShown) presenter->ShowBanner(s.bannerSize, s.bannerPosition);
    }
}

IAdPanelPresenter* DesktopAdMediation::Presenter() const {
    return m_state->presenter;
}

void DesktopAdMediation::PressClose() {
    // Closing a video before its countdown ends forfeits the reward; without an open panel this
    // does nothing.
    m_state->ClosePanel();
}

// A click leaves the panel open and the countdown running.
void DesktopAdMediation::PressAd() {
    State& s = *m_state;
    if (!s.panel) return;
    if (s.panel->kind == AdPanel::Kind::Interstitial) {
        s.Raise(&AdMediationCallbacks::InterstitialAdClicked);
    } else {
        s.Raise(&AdMediationCallbacks::RewardedVideoAdClicked, s.Placement(s.panel->placement));
    }
}

void DesktopAdMediation::PressBanner() {
    State& s = *m_state;
    if (!s.bannerShown) return;
    s.Raise(&AdMediationCallbacks::BannerAdClicked);
    // The stand-in's landing page opens and closes at once.
    s.Raise(&AdMediationCallbacks::BannerAdScreenPresented);
    s.Raise(&AdMediationCallbacks::BannerAdScreenDismissed);
}

void DesktopAdMediation::SetPlacementCap(const std::string& placement, int shows) {
    // A negative number lifts the cap but keeps the count of shows.
    if (shows < 0) {
        m_state->caps.erase(placement);
    } else {
        m_state->caps[placement] = shows;
    }
}

void DesktopAdMediation::SetPlacementReward(const std::string& placement,
                                            const std::string& rewardName, int amount) {
    m_state->rewards[placement] = {rewardName, amount};
}

std::optional<AdPanel> DesktopAdMediation::CurrentPanel() const {
    return m_state->panel;
}
bool DesktopAdMediation::HasBanner() const {
    // False while a banner is still loading.
    return m_state->bannerShown;
}
bool DesktopAdMediation::Consent() const {
    return m_state->consent;
}
const std::string& DesktopAdMediation::UserId() const {
    return m_state->userId;
}

}  // namespace Platform
