// The ads manager's rewarded-video flow (the pairing of reward and close in either order, the
// 2-second skip wait, failures and a new request during the wait) and its banner schedule (the
// first wait, the doubling retry after failed loads, the count-up re-examination, house banners)
// over a scripted provider, on explicit frame times.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "core/Services/ICrossPromotionDisplay.h"
#include "monetisation/Ads/AdEvents.h"

namespace AdsTests {
namespace {

using TNAds::Ads::AdEvents;
using TNAds::Ads::AdPlacement;
using TNAds::Ads::AdsProviderBase;
using Result = TNAds::IAdsManager::VideoResult;

class RewardedFlowTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        UseSettings(
            R"({"adPlacementProviderWaterfall": {"reward": ["IronSource"], "banner": ["IronSource"]},
                        "adSettings": {"bannerCountUpTime": 30000}})");
        MakeManager();
        ASSERT_EQ(m_providers.size(), 1u);
        m_provider = m_providers[0];
        const Engine::HandlerKey key(this);
        AdEvents::RewardAdShown().Add(
            key, [this](const std::string& l) { m_journal.push_back("RewardAdShown(" + l + ")"); });
        AdEvents::RewardAdSkipped().Add(key, [this](const std::string& l) {
            m_journal.push_back("RewardAdSkipped(" + l + ")");
        });
        AdEvents::AdShown().Add(
            key, [this](const std::string& l) { m_journal.push_back("AdShown(" + l + ")"); });
        AdEvents::AdFailedShow().Add(key, [this] { m_journal.push_back("AdFailedShow"); });
        m_journal.clear();
    }
    TNAds::IAdsManager::VideoCallback Caller(const std::string& name) {
        return [this, name](Result r) { m_journal.push_back(name + ":" + ResultName(r)); };
    }
    /// Scaled game time in frames of 0.1 s.
    void Wait(float seconds) { Run(0.1f, static_cast<int>(seconds * 10.f + 0.5f)); }
    static void Rewarded() {
        AdsProviderBase::OnRewardedVideoAdRewarded(AdPlacement("skip_level", "Skip", 1));
    }

    ScriptedProvider* m_provider = nullptr;
};

TEST_F(RewardedFlowTest, RewardAndCloseInEitherOrderWithinTwoSecondsGiveOneFinished) {
    const std::vector<std::string> finished = {"a:Finished", "RewardAdShown(skip_level)",
                                               "AdShown(skip_level)"};
    for (bool rewardFirst : {true, false}) {
        SCOPED_TRACE(rewardFirst ? "reward first" : "close first");
        m_manager->ShowUserRequestedAd("skip_level", Caller("a"));
        AdsProviderBase::OnRewardedVideoAdOpened();
        EXPECT_TRUE(m_manager->AdStarted());
        m_journal.clear();
        if (rewardFirst) {
            Rewarded();
            Wait(1.9f);
            AdsProviderBase::OnRewardedVideoAdClosed();
        } else {
            AdsProviderBase::OnRewardedVideoAdClosed();
            Wait(1.9f);
            Rewarded();
        }
        Wait(3.f);  // the skip wait finds nothing to do
        EXPECT_EQ(m_journal, finished);
        EXPECT_FALSE(m_manager->AdStarted());
    }
    EXPECT_EQ(m_records.records, std::vector<std::string>{});
}

TEST_F(RewardedFlowTest, ACloseAloneIsSkippedAfterTwoSecondsAndALateRewardChangesNothing) {
    m_manager->ShowUserRequestedAd("multi_shot", Caller("a"));
    AdsProviderBase::OnRewardedVideoAdOpened();
    AdsProviderBase::OnRewardedVideoAdClosed();
    m_journal.clear();
    Wait(1.9f);
    EXPECT_TRUE(m_journal.empty());
    Wait(0.2f);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a:Skipped", "RewardAdSkipped(multi_shot)",
                                                   "AdShown(multi_shot)"}));
    EXPECT_FALSE(m_manager->AdStarted());

    // The reward of the skipped video arrives late; the next video is closed early: its close
    // must not pair with that stale reward.
    Rewarded();
    m_journal.clear();
    m_manager->ShowUserRequestedAd("multi_shot", Caller("b"));
    AdsProviderBase::OnRewardedVideoAdOpened();
    AdsProviderBase::OnRewardedVideoAdClosed();
    Wait(2.5f);
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"ShowRewardedVideo(multi_shot)", "b:Skipped",
                                        "RewardAdSkipped(multi_shot)", "AdShown(multi_shot)"}));
}

TEST_F(RewardedFlowTest, ANewRequestDuringTheSkipWaitStartsClean) {
    m_manager->ShowUserRequestedAd("skip_level", Caller("a"));
    AdsProviderBase::OnRewardedVideoAdOpened();
    AdsProviderBase::OnRewardedVideoAdClosed();
    Wait(1.f);
    m_journal.clear();
    m_manager->ShowUserRequestedAd("multi_shot", Caller("b"));
    EXPECT_EQ(m_journal, (std::vector<std::string>{"ShowRewardedVideo(multi_shot)"}));
    // The first video's wait is gone: no result for either caller from it.
    Wait(3.f);
    EXPECT_EQ(m_journal.size(), 1u);
    // The new video plays to its reward and close: one Finished for its caller.
    AdsProviderBase::OnRewardedVideoAdOpened();
    Rewarded();
    AdsProviderBase::OnRewardedVideoAdClosed();
    EXPECT_EQ(m_journal.back(), "AdShown(multi_shot)");
    EXPECT_EQ(m_journal[1], "b:Finished");
}

TEST_F(RewardedFlowTest, ShowFailuresReportFailedOrFailedNoInternetAtOnce) {
    struct Row {
        int code;
        const char* result;
    };
    for (const Row& row : {Row{520, "FailedNoInternet"}, Row{509, "Failed"}, Row{0, "Failed"}}) {
        SCOPED_TRACE(row.code);
        m_manager->ShowUserRequestedAd("skip_level", Caller("a"));
        m_journal.clear();
        m_events.events.clear();
        AdsProviderBase::OnRewardedVideoAdShowFailed(row.code, "No ads");
        EXPECT_EQ(m_journal,
                  (std::vector<std::string>{std::string("a:") + row.result, "AdFailedShow"}));
        EXPECT_EQ(m_events.events,
                  (std::vector<std::string>{"ad_reward_failed{location=skip_level,message=" +
                                            std::to_string(row.code) + "No ads}"}));
        EXPECT_FALSE(m_manager->AdStarted());
    }
    // Without a rewarded provider nothing happens and no result comes.
    UseSettings("{}");
    auto* none = Engine::GameObject::Create("AdsManager")->AddComponent<TNAds::Ads::AdsManager>();
    none->Initialise(nullptr);
    m_journal.clear();
    EXPECT_FALSE(none->CanShowUserRequestedAd("skip_level"));
    none->ShowUserRequestedAd("skip_level", Caller("x"));
    Wait(3.f);
    EXPECT_TRUE(m_journal.empty());
}

TEST_F(RewardedFlowTest, AVideoThatOpensAfterItsFlowFailedLeavesNoAdOnScreenOnceItCloses) {
    // The provider reports a failure and later plays the video anyway (a late answer): the
    // caller already has its result, and the closed video must not be taken for one still on
    // screen (banners wait while an ad shows, sessions are not counted).
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "closed early");
        m_manager->ShowUserRequestedAd("skip_level", Caller("a"));
        AdsProviderBase::OnRewardedVideoAdShowFailed(509, "No ads");
        m_journal.clear();
        AdsProviderBase::OnRewardedVideoAdOpened();
        if (rewarded) Rewarded();
        AdsProviderBase::OnRewardedVideoAdClosed();
        Wait(2.5f);
        EXPECT_FALSE(m_manager->AdStarted());
        for (const std::string& entry : m_journal) EXPECT_NE(entry.rfind("a:", 0), 0u) << entry;
    }
}

TEST_F(RewardedFlowTest, ARewardedClickIsRecordedWithTheRewardSchema) {
    m_manager->ShowUserRequestedAd("skip_level", Caller("a"));
    AdsProviderBase::OnRewardedVideoAdClicked(AdPlacement("skip_level", "Skip", 1));
    EXPECT_EQ(m_records.records, (std::vector<std::string>{"ad_reward"}));
}

// --- Banners ----------------------------------------------------------------------------------

/// A house-banner display the test steers: whether it may show, and how its banner ends.
class BannerDisplay : public TNCrossPromotion::ICrossPromotionDisplay {
public:
    explicit BannerDisplay(std::vector<std::string>* journal) : m_journal(journal) {}
    void Initialise(IDelegate*, TNCrossPromotion::ICrossPromotionManager*) override {}
    bool CanShowCrossPromotionInterstitial() override { return false; }
    bool IsCrossPromotionCoolingDown() override { return false; }
    void ShowCrossPromotionInterstitial(std::function<void()> f, const std::string&) override {
        if (f) f();
    }
    void OtherInsterstitialShown() override {}
    bool TryShowBootPromotionInterstitial() override { return false; }
    bool CanShowCrossPromotionBanner() override { return canShow; }
    void ShowCrossPromotionBanner(std::function<void()> displayed,
                                  std::function<void()> failed) override {
        m_journal->push_back("house banner");
        if (endsAtOnce) {
            displayed();
            return;
        }
        this->displayed = std::move(displayed);
        this->failed = std::move(failed);
    }
    void BannerDestroy() override { m_journal->push_back("BannerDestroy"); }
    bool TryShowCrossPromotionAmbient(Engine::Transform*) override { return false; }

    bool canShow = false;
    bool endsAtOnce = false;
    std::function<void()> displayed, failed;

private:
    std::vector<std::string>* m_journal;
};

class BannerFlowTest : public RewardedFlowTest {
protected:
    /// The seconds (of 0.1 s frames, from now) at which the provider is asked to load a banner.
    std::vector<float> LoadTimes(float seconds, bool failEach) {
        std::vector<float> times;
        for (int frame = 1; frame <= static_cast<int>(seconds * 10.f); ++frame) {
            const int before = m_provider->Calls("LoadBanner");
            Run(0.1f);
            if (m_provider->Calls("LoadBanner") > before) {
                times.push_back(static_cast<float>(frame) / 10.f);
                if (failEach) AdsProviderBase::OnBannerAdLoadFailed("no fill");
            }
        }
        return times;
    }
};

TEST_F(BannerFlowTest, FailedLoadsAreRetriedAfterDoublingWaitsAndALoadResetsTheWait) {
    m_manager->EnableBannerAds(true);
    m_manager->EnableBannerAds(true);  // a second switch-on changes nothing
    // First load 5 s after the switch-on, then retries 10, 20 and 40 s after each failure.
    const std::vector<float> times = LoadTimes(80.f, true);
    ASSERT_EQ(times.size(), 4u);
    EXPECT_NEAR(times[0], 5.f, 0.15f);
    EXPECT_NEAR(times[1] - times[0], 10.f, 0.15f);
    EXPECT_NEAR(times[2] - times[1], 20.f, 0.15f);
    EXPECT_NEAR(times[3] - times[2], 40.f, 0.15f);

    // A load brings the wait back to 5 s for the next failure.
    Run(0.1f, 800);
    const int before = m_provider->Calls("LoadBanner");
    AdsProviderBase::OnBannerAdLoaded();
    AdsProviderBase::OnBannerAdScreenDismissed();  // its turn is over: decide again
    EXPECT_EQ(m_provider->Calls("LoadBanner"), before + 1);
    AdsProviderBase::OnBannerAdLoadFailed("no fill");
    const std::vector<float> again = LoadTimes(6.f, false);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NEAR(again[0], 5.f, 0.15f);
}

TEST_F(BannerFlowTest, ALoadedBannerIsExaminedAgainAfterItsCountUpAndAnAdDelaysTheFirstLoad) {
    m_manager->ShowUserRequestedAd("skip_level", Caller("a"));  // an advert is on screen
    m_manager->EnableBannerAds(true);
    Run(0.1f, 100);
    EXPECT_EQ(m_provider->Calls("LoadBanner"), 0) << "no banner load while an advert shows";
    AdsProviderBase::OnRewardedVideoAdShowFailed(509, "No ads");
    Run(0.1f, 2);
    EXPECT_EQ(m_provider->Calls("LoadBanner"), 1);

    BannerDisplay house(&m_journal);
    m_manager->SetCrossPromotionDisplay(&house);
    AdsProviderBase::OnBannerAdLoaded();
    m_journal.clear();
    Run(0.1f, 299);
    EXPECT_TRUE(m_journal.empty());
    // After "bannerCountUpTime" the house banner may take the slot from the network banner.
    house.canShow = true;
    Run(0.1f, 2);
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"DestroyBanner", "BannerDestroy", "house banner"}));
    // When its turn is over the decision comes again; the network banner loads.
    house.canShow = false;
    house.displayed();
    EXPECT_EQ(m_journal.back(), "LoadBanner");
}

TEST_F(BannerFlowTest, HouseBannersShowWithoutAProviderAndOneThatEndsAtOnceNeverSpins) {
    UseSettings(R"({"adSettings": {"bannerCountUpTime": 0}})");
    auto* manager =
        Engine::GameObject::Create("AdsManager")->AddComponent<TNAds::Ads::AdsManager>();
    manager->Initialise(nullptr);
    BannerDisplay house(&m_journal);
    house.canShow = true;
    house.endsAtOnce = true;
    manager->SetCrossPromotionDisplay(&house);
    manager->EnableBannerAds(true);
    m_journal.clear();
    Run(0.1f, 51);
    // One house banner a frame at most, never a loop inside one frame.
    const int afterFirst = static_cast<int>(m_journal.size());
    EXPECT_GE(afterFirst, 1);
    Run(0.1f, 10);
    EXPECT_LE(static_cast<int>(m_journal.size()) - afterFirst, 10);
    // Switching banners off without a banner provider leaves the house banner alone.
    m_journal.clear();
    manager->EnableBannerAds(false);
    Run(0.1f, 2);
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "BannerDestroy"), 0);
}

}  // namespace
}  // namespace AdsTests
