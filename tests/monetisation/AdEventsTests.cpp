// The ad event hub: raising without listeners, listener order, and removal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monetisation/Ads/AdEvents.h"

namespace {

using TNAds::Ads::AdEvents;

// Checks the static ad event hub from the caller's side. One test sends the events with nobody
// subscribed by the test, the other subscribes recorders that write into a shared list and
// compares the list after sending.
class AdEventsTest : public ::testing::Test {};

// There are no expectations: the test passes when every call returns.
TEST_F(AdEventsTest, RaisingWithoutListenersDoesNothing) {
    AdEvents::SendRewardAdAvailabilityEvent(true);
    AdEvents::SendInterstitialAdAvailabilityEvent(true);
    AdEvents::SendRewardAdShownEvent("skip_level");
    AdEvents::SendRewardAdSkipped("skip_level");
    AdEvents::SendPlayableAdShownEvent();
    AdEvents::SendInterstitialAdShownEvent("after_results");
    AdEvents::SendCrossPromotionAdShownEvent("boot");
    AdEvents::SendAdShownEvent("after_results");
    AdEvents::SendAdStartedShowEvent();
    AdEvents::SendAdFailedShowEvent();
    AdEvents::SendInterstitialAboutToShowEvent();
}

TEST_F(AdEventsTest, ListenersHearTheirOwnEventInSubscriptionOrder) {
    std::vector<std::string> heard;
    // The number tells apart keys with the same owner, so one of the two AdShown handlers can be
    // removed later without the other.
    AdEvents::AdShown().Add(Engine::HandlerKey(&heard, 1),
                            [&](const std::string& location) { heard.push_back("a:" + location); });
    AdEvents::AdShown().Add(Engine::HandlerKey(&heard, 2),
                            [&](const std::string& location) { heard.push_back("b:" + location); });
    AdEvents::RewardAdAvailability().Add(Engine::HandlerKey(&heard, 3),
                                         [&](bool on) { heard.push_back(on ? "on" : "off"); });
    AdEvents::SendInterstitialAdShownEvent("x");
    AdEvents::SendAdShownEvent("restart_level");
    AdEvents::SendRewardAdAvailabilityEvent(false);
    // Nothing ends in "x", which shows that the interstitial event does not also raise AdShown.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:restart_level", "b:restart_level", "off"}));

    AdEvents::AdShown().Remove(Engine::HandlerKey(&heard, 1));
    heard.clear();
    AdEvents::SendAdShownEvent("multi_shot");
    // Removing key 1 leaves key 2 subscribed.
    EXPECT_EQ(heard, (std::vector<std::string>{"b:multi_shot"}));
}

}  // namespace
