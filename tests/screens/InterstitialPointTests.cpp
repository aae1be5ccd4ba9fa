// The interstitial points: one continuation per request whatever the ads service answers, the
// blocking overlay after half a second of waiting, and the overlay never outliving its request.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFlowSupport.h"
#include "core/Bootstrap.h"
#include "core/Device/DeviceSettingsManager.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "gameplay/Game/GameManager.h"
#include "screens/Ads/InterstitialManager.h"
#include "screens/Ads/PopupClearInterstitial.h"
#include "screens/Screens/LevelCompleteScreen.h"
#include "screens/Screens/ScreenTransition.h"

namespace {

// Tests script the ads service through m_configureAds before Boot, make requests with
// continuations that write their name into m_ran, and move time with StepSeconds. The contents of
// m_ran then show which continuations ran, how often and in what order.
class InterstitialPointTest : public ScreensTest::ScreenFlowFixture {
protected:
    InterstitialManager* Manager() { return InterstitialManager::Instance(); }
    /// Overlays in the scene, closing ones included.
    int Overlays() {
        return static_cast<int>(Engine::FindObjectsOfType<PopupClearInterstitial>(true).size());
    }
    std::vector<std::string> m_ran;
};

TEST_F(InterstitialPointTest,
       WithoutAnAdvertisementTheContinuationRunsInsideTheRequestAndNoOverlayOpens) {
    Boot(3);
    Manager()->TryShowAd("interstitial_level_complete", [this] { m_ran.push_back("continue"); });
    // Checked before any frame is stepped, so the continuation must have run inside TryShowAd
    // itself and not on a later tick.
    EXPECT_EQ(m_ran, std::vector<std::string>{"continue"});
    StepSeconds(1.f);
    EXPECT_EQ(Overlays(), 0);
    EXPECT_EQ(m_ran.size(), 1u);
}

TEST_F(InterstitialPointTest, AThreeSecondAdvertisementIsCoveredFromHalfASecondUntilItCloses) {
    m_configureAds = [](ScreensTest::ScriptedAds& ads) { ads.interstitialSeconds = 3.f; };
    Boot(3);
    Manager()->TryShowAd("interstitial_level_complete", [this] { m_ran.push_back("continue"); });
    EXPECT_EQ(m_ads->interstitialLocations,
              std::vector<std::string>{"interstitial_level_complete"});
    // Time since the request: nothing at 0.45 s, the overlay at 0.55 s, still there with no
    // continuation at 2.85 s, and past the three seconds at 3.1 s, when the continuation has run.
    // The checks keep a little distance from 0.5 and 3 so that frame rounding does not decide
    // them.
    StepSeconds(0.45f);
    EXPECT_EQ(Overlays(), 0);
    StepSeconds(0.1f);
    ASSERT_EQ(Overlays(), 1);
    EXPECT_NE(Manager()->GetOverlay(), nullptr);
    StepSeconds(2.3f);
    EXPECT_TRUE(m_ran.empty());
    EXPECT_EQ(Overlays(), 1);
    StepSeconds(0.25f);
    EXPECT_EQ(m_ran, std::vector<std::string>{"continue"});
    EXPECT_EQ(Manager()->GetOverlay(), nullptr);
    // The overlay's own closed callback after its outro does not continue a second time.
    StepSeconds(1.f);
    EXPECT_EQ(Overlays(), 0);
    EXPECT_EQ(m_ran.size(), 1u);
}

TEST_F(InterstitialPointTest,
       ASecondRequestReplacesTheFirstContinuationAndNeverLeavesAnOverlayBehind) {
    m_configureAds = [](ScreensTest::ScriptedAds& ads) { ads.interstitialNeverAnswers = true; };
    Boot(3);
    Manager()->TryShowAd("first", [this] { m_ran.push_back("first"); });
    StepSeconds(0.3f);
    Manager()->TryShowAd("second", [this] { m_ran.push_back("second"); });
    // The first request is now 0.6 s old but the second only 0.3 s, so no overlay may be open.
    // Another 0.3 s takes the second past half a second and the overlay appears.
    StepSeconds(0.3f);
    EXPECT_EQ(Overlays(), 0) << "the timer started again with the second request";
    StepSeconds(0.3f);
    EXPECT_EQ(Overlays(), 1);
    // A third request while the overlay is open keeps that one overlay.
    Manager()->TryShowAd("third", [this] { m_ran.push_back("third"); });
    StepSeconds(1.f);
    EXPECT_EQ(Overlays(), 1);
    // One answer ends the whole chain: the third continuation runs, and the two it replaced are
    // dropped and do not run late.
    m_ads->AnswerInterstitial();
    StepSeconds(1.f);
    EXPECT_EQ(m_ran, std::vector<std::string>{"third"});
    EXPECT_EQ(Overlays(), 0);
    EXPECT_EQ(PopupClearInterstitial::Current(), nullptr);
}

TEST_F(InterstitialPointTest,
       ClosingTheOverlayBeforeTheAnswerContinuesOnceAndTheLateAnswerDoesNothing) {
    struct Case {
        const char* how;
        bool backButton;
    };
    for (const Case& c : {Case{"back button", true}, Case{"close control", false}}) {
        SCOPED_TRACE(c.how);
        // The fixture is taken down and set up by hand so that each way of closing starts from a
        // new boot; the test framework does the last teardown itself. The ads script is set again
        // after SetUp and before Boot.
        TearDown();
        SetUp();
        m_configureAds = [](ScreensTest::ScriptedAds& ads) { ads.interstitialNeverAnswers = true; };
        Boot(3);
        // m_ran belongs to the test object and is not renewed by SetUp in this loop, so the entry
        // of the first case has to be removed here.
        m_ran.clear();
        Manager()->TryShowAd("interstitial_out_of_shots", [this] { m_ran.push_back("continue"); });
        StepSeconds(0.6f);
        ASSERT_NE(PopupClearInterstitial::Current(), nullptr);
        if (c.backButton) {
            Engine::Input::FeedKey(Engine::KeyCode::Escape);
            Step();
        } else {
            PopupClearInterstitial::Current()->OnClosePressed();
        }
        StepSeconds(1.f);
        EXPECT_EQ(m_ran, std::vector<std::string>{"continue"});
        EXPECT_EQ(Overlays(), 0);
        // The request already ended when the overlay closed, so this answer finds no continuation
        // left to run and the count stays at 1.
        m_ads->AnswerInterstitial();
        EXPECT_EQ(m_ran.size(), 1u);
    }
}

TEST_F(InterstitialPointTest, ARequestWhileTheOverlayIsClosingIsNotEndedByThatOverlay) {
    m_configureAds = [](ScreensTest::ScriptedAds& ads) { ads.interstitialNeverAnswers = true; };
    Boot(3);
    Manager()->TryShowAd("first", [this] { m_ran.push_back("first"); });
    StepSeconds(0.6f);
    ASSERT_NE(PopupClearInterstitial::Current(), nullptr);
    PopupClearInterstitial::Current()->Close();  // the back button's way: the outro starts
    // Made while the first overlay is still playing its outro. When that outro ends, its closed
    // callback must not be taken as the end of this newer request, which would run "second" before
    // its advertisement answered.
    Manager()->TryShowAd("second", [this] { m_ran.push_back("second"); });
    StepSeconds(1.f);
    EXPECT_TRUE(m_ran.empty()) << "the second advertisement has not answered";
    EXPECT_EQ(Overlays(), 1) << "the second request's own overlay";
    m_ads->AnswerInterstitial();
    StepSeconds(1.f);
    // "first" is missing because the second request replaced its continuation before the first
    // overlay had finished closing.
    EXPECT_EQ(m_ran, std::vector<std::string>{"second"});
    EXPECT_EQ(Overlays(), 0);
}

TEST_F(InterstitialPointTest, WithoutAnAdsServiceTheContinuationRunsAtOnce) {
    // Cleared before Boot so that no ads manager is created at all. In the first test the service
    // exists and merely has no advertisement; here there is nothing to ask, and the result has to
    // be the same.
    TNCore::Bootstrap::Factories().adsManager = nullptr;
    Boot(3);
    Manager()->TryShowAd("interstitial_level_complete", [this] { m_ran.push_back("continue"); });
    EXPECT_EQ(m_ran, std::vector<std::string>{"continue"});
    StepSeconds(1.f);
    EXPECT_EQ(Overlays(), 0);
}

TEST_F(InterstitialPointTest, AfterAWinTheTransitionWaitsForTheLevelCompleteAdvertisement) {
    m_configureAds = [](ScreensTest::ScriptedAds& ads) { ads.interstitialSeconds = 3.f; };
    Boot();
    Tap();
    GameManager::Instance()->LevelComplete();
    // The request comes some time after the win, so the test waits for it and measures the
    // following times from that frame.
    ASSERT_TRUE(StepUntil([this] { return !m_ads->interstitialLocations.empty(); }));
    EXPECT_EQ(TopScreen(), "LevelCompleteScreen(Clone)");
    ScreenTransition* overlay =
        Engine::FindObjectOfType<LevelCompleteScreen>()->m_screenTransition.Get();
    ASSERT_NE(overlay, nullptr);
    StepSeconds(0.6f);
    EXPECT_EQ(Overlays(), 1);
    // The transition has to stay inactive while the advertisement is up. At 0.6 s the blocking
    // overlay is open and the transition is not; at 3.1 s the advertisement has closed and the
    // transition has started.
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    StepSeconds(2.5f);
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    // Once the transition runs, the flow returns to the start screen, with no overlay left over
    // and with the next scenario, number 1, generated.
    ASSERT_TRUE(StepUntil([this] { return TopScreen() == "StartScreen(Clone)"; }));
    StepSeconds(0.5f);
    EXPECT_EQ(Overlays(), 0);
    EXPECT_EQ(GameManager::Instance()->CurrentScenarioGenerated(), 1);
}

}  // namespace
