#pragma once
// The ad event hub: the ads manager and the house-ad pop-up announce the life of every advert
// here, and the show rules, the audio service and the reward buttons follow it. "location" is
// the ad location text (for a house interstitial, its cross-promotion location name). Listeners
// run in subscription order; a Send... helper does nothing when nobody listens. Holds no state
// besides its listener lists. Main thread only.
//
// Raising order inside one ending: InterstitialAdShown, CrossPromotionAdShown, RewardAdShown or
// RewardAdSkipped come before AdShown.

#include <string>

#include "engine/scene/Event.h"

namespace TNAds::Ads {

class AdEvents {
public:
    using BoolEvent = Engine::Event<bool>;
    using LocationEvent = Engine::Event<const std::string&>;
    using PlainEvent = Engine::Event<>;

    /// The rewarded provider reports that a video became available (true) or not (false).
    static BoolEvent& RewardAdAvailability();
    /// The interstitial provider reports an interstitial ready (always true).
    static BoolEvent& InterstitialAdAvailability();
    /// A rewarded video finished, or was skipped through the provider's immediate notice.
    static LocationEvent& RewardAdShown();
    /// A rewarded video ended skipped.
    static LocationEvent& RewardAdSkipped();
    static PlainEvent& PlayableAdShown();
    /// A network interstitial closed.
    static LocationEvent& InterstitialAdShown();
    /// A house interstitial went away.
    static LocationEvent& CrossPromotionAdShown();
    /// Any advert finished showing (the audio comes back).
    static LocationEvent& AdShown();
    /// An advert starts showing or a video is requested (the audio goes silent).
    static PlainEvent& AdStartedShow();
    /// An advert failed to show or the reward blocker gave up (the audio comes back).
    static PlainEvent& AdFailedShow();
    /// The interstitial provider reports that its show succeeded.
    static PlainEvent& InterstitialAboutToShow();

    static void SendRewardAdAvailabilityEvent(bool available);
    static void SendInterstitialAdAvailabilityEvent(bool available);
    static void SendRewardAdShownEvent(const std::string& location);
    static void SendRewardAdSkipped(const std::string& location);
    static void SendPlayableAdShownEvent();
    static void SendInterstitialAdShownEvent(const std::string& location);
    static void SendCrossPromotionAdShownEvent(const std::string& location);
    static void SendAdShownEvent(const std::string& location);
    static void SendAdStartedShowEvent();
    static void SendAdFailedShowEvent();
    static void SendInterstitialAboutToShowEvent();

    /// Removes every listener of every event (tests start from an empty hub).
    static void ClearAllForTesting();
};

}  // namespace TNAds::Ads
