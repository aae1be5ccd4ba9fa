/*
 * Defines the storage and the raisers of the callback events that all providers share. Each event
 * is a function-local static made on its first use, whether a listener subscribes or a raiser
 * fires, and that first use also adds a clearing function to one common list. Raisers reach the
 * event through its accessor, so both sides meet at the same object. The macros generate these
 * pairs, while the two-argument failure raisers are written out by hand.
 */
#include "monetisation/Ads/AdsProviderBase.h"

#include <functional>
#include <vector>

namespace TNAds::Ads {

namespace {
// Being a function-local static, the list is constructed by the first event that registers, even
// if that happens during static initialisation.
std::vector<std::function<void()>>& Clearers() {
    static std::vector<std::function<void()>> s_clearers;
    return s_clearers;
}
}  // namespace

// The initialiser of s_listed runs once per event, and the comma operator makes its value true
// after the push. Ten calls of one accessor therefore add a single clearer. The lambda needs no
// capture because s_event is static.
#define TNADS_EVENT_STORE(Name, EventType)                                                  \
    AdsProviderBase::EventType& AdsProviderBase::Name##Event() {                            \
        static EventType s_event;                                                           \
        static const bool s_listed = (Clearers().push_back([] { s_event.Clear(); }), true); \
        (void)s_listed;                                                                     \
        return s_event;                                                                     \
    }
#define TNADS_RAISE0(Name, EventType)  \
    TNADS_EVENT_STORE(Name, EventType) \
    void AdsProviderBase::Name() {     \
        Name##Event().Invoke();        \
    }
#define TNADS_RAISE1(Name, EventType, A) \
    TNADS_EVENT_STORE(Name, EventType)   \
    void AdsProviderBase::Name(A a) {    \
        Name##Event().Invoke(a);         \
    }

TNADS_RAISE0(OnInterstitialAdReady, PlainEvent)
TNADS_RAISE1(OnInterstitialAdLoadFailed, TextEvent, const std::string&)
TNADS_RAISE0(OnInterstitialAdShowSucceeded, PlainEvent)
TNADS_RAISE1(OnInterstitialAdShowFailed, TextEvent, const std::string&)
TNADS_RAISE0(OnInterstitialAdClicked, PlainEvent)
TNADS_RAISE0(OnInterstitialAdOpened, PlainEvent)
TNADS_RAISE1(OnInterstitialAdClosed, TextEvent, const std::string&)
TNADS_RAISE0(OnBannerAdLoaded, PlainEvent)
TNADS_RAISE1(OnBannerAdLoadFailed, TextEvent, const std::string&)
TNADS_RAISE0(OnBannerAdClicked, PlainEvent)
TNADS_RAISE0(OnBannerAdScreenPresented, PlainEvent)
TNADS_RAISE0(OnBannerAdScreenDismissed, PlainEvent)
TNADS_RAISE0(OnBannerAdLeftApplication, PlainEvent)
TNADS_RAISE0(OnRewardedVideoAdOpened, PlainEvent)
TNADS_RAISE1(OnRewardedVideoAdRewarded, PlacementEvent, const AdPlacement&)
TNADS_RAISE1(OnRewardedVideoAvailabilityChanged, BoolEvent, bool)
TNADS_RAISE0(OnRewardedVideoAdClosed, PlainEvent)
TNADS_RAISE0(OnRewardedVideoAdStarted, PlainEvent)
TNADS_RAISE0(OnRewardedVideoAdEnded, PlainEvent)
TNADS_EVENT_STORE(OnRewardedVideoAdShowFailed, FailureEvent)
void AdsProviderBase::OnRewardedVideoAdShowFailed(std::int32_t code, const std::string& error) {
    OnRewardedVideoAdShowFailedEvent().Invoke(code, error);
}
TNADS_RAISE1(OnRewardedVideoAdClicked, PlacementEvent, const AdPlacement&)
TNADS_RAISE0(OnRewardedVideoAdSkipped, PlainEvent)
TNADS_RAISE0(OnPlayableVideoAdStarted, PlainEvent)
TNADS_RAISE0(OnPlayableVideoAdClosed, PlainEvent)
TNADS_RAISE1(OnPlayableVideoAdRewarded, PlacementEvent, const AdPlacement&)
TNADS_RAISE1(OnPlayableVideoAdClicked, PlacementEvent, const AdPlacement&)
TNADS_EVENT_STORE(OnPlayableVideoAdShowFailed, FailureEvent)
void AdsProviderBase::OnPlayableVideoAdShowFailed(std::int32_t code, const std::string& error) {
    OnPlayableVideoAdShowFailedEvent().Invoke(code, error);
}

#undef TNADS_RAISE1
#undef TNADS_RAISE0
#undef TNADS_EVENT_STORE

// Drops listeners only: the events and their list entries stay, so a later call clears them again.
void AdsProviderBase::ClearAllForTesting() {
    // An event never used so far is not listed, and has no listeners either.
    for (auto& clear : Clearers()) clear();
}

}  // namespace TNAds::Ads
