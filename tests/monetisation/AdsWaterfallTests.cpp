// The provider waterfall: which ad types get a provider from the settings' lists, how often the
// one adapter is initialised and set up, and lists that are empty, unknown or malformed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "core/JSON.h"
#include "monetisation/Ads/AdsProviderChecker.h"
#include "settings/GameSettings.h"

namespace AdsTests {
namespace {

// Feeds settings text to an ads manager and checks which of four ad types end up with a provider,
// and which calls the adapter journal records on the way. The table test and the malformed-list
// test both put settings in place first and build the manager afterwards, since the manager's
// providers are what they inspect. The last test drives the name-by-name walk directly, with a
// callback that collects the chosen names and no manager or settings at all.
struct WaterfallCase {
    const char* name;
    std::string groups;  // top-level settings groups
    std::vector<std::string> calls;
    // Which types got the provider: interstitial, reward, banner, playable.
    bool interstitial, reward, banner, playable;
};

class AdsWaterfallTest : public AdsFixture {};

// Each row is compared with the whole journal, order included, so an extra or repeated call fails
// it. In the first row three types name the same adapter, yet "Init" stands once, followed by one
// set-up call per type. In the Android row the general group's interstitial list is ignored and
// not merged: the calls are "Init" and "DealBanners", and interstitial stays without a provider.
TEST_F(AdsWaterfallTest, WaterfallTable) {
    const std::vector<WaterfallCase> cases = {
        {"one adapter for three types",
         R"({"adPlacementProviderWaterfall": {"interstitial": ["IronSource"], "reward": ["IronSource"], "banner": ["IronSource"], "playable": []}})",
         {"Init", "DealInterstial", "DealRewards", "DealBanners"},
         true,
         true,
         true,
         false},
        {"an unknown first name ends the walk",
         R"({"adPlacementProviderWaterfall": {"interstitial": ["OtherNetwork", "IronSource"], "reward": ["IronSource"]}})",
         {"Init", "DealRewards"},
         false,
         true,
         false,
         false},
        {"names compare case included",
         R"({"adPlacementProviderWaterfall": {"banner": ["ironsource"]}})",
         {},
         false,
         false,
         false,
         false},
        {"an empty entry ends the walk",
         R"({"adPlacementProviderWaterfall": {"banner": ["", "IronSource"]}})",
         {},
         false,
         false,
         false,
         false},
        {"empty lists",
         R"({"adPlacementProviderWaterfall": {"interstitial": [], "reward": []}})",
         {},
         false,
         false,
         false,
         false},
        {"no lists", R"({"adPlacementProviderWaterfall": {}})", {}, false, false, false, false},
        {"no waterfall at all", R"({})", {}, false, false, false, false},
        {"the Android group wins whole",
         R"({"adPlacementProviderWaterfall": {"interstitial": ["IronSource"]},
             "adPlacementProviderWaterfallAndroid": {"banner": ["IronSource"]}})",
         {"Init", "DealBanners"},
         false,
         false,
         true,
         false},
        {"playable ads named too",
         R"({"adPlacementProviderWaterfall": {"playable": ["IronSource"]}})",
         {"Init", "DealPlayable"},
         false,
         false,
         false,
         true},
    };
    for (const WaterfallCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettings(c.groups);
        // All rows share one fixture, so both records are emptied before the manager is built;
        // otherwise the calls of an earlier row would count towards this one.
        m_journal.clear();
        m_providers.clear();
        auto* manager = MakeManager();
        EXPECT_EQ(m_journal, c.calls);
        // Zero for the rows without a usable name, one for the rest, however many types share the
        // adapter.
        EXPECT_LE(m_providers.size(), 1u);
        EXPECT_EQ(manager->GetInterstitialAdsProvider() != nullptr, c.interstitial);
        EXPECT_EQ(manager->GetRewardsAdsProvider() != nullptr, c.reward);
        EXPECT_EQ(manager->GetBannerAdsProvider() != nullptr, c.banner);
        EXPECT_EQ(manager->GetPlayableAdsProvider() != nullptr, c.playable);
        // The manager's own list must agree with the providers created: one entry for three types,
        // not three.
        EXPECT_EQ(manager->AllProviders().size(), m_providers.size());
    }
}

TEST_F(AdsWaterfallTest, MalformedListsGiveNoProviderAndTheGamePlaysOn) {
    // A document whose lists are not lists of names: the settings reader refuses the fields,
    // and no ad type gets a provider from them.
    for (const char* groups : {
             R"({"adPlacementProviderWaterfall": {"interstitial": "IronSource"}})",
             R"({"adPlacementProviderWaterfall": {"interstitial": [5, "IronSource"]}})",
             R"({"adPlacementProviderWaterfall": {"interstitial": {"IronSource": true}}})",
             R"({"adPlacementProviderWaterfall": "IronSource"})",
         }) {
        // The rows have no names, so the JSON text itself identifies a failing one.
        SCOPED_TRACE(groups);
        auto settings = std::make_shared<TNGameSettings::GameSettings>();
        bool ok = false;
        auto json = JSON::JsonDecode(groups, ok);
        // Each row is well-formed JSON, so decoding has to succeed; only the shape of the lists is
        // wrong. The assertion also ends the test before the table pointer below is dereferenced.
        ASSERT_TRUE(ok);
        (void)settings->ParseResponse(*json.GetTable(), true);
        // The settings are installed whatever the parse returned. In the second row this shows
        // that the valid "IronSource" after the number 5 is not picked up either.
        m_settings.settings = settings;
        m_providers.clear();
        auto* manager = MakeManager();
        EXPECT_EQ(manager->GetInterstitialAdsProvider(), nullptr);
        // With no provider to show an ad, the completion callback must still run, exactly once and
        // before the call returns, as the count is read straight afterwards.
        int finished = 0;
        manager->TryToShowInterstitial("interstitial_level_complete", [&] { ++finished; });
        EXPECT_EQ(finished, 1);
    }
}

TEST(AdsProviderCheckerTest, FirstUsableNameWinsAndUnknownNamesEndTheWalk) {
    std::vector<std::string> chosen;
    TNAds::Ads::AdsProviderChecker checker;
    checker.BeginProviderChecks({"IronSource", "Other"},
                                [&](const std::string& n) { chosen.push_back(n); });
    // The callback gets "IronSource" alone; "Other" is not offered while the first name stands.
    EXPECT_EQ(chosen, (std::vector<std::string>{"IronSource"}));

    chosen.clear();
    TNAds::Ads::AdsProviderChecker unknownFirst;
    unknownFirst.BeginProviderChecks({"Other", "IronSource"},
                                     [&](const std::string& n) { chosen.push_back(n); });
    EXPECT_TRUE(chosen.empty());

    // A provider that answers "cannot" passes the walk on to the next entry.
    TNAds::Ads::AdsProviderChecker refused;
    // With an empty list there is no name to offer, so neither the start nor the refusal after it
    // may run the callback.
    refused.BeginProviderChecks({}, [&](const std::string& n) { chosen.push_back(n); });
    refused.ProviderCanUseCallback(false);
    EXPECT_TRUE(chosen.empty());
}

}  // namespace
}  // namespace AdsTests
