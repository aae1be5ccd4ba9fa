/*
 * Gives each advert event one listener list for the whole process and raises it through a matching
 * Send helper. Subscribers such as AdsCheckCanShow add themselves to the list an accessor returns,
 * and a later Send call invokes that same list. No helper raises a second event, so a caller that
 * ends an advert sends the specific event and AdShown itself, in that order.
 */
#include "monetisation/Ads/AdEvents.h"

namespace TNAds::Ads {

// The function-local static is built on the first call, so a subscriber in another file's static
// initialiser still finds a constructed event.
#define TN_AD_EVENT(Type, Name)        \
    AdEvents::Type& AdEvents::Name() { \
        static Type s_event;           \
        return s_event;                \
    }
TN_AD_EVENT(BoolEvent, RewardAdAvailability)
TN_AD_EVENT(BoolEvent, InterstitialAdAvailability)
TN_AD_EVENT(LocationEvent, RewardAdShown)
TN_AD_EVENT(LocationEvent, RewardAdSkipped)
TN_AD_EVENT(PlainEvent, PlayableAdShown)
TN_AD_EVENT(LocationEvent, InterstitialAdShown)
TN_AD_EVENT(LocationEvent, CrossPromotionAdShown)
TN_AD_EVENT(LocationEvent, AdShown)
TN_AD_EVENT(PlainEvent, AdStartedShow)
TN_AD_EVENT(PlainEvent, AdFailedShow)
TN_AD_EVENT(PlainEvent, InterstitialAboutToShow)
#undef TN_AD_EVENT

// Event::Invoke already returns at once without listeners.
void AdEvents::SendRewardAdAvailabilityEvent(bool available) {
    RewardAdAvailability().Invoke(available);
}
void AdEvents::SendInterstitialAdAvailabilityEvent(bool available) {
    InterstitialAdAvailability().Invoke(available);
}
void AdEvents::SendRewardAdShownEvent(const std::string& location) {
    RewardAdShown().Invoke(location);
}
// AdsCheckCanShow does not listen to this event, so it leaves the rewarded cool-down alone.
void AdEvents::SendRewardAdSkipped(const std::string& location) {
    RewardAdSkipped().Invoke(location);
}
void AdEvents::SendPlayableAdShownEvent() {
    PlayableAdShown().Invoke();
}
void AdEvents::SendInterstitialAdShownEvent(const std::string& location) {
    InterstitialAdShown().Invoke(location);
}
void AdEvents::SendCrossPromotionAdShownEvent(const std::string& location) {
    CrossPromotionAdShown().Invoke(location);
}
void AdEvents::SendAdShownEvent(const std::string& location) {
    AdShown().Invoke(location);
}
void AdEvents::SendAdStartedShowEvent() {
    AdStartedShow().Invoke();
}
void AdEvents::SendAdFailedShowEvent() {
    AdFailedShow().Invoke();
}
void AdEvents::SendInterstitialAboutToShowEvent() {
    InterstitialAboutToShow().Invoke();
}

// Also drops the subscriptions of a living AdsCheckCanShow, which then records no end times from
// events.
void AdEvents::ClearAllForTesting() {
    RewardAdAvailability().Clear();
    InterstitialAdAvailability().Clear();
    RewardAdShown().Clear();
    RewardAdSkipped().Clear();
    PlayableAdShown().Clear();
    InterstitialAdShown().Clear();
    CrossPromotionAdShown().Clear();
    AdShown().Clear();
    AdStartedShow().Clear();
    AdFailedShow().Clear();
    InterstitialAboutToShow().Clear();
}

}  // namespace TNAds::Ads
