// The ad-mediation adapter over the recording SDK fake: start-up calls, banner sizes and their
// placement names, the application key's form, and the SDK callbacks it turns into provider
// events.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "core/Locator/CoreAccess.h"
#include "engine/scene/GameObject.h"
#include "monetisation/Ads/AdsProviderIronSource.h"
#include "support/platform/FakeAdMediation.h"

namespace AdsTests {
namespace {

using TNAds::Ads::AdsProviderBase;
using TNAds::Ads::AdsProviderIronSource;
using Size = TNAds::IAdsManager::BannerSize;
using Position = TNAds::IAdsManager::BannerPosition;

// Runs the mediation adapter against a fake SDK that records each call as text and lets a test
// decide what the SDK answers. SetUp shares one fake between the fixture and the adapter, so tests
// drive the adapter, then read the calls or trigger callbacks on the same object. Callbacks come
// back as static provider events, which the callback test collects into a list. Key format, banner
// settings and a missing SDK are checked separately.
class AdsAdapterTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        m_sdk = std::make_shared<PlatformFakes::FakeAdMediation>();
        // With delivery on frames off, a test decides through Flush when waiting callbacks arrive
        // and needs no world ticks for them.
        m_sdk->deliverOnFrames = false;
        m_adapter = std::make_unique<AdsProviderIronSource>(m_sdk);
    }
    // Returns a snapshot by value. Reading back() from it requires that at least one call has been
    // recorded.
    std::vector<std::string> Calls() const { return m_sdk->Calls(); }

    std::shared_ptr<PlatformFakes::FakeAdMediation> m_sdk;
    std::unique_ptr<AdsProviderIronSource> m_adapter;
};

TEST_F(AdsAdapterTest, StartUpAttachesTheReceiverAndInitialisesOneUnitPerAdType) {
    // Set before Init, which passes it on as the user id, the first call in the expected list.
    TNCore::Revovavo::Instance().Core()->SetString("vendor_id", "vendor-7");
    Engine::GameObject* host = Engine::GameObject::Create("AdsManager");
    m_adapter->Init(host);
    m_adapter->DealInterstial();
    m_adapter->DealRewards();
    m_adapter->DealBanners();
    // Adds nothing to the list: the exact comparison below has three Init calls for the four ad
    // types.
    m_adapter->DealPlayable();
    // Taken from the adapter so that the expected calls follow whichever key is built in; its form
    // is checked separately at the end.
    const std::string key = AdsProviderIronSource::ApplicationKey();
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "SetUserId(vendor-7)", "AttachEventReceiver(AdsManager)",
                           "Init(" + key + "|Interstitial)", "Init(" + key + "|RewardedVideo)",
                           "Init(" + key + "|Banner)"}));
    EXPECT_TRUE(AdsProviderIronSource::IsWellFormedKey(key));
}

TEST_F(AdsAdapterTest, BannerSizeTable) {
    struct Row {
        Size size;
        Position position;
        const char* load;
    };
    // The third field is the placement name: regular and rectangular banners have one, large and
    // smart ones give "none". The last row casts a number outside the named sizes and must fall
    // back to regular for both size and placement.
    const std::vector<Row> rows = {
        {Size::REGULAR, Position::BOTTOM, "LoadBanner(Regular|Bottom|REGULAR)"},
        {Size::LARGE, Position::TOP, "LoadBanner(Large|Top|none)"},
        {Size::RECTANGULAR, Position::BOTTOM, "LoadBanner(Rectangle|Bottom|RECTANGULAR)"},
        {Size::SMART, Position::TOP, "LoadBanner(Smart|Top|none)"},
        {static_cast<Size>(9), Position::BOTTOM, "LoadBanner(Regular|Bottom|REGULAR)"},
    };
    m_adapter->LoadBanner();  // before any setting: regular at the bottom
    EXPECT_EQ(Calls().back(), "LoadBanner(Regular|Bottom|REGULAR)");
    for (const Row& row : rows) {
        m_adapter->SetBannerSize(row.size);
        m_adapter->SetBannerPosition(row.position);
        // Stored for the next load, not sent on their own.
        EXPECT_NE(Calls().back().rfind("LoadBanner", 0), std::string::npos);
        // Comparing the count proves that a load sends exactly one call, which the text of the
        // last call alone would not show.
        const std::size_t before = Calls().size();
        m_adapter->LoadBanner();
        ASSERT_EQ(Calls().size(), before + 1);
        EXPECT_EQ(Calls().back(), row.load);
    }
}

TEST(AdsAdapterKey, OnlyEightLowerCaseHexadecimalCharactersAreAKey) {
    for (const char* good : {"0de30c1a", "abcdef01"})
        EXPECT_TRUE(AdsProviderIronSource::IsWellFormedKey(good));
    // Each entry breaks one rule: empty, upper case, one character short, one too long, a letter
    // beyond f, and a space inside.
    for (const char* bad : {"", "0DE30C1A", "0de30c1", "0de30c1ab", "0de30c1g", "0de 0c1a"})
        EXPECT_FALSE(AdsProviderIronSource::IsWellFormedKey(bad)) << bad;
}

TEST_F(AdsAdapterTest, SdkCallbacksBecomeProviderEventsWithTheirTexts) {
    m_adapter->DealInterstial();
    m_adapter->DealRewards();
    std::vector<std::string> heard;
    // One key can serve all five subscriptions because each belongs to a different event.
    const Engine::HandlerKey key(&heard);
    AdsProviderBase::OnInterstitialAdShowFailedEvent().Add(
        key, [&](const std::string& e) { heard.push_back("showFailed:" + e); });
    AdsProviderBase::OnInterstitialAdLoadFailedEvent().Add(
        key, [&](const std::string& e) { heard.push_back("loadFailed:" + e); });
    // The brackets make an empty text visible in the comparison.
    AdsProviderBase::OnInterstitialAdClosedEvent().Add(
        key, [&](const std::string& e) { heard.push_back("closed:[" + e + "]"); });
    AdsProviderBase::OnRewardedVideoAdRewardedEvent().Add(
        key,
        [&](const TNAds::Ads::AdPlacement& p) { heard.push_back("rewarded:" + p.ToString()); });
    AdsProviderBase::OnRewardedVideoAdShowFailedEvent().Add(
        key, [&](std::int32_t code, const std::string& e) {
            heard.push_back("rewardFailed:" + std::to_string(code) + "/" + e);
        });

    // Not ready: the adapter asks for a load instead of showing, and nothing follows.
    m_adapter->ShowInterstitial("after_results");
    EXPECT_EQ(Calls().back(), "LoadInterstitial");
    // Delivers the answer to the load just requested, so the same show call now reaches the SDK.
    m_sdk->Flush();
    m_adapter->ShowInterstitial("after_results");
    EXPECT_EQ(Calls().back(), "ShowInterstitial(after_results)");
    m_sdk->FinishInterstitial();
    // A load failure passes on just the message, while a failed rewarded show passes code and
    // message as separate arguments.
    m_sdk->interstitialLoadError = Platform::AdError{509, "No fill"};
    m_adapter->LoadInterstitial();
    m_sdk->rewardedShowError = Platform::AdError{520, "No internet connection"};
    m_adapter->ShowRewardedVideo("skip_level");
    // The error must be cleared before the second attempt, or that show would fail as well and no
    // reward would follow.
    m_sdk->rewardedShowError.reset();
    m_sdk->SetRewardedAvailable(true);
    m_adapter->ShowRewardedVideo("skip_level");
    // Placement, reward name and amount are joined with " : ", giving "skip_level : Skip : 1".
    m_sdk->FinishRewarded(true, "Skip", 1);
    m_sdk->Flush();
    EXPECT_EQ(heard, (std::vector<std::string>{"closed:[]", "loadFailed:No fill",
                                               "rewardFailed:520/No internet connection",
                                               "rewarded:skip_level : Skip : 1"}));
    m_sdk->interstitialLoadError.reset();
    m_sdk->interstitialShowError = Platform::AdError{526, "An ad is already showing"};
    // Marks the ad ready directly, without a load, so that the adapter really tries to show it and
    // meets the show error. That event carries code and message in one string.
    m_sdk->interstitialReady = true;
    m_adapter->ShowInterstitial("after_results");
    m_sdk->Flush();
    EXPECT_EQ(heard.back(), "showFailed:526 : An ad is already showing");
}

TEST_F(AdsAdapterTest, RewardedAvailabilityIgnoresCapsForAnEmptyLocation) {
    m_sdk->SetRewardedAvailable(true);
    // The empty name is on the capped list too, yet it is reported as available below: caps are
    // not applied when no location is given.
    m_sdk->cappedPlacements = {"", "multi_shot"};
    EXPECT_FALSE(m_adapter->IsRewardedVideoAvailable("multi_shot"));
    EXPECT_TRUE(m_adapter->IsRewardedVideoAvailable("skip_level"));
    EXPECT_TRUE(m_adapter->IsRewardedVideoAvailable(""));
    m_sdk->SetRewardedAvailable(false);
    // Skipping the cap does not skip availability; without a loaded video the answer is false even
    // for an empty location.
    EXPECT_FALSE(m_adapter->IsRewardedVideoAvailable(""));
}

// A null SDK is an accepted state: commands return without effect and queries answer false,
// including the one for a capped placement. A null host is accepted as well.
TEST_F(AdsAdapterTest, WithoutAnSdkNothingIsReadyAndNothingBreaks) {
    AdsProviderIronSource none(nullptr);
    none.Init(nullptr);
    none.DealInterstial();
    none.LoadInterstitial();
    none.ShowInterstitial("x");
    none.LoadBanner();
    none.SetConsent(true);
    EXPECT_FALSE(none.IsInterstitialReady());
    EXPECT_FALSE(none.IsRewardedVideoAvailable(""));
    EXPECT_FALSE(none.IsInterstitialPlacementCapped("x"));
}

}  // namespace
}  // namespace AdsTests
