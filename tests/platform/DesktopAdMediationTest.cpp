// The desktop ad-mediation stand-in: callbacks in the SDK's order, from the frame loop only,
// with the rewarded countdown on real time and every failure path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdCallbackJournal.h"
#include "PlatformTestSupport.h"
#include "engine/scene/GameObject.h"
#include "platform/desktop/DesktopAdMediation.h"

using namespace Platform;
using PlatformTest::CallbackJournal;

namespace {

// Show, hide and banner calls go into one ordered list. Panel updates are kept apart as the latest
// copy and a count, so comparing the list does not depend on how many frames ran.
class RecordingPresenter : public IAdPanelPresenter {
public:
    void ShowPanel(const AdPanel& p) override { lines.push_back("Show(" + p.placement + ")"); }
    void UpdatePanel(const AdPanel& p) override {
        last = p;
        ++updates;
    }
    void HidePanel() override { lines.push_back("Hide"); }
    void ShowBanner(BannerSize s, BannerPosition) override {
        lines.push_back(std::string("ShowBanner(") + ToString(s) + ")");
    }
    void HideBanner() override { lines.push_back("HideBanner"); }
    std::vector<std::string> lines;
    AdPanel last;
    int updates = 0;
};

using Lines = std::vector<std::string>;

// Runs the mediation object inside a test world whose frames advance only through Step, so each
// test decides when queued callbacks arrive and how much time passes.
class DesktopAdMediationTest : public PlatformTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        DesktopAdMediation::Options options;
        // Short times to fit half-second steps: the video ends on the fourth, an unattended
        // interstitial closes after the second.
        options.rewardedVideoSeconds = 2.f;
        options.autoCloseSeconds = 1.f;
        // Reads the member at each call, so a test can drop and restore the connection midway.
        options.isOnline = [this] { return m_online; };
        m_ads = std::make_unique<DesktopAdMediation>(options);
        m_journal = std::make_unique<CallbackJournal>(*m_ads);
        // Callbacks need a live receiver object; the test that destroys it shows them being
        // dropped.
        m_ads->AttachEventReceiver(Engine::GameObject::Create("AdsManager"));
    }
    void TearDown() override {
        // The journal unsubscribes through the mediation object, so it goes first, and both go
        // before the world. Resetting a pointer that a test has already emptied does nothing.
        m_journal.reset();
        m_ads.reset();
        WorldFixture::TearDown();
    }
    // Drops the callbacks of the start, so each test's expected lines begin with its own calls.
    void InitAll() {
        m_ads->Init("85460dcd", {AdUnit::Interstitial, AdUnit::RewardedVideo, AdUnit::Banner});
        Step();
        m_journal->Take();
    }

    bool m_online = true;
    std::unique_ptr<DesktopAdMediation> m_ads;
    // Declared after m_ads, so plain member destruction also ends the journal first.
    std::unique_ptr<CallbackJournal> m_journal;
};

TEST_F(DesktopAdMediationTest, InterstitialLoadsShowsAndClosesInTheSdkOrderFromTheFrameLoop) {
    InitAll();
    RecordingPresenter presenter;
    // The presenter is a local that dies before the fixture's mediation object, hence the
    // SetPresenter(nullptr) at the end of this and similar tests.
    m_ads->SetPresenter(&presenter);
    m_ads->LoadInterstitial();
    EXPECT_TRUE(m_journal->Take().empty()) << "never inside the call";
    // Readiness changes in the frame loop too, not at the load call.
    EXPECT_FALSE(m_ads->IsInterstitialReady());
    Step();
    EXPECT_EQ(m_journal->Take(), Lines{"InterstitialAdReady"});
    EXPECT_TRUE(m_ads->IsInterstitialReady());

    m_ads->ShowInterstitial("LevelComplete");
    EXPECT_TRUE(m_journal->Take().empty());
    Step();
    EXPECT_EQ(m_journal->Take(), (Lines{"InterstitialAdOpened", "InterstitialAdShowSucceeded"}));
    // 120 frames of 1/60 s make 2 s, twice the auto-close time, so an ad that ignored the
    // presenter would be gone by now.
    Step(120);  // a presenter keeps it open until the player closes it
    EXPECT_TRUE(m_ads->CurrentPanel().has_value());
    // Both presses fall in the same frame; their callbacks must still arrive in the order of the
    // presses.
    m_ads->PressAd();
    m_ads->PressClose();
    Step();
    EXPECT_EQ(m_journal->Take(), (Lines{"InterstitialAdClicked", "InterstitialAdClosed"}));
    EXPECT_EQ(presenter.lines, (Lines{"Show(LevelComplete)", "Hide"}));
    EXPECT_FALSE(m_ads->IsInterstitialReady()) << "a shown interstitial must be loaded again";
    m_ads->SetPresenter(nullptr);
}

TEST_F(DesktopAdMediationTest, RewardedVideoCountsDownOnRealTimeThenRewardsAndReloads) {
    InitAll();
    EXPECT_TRUE(m_ads->IsRewardedVideoAvailable());
    m_ads->SetPlacementReward("DoubleCoins", "Coins", 50);
    RecordingPresenter presenter;
    m_ads->SetPresenter(&presenter);
    // With scaled time the countdown would stand still here and the reward would never come.
    m_world->TimeData().timeScale = 0.f;  // the game is paused behind the ad
    m_ads->ShowRewardedVideo("DoubleCoins");
    Step();
    EXPECT_EQ(m_journal->Take(),
              (Lines{"Availability(false)", "RewardedVideoAdOpened", "RewardedVideoAdStarted"}));
    Step(3, 0.5f);  // 1.5 s of 2
    EXPECT_TRUE(m_journal->Take().empty());
    EXPECT_FALSE(presenter.last.rewardEarned);
    // The first default frame already took 1/60 s and the three long ones 1.5 s: 2 - 1/60 - 1.5 is
    // about 0.483 s.
    EXPECT_NEAR(presenter.last.secondsLeft, 0.5f - 1.f / 60.f, 0.001f);
    // Brings the total to just over 2 s. The reward is given at this point, before the player
    // closes the panel.
    Step(1, 0.5f);
    EXPECT_EQ(m_journal->Take(),
              (Lines{"RewardedVideoAdEnded", "RewardedVideoAdRewarded(DoubleCoins,Coins,50)"}));
    EXPECT_TRUE(presenter.last.rewardEarned);
    m_ads->PressClose();
    Step();
    EXPECT_EQ(m_journal->Take(), (Lines{"RewardedVideoAdClosed", "Availability(true)"}));
    m_ads->SetPresenter(nullptr);
}

TEST_F(DesktopAdMediationTest, ClosingBeforeTheEndSkipsWithoutAReward) {
    InitAll();
    RecordingPresenter presenter;
    m_ads->SetPresenter(&presenter);
    m_ads->ShowRewardedVideo("Revive");
    // Closes after 0.5 s of the 2 s video.
    Step(1, 0.5f);
    m_journal->Take();
    m_ads->PressClose();
    // Five more seconds, well past the full length, would expose a countdown still running after
    // the close.
    Step(10, 0.5f);
    EXPECT_EQ(m_journal->Take(), (Lines{"RewardedVideoAdClosed", "Availability(true)"}));
    m_ads->SetPresenter(nullptr);
}

TEST_F(DesktopAdMediationTest, WithoutAPresenterAdsFinishThemselves) {
    InitAll();
    m_ads->ShowRewardedVideo("Revive");
    // 2.5 s in total. The video takes 2 s, so the close has to follow without waiting a further
    // full autoCloseSeconds.
    Step(5, 0.5f);
    // No reward was set for "Revive", so the line shows the default of 1 "Reward".
    EXPECT_EQ(m_journal->Take(),
              (Lines{"Availability(false)", "RewardedVideoAdOpened", "RewardedVideoAdStarted",
                     "RewardedVideoAdEnded", "RewardedVideoAdRewarded(Revive,Reward,1)",
                     "RewardedVideoAdClosed", "Availability(true)"}));
    m_ads->LoadInterstitial();
    Step();
    m_ads->ShowInterstitial("Pause");
    Step(4, 0.5f);
    EXPECT_EQ(m_journal->Take(), (Lines{"InterstitialAdReady", "InterstitialAdOpened",
                                        "InterstitialAdShowSucceeded", "InterstitialAdClosed"}));
}

TEST_F(DesktopAdMediationTest, FailuresCarryTheirErrorCodes) {
    // Before Init.
    m_ads->LoadInterstitial();
    m_ads->ShowRewardedVideo("x");
    m_ads->LoadBanner(BannerSize::Regular, BannerPosition::Bottom, "REGULAR");
    Step();
    // The order is not that of the calls: the show was requested second, yet its failure arrives
    // before both load failures.
    EXPECT_EQ(m_journal->Take(),
              (Lines{"RewardedVideoAdShowFailed(509)", "InterstitialAdLoadFailed(508)",
                     "BannerAdLoadFailed(508)"}));
    InitAll();
    m_ads->ShowInterstitial("NotLoaded");
    // A cap of 0 blocks the placement before any show; a placement without a cap is not limited.
    m_ads->SetPlacementCap("Capped", 0);
    EXPECT_TRUE(m_ads->IsRewardedVideoPlacementCapped("Capped"));
    EXPECT_FALSE(m_ads->IsRewardedVideoPlacementCapped("Other"));
    m_ads->ShowRewardedVideo("Capped");
    // Switched off only after the capped show was requested, so 524 comes from the cap and 520
    // from the lost connection.
    m_online = false;
    m_ads->ShowRewardedVideo("Offline");
    Step();
    EXPECT_EQ(m_journal->Take(),
              (Lines{"InterstitialAdShowFailed(509)", "RewardedVideoAdShowFailed(524)",
                     "RewardedVideoAdShowFailed(520)"}));
    m_online = true;
    m_ads->ShowRewardedVideo("First");
    // Requested before any frame has run: the first request already occupies the slot. Only the
    // last line is checked, because the first video's own callbacks come before it.
    m_ads->ShowRewardedVideo("Second");
    Step();
    EXPECT_EQ(m_journal->Take().back(), "RewardedVideoAdShowFailed(526)");
}

TEST_F(DesktopAdMediationTest, OfflineTheRewardedVideoBecomesAvailableOnceTheConnectionIsBack) {
    m_online = false;
    m_ads->Init("85460dcd", {AdUnit::RewardedVideo});
    Step(10, 0.5f);
    EXPECT_FALSE(m_ads->IsRewardedVideoAvailable());
    // Staying unavailable is no change, so not even "Availability(false)" is reported.
    EXPECT_TRUE(m_journal->Take().empty());
    m_online = true;
    // No second Init is needed; the video has 1.5 s to become available by itself.
    Step(3, 0.5f);
    EXPECT_TRUE(m_ads->IsRewardedVideoAvailable());
    EXPECT_EQ(m_journal->Take(), Lines{"Availability(true)"});
}

TEST_F(DesktopAdMediationTest, PlacementCapsCountShowsOfTheRun) {
    InitAll();
    m_ads->SetPlacementCap("Shop", 1);
    EXPECT_FALSE(m_ads->IsInterstitialPlacementCapped("Shop"));
    m_ads->LoadInterstitial();
    Step();
    m_ads->ShowInterstitial("Shop");
    // 2 s without a presenter, enough for the interstitial to open, count against the cap and
    // close.
    Step(4, 0.5f);
    EXPECT_TRUE(m_ads->IsInterstitialPlacementCapped("Shop"));
    // A negative cap lifts the limit even though a show has already been counted.
    m_ads->SetPlacementCap("Shop", -1);
    EXPECT_FALSE(m_ads->IsInterstitialPlacementCapped("Shop"));
}

TEST_F(DesktopAdMediationTest, ABadApplicationKeyFailsEveryLoad) {
    m_ads->Init("NOT A KEY!", {AdUnit::Interstitial});
    // Init reports the bad key only in the log; the game learns of it through the failed load.
    m_ads->LoadInterstitial();
    Step();
    EXPECT_EQ(m_journal->Take(), Lines{"InterstitialAdLoadFailed(501)"});
    EXPECT_FALSE(m_log.Errors().empty());
}

TEST_F(DesktopAdMediationTest, BannersShowUntilDestroyedAndAPressIsReported) {
    InitAll();
    RecordingPresenter presenter;
    m_ads->SetPresenter(&presenter);
    m_ads->LoadBanner(BannerSize::Large, BannerPosition::Top, std::nullopt);
    Step();
    EXPECT_TRUE(m_ads->HasBanner());
    m_ads->PressBanner();
    Step();
    // One press yields three callbacks: the click, then the screen presented and dismissed.
    EXPECT_EQ(m_journal->Take(), (Lines{"BannerAdLoaded", "BannerAdClicked",
                                        "BannerAdScreenPresented", "BannerAdScreenDismissed"}));
    m_ads->DestroyBanner();
    // No Step in between: destroying a banner takes effect within the call, for the presenter as
    // well.
    EXPECT_FALSE(m_ads->HasBanner());
    EXPECT_EQ(presenter.lines, (Lines{"ShowBanner(Large)", "HideBanner"}));
    m_ads->SetPresenter(nullptr);
}

TEST_F(DesktopAdMediationTest, ApplicationPauseHaltsTheCountdown) {
    InitAll();
    m_ads->ShowRewardedVideo("Revive");
    Step();
    m_journal->Take();
    m_ads->OnApplicationPause(true);
    // 5 s pass while paused, more than the whole video, and nothing may be reported.
    Step(10, 0.5f);
    EXPECT_TRUE(m_journal->Take().empty());
    m_ads->OnApplicationPause(false);
    // 2.5 s cover what was left of the 2 s. The reward and close lines may follow, so only the
    // first line is checked.
    Step(5, 0.5f);
    EXPECT_EQ(m_journal->Take().front(), "RewardedVideoAdEnded");
}

TEST_F(DesktopAdMediationTest, WithoutALiveEventReceiverNoCallbackReachesTheGame) {
    InitAll();
    auto* host = Engine::GameObject::Create("Receiver");
    // Replaces the receiver attached in SetUp, so destroying this one leaves none alive.
    m_ads->AttachEventReceiver(host);
    Engine::Object::DestroyImmediate(host);
    m_ads->LoadInterstitial();
    Step(3);
    // The callback is dropped, not kept for a later receiver within these frames, and a warning
    // records it.
    EXPECT_TRUE(m_journal->Take().empty());
    EXPECT_FALSE(m_log.Warnings().empty());
}

TEST_F(DesktopAdMediationTest, UserIdAndConsentAreKept) {
    // Both are set before Init and must be readable without it.
    m_ads->SetUserId("VENDOR123");
    m_ads->SetConsent(true);
    EXPECT_EQ(m_ads->UserId(), "VENDOR123");
    EXPECT_TRUE(m_ads->Consent());
}

TEST_F(DesktopAdMediationTest, DestroyingTheSdkWithCallbacksQueuedIsSafe) {
    InitAll();
    // No Step follows these calls, so their callbacks are still queued when the object goes.
    m_ads->LoadInterstitial();
    m_ads->ShowRewardedVideo("x");
    m_journal.reset();
    m_ads.reset();
    // Frames run on with the mediation object gone; the test passes by getting through them
    // without a crash.
    Step(3);
    SUCCEED();
}

}  // namespace
