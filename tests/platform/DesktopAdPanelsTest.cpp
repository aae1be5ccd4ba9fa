// The ad stand-in's in-window panels, played with scripted taps on the frame clock: what shows,
// that it covers the game's input, and that every outcome reaches the SDK's callbacks once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdCallbackJournal.h"
#include "PlatformTestSupport.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "platform/desktop/DesktopAdPanels.h"

using namespace Platform;
using PlatformTest::CallbackJournal;

namespace {

using Lines = std::vector<std::string>;

// Screen pixels with y growing upwards, so 1211 on a 1280-high screen is close to the top edge.
// Tests tap this fixed point instead of asking the panel for its button, so moving the button
// breaks them.
const glm::vec2 CLOSE_BUTTON{606.f, 1211.f};  // as documented for scripts
const glm::vec2 SCREEN_CENTRE{360.f, 640.f};

// Each test gets a running SDK, a journal of its callbacks and a game screen underneath. The
// panels are left out until Present, so a test can pick the idle close time or rearrange the scene
// first.
class DesktopAdPanelsTest : public PlatformTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0, 0, 720, 1280});
        DesktopAdMediation::Options options;
        // Short enough to play in a few large steps: Step(2, 0.5f) is 1 s, half of the video.
        options.rewardedVideoSeconds = 2.f;
        m_ads = std::make_shared<DesktopAdMediation>(options);
        // The journal is attached before Init so that it hears the start-up callbacks too. The
        // Step and Take at the end of SetUp deliver and discard them, and each test starts from an
        // empty journal.
        m_journal = std::make_unique<CallbackJournal>(*m_ads);
        m_ads->AttachEventReceiver(Engine::GameObject::Create("AdsManager"));
        m_ads->Init("85460dcd", {AdUnit::Interstitial, AdUnit::RewardedVideo, AdUnit::Banner});
        MakeGame();
        Step();
        m_journal->Take();
    }
    void TearDown() override {
        // Reverse order of building: the panels and the journal both work on m_ads, so they go
        // before it, and the world that holds the scene objects goes last.
        m_panels.reset();
        m_journal.reset();
        m_ads.reset();
        WorldFixture::TearDown();
    }

    /// The game's own screen: a canvas with one full-screen button that counts presses.
    void MakeGame() {
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        auto* canvas = Engine::GameObject::Create("GameCanvas")->AddComponent<Engine::Canvas>();
        // A non-zero order gives the panels something to beat; on an equal footing the "drawn
        // above" check would prove less.
        canvas->SetSortingOrder(100);
        auto* area = Engine::GameObject::Create("PlayField", canvas->transform());
        area->AddComponent<Engine::RectTransform>()->Stretch();
        area->AddComponent<Engine::Image>();
        // m_gameTaps grows only when a tap gets through to this full-screen button, so an
        // unchanged count means something above took the tap.
        area->AddComponent<Engine::Button>()->onClick.Add(Engine::HandlerKey(this),
                                                          [this] { ++m_gameTaps; });
    }
    // With 0 the panels wait for the player however long it takes; a positive value makes them
    // close by themselves after that many seconds.
    void Present(float idleCloseSeconds = 0.f) {
        m_panels =
            std::make_unique<DesktopAdPanels>(m_ads, DesktopAdPanels::Options{idleCloseSeconds});
    }
    /// Press, release, and one frame for the SDK to deliver what the tap caused.
    void Tap(glm::vec2 at) {
        // Down and up are fed in separate frames so the UI sees a press and then a release. A tap
        // therefore moves the clock on by three frames, which matters to tests that count time.
        Engine::Input::FeedPointerDown(at);
        Step();
        Engine::Input::FeedPointerUp(at);
        Step();
        Step();
    }
    // Loading finishes on a frame, hence the Step before the show. The ready, opened and
    // show-succeeded callbacks stay in the journal for the caller to check or discard.
    void ShowInterstitial(const std::string& placement) {
        m_ads->LoadInterstitial();
        Step();
        m_ads->ShowInterstitial(placement);
        Step();
    }
    // Reads the live label through the panel, so call it only while a rewarded video is on screen.
    std::string Countdown() const { return m_panels->CountdownText()->text(); }
    std::string CloseLabel() const { return m_panels->CloseLabel()->text(); }

    std::shared_ptr<DesktopAdMediation> m_ads;
    std::unique_ptr<CallbackJournal> m_journal;
    std::unique_ptr<DesktopAdPanels> m_panels;
    int m_gameTaps = 0;
};

TEST_F(DesktopAdPanelsTest, InterstitialCoversTheGameUntilItsCloseButtonClosesItOnce) {
    Present();
    // The control for the test: the button does work with no ad up, so the count staying at 1
    // later can only mean the panel blocked the taps.
    Tap(SCREEN_CENTRE);
    ASSERT_EQ(m_gameTaps, 1) << "the game takes taps before the ad";

    ShowInterstitial("LevelComplete");
    EXPECT_EQ(m_journal->Take(), (Lines{"InterstitialAdReady", "InterstitialAdOpened",
                                        "InterstitialAdShowSucceeded"}));
    ASSERT_NE(m_panels->PanelObject(), nullptr);
    EXPECT_EQ(m_panels->TitleText()->text(), "Advertisement");
    EXPECT_EQ(CloseLabel(), "Close");
    // Canvases are sorted back to front, so the last one is drawn on top.
    EXPECT_EQ(m_panels->Canvas()->SortingCanvas(),
              Engine::UISystem::Current()->SortedCanvases().back())
        << "drawn above every game canvas";

    Step(600);  // nobody closes it: it stays
    ASSERT_NE(m_panels->PanelObject(), nullptr);
    Tap(SCREEN_CENTRE);  // on the ad: a click, not a game tap
    Tap({40.f, 40.f});   // on the dark backdrop: nothing
    EXPECT_EQ(m_gameTaps, 1) << "game input is paused under the panel";
    EXPECT_EQ(m_journal->Take(), Lines{"InterstitialAdClicked"});

    Tap(CLOSE_BUTTON);
    EXPECT_EQ(m_panels->PanelObject(), nullptr);
    Tap(CLOSE_BUTTON);  // where the button was: the game's again
    // Pressing close with no ad open must do nothing. The ten extra frames give a late second
    // close callback time to show up before the journal is read.
    m_ads->PressClose();
    Step(10);
    EXPECT_EQ(m_journal->Take(), Lines{"InterstitialAdClosed"});
    EXPECT_EQ(m_gameTaps, 2);
}

TEST_F(DesktopAdPanelsTest, RewardedVideoCountsDownOnScreenAndRewardsWhenItReachesZero) {
    Present();
    // Set before the show, and visible below as the name and amount in the rewarded callback; a
    // placement without this call reports "Reward" and 1.
    m_ads->SetPlacementReward("DoubleCoins", "Coins", 50);
    m_ads->ShowRewardedVideo("DoubleCoins");
    Step();
    EXPECT_EQ(m_journal->Take(),
              (Lines{"Availability(false)", "RewardedVideoAdOpened", "RewardedVideoAdStarted"}));
    EXPECT_EQ(m_panels->TitleText()->text(), "Rewarded video");
    // One frame has passed, so about 1.98 s remain and the label still reads 2.
    EXPECT_EQ(Countdown(), "Reward in 2 s");
    EXPECT_EQ(CloseLabel(), "Skip");

    Step(2, 0.5f);  // 1 s of 2 played
    EXPECT_EQ(Countdown(), "Reward in 1 s");
    // If the frame of the show counts, (1 + 1/60) / 2 = 0.5 + 1/120 of the video has played. The
    // tolerance of 0.01 is slightly wider than 1/120, so exactly one half passes too.
    EXPECT_NEAR(m_panels->ProgressBar()->fillAmount(), 0.5f + 1.f / 120.f, 0.01f);
    EXPECT_TRUE(m_journal->Take().empty());

    // Brings the play time to 2 s. The reward comes here, at zero, and does not wait for the
    // close.
    Step(2, 0.5f);
    EXPECT_EQ(Countdown(), "Reward earned");
    EXPECT_EQ(CloseLabel(), "Close");
    EXPECT_FLOAT_EQ(m_panels->ProgressBar()->fillAmount(), 1.f);
    EXPECT_EQ(m_journal->Take(),
              (Lines{"RewardedVideoAdEnded", "RewardedVideoAdRewarded(DoubleCoins,Coins,50)"}));
    Step(600);
    EXPECT_NE(m_panels->PanelObject(), nullptr) << "stays until the player closes it";

    Tap(CLOSE_BUTTON);
    Tap(CLOSE_BUTTON);
    Step(3);
    // The next video becomes available only after this one is closed; it was withdrawn when the
    // show began.
    EXPECT_EQ(m_journal->Take(), (Lines{"RewardedVideoAdClosed", "Availability(true)"}));
    EXPECT_EQ(m_panels->PanelObject(), nullptr);
    EXPECT_EQ(m_gameTaps, 1) << "only the second tap reached the game";
}

TEST_F(DesktopAdPanelsTest, SkippingTheRewardedVideoGivesNoReward) {
    Present();
    m_ads->ShowRewardedVideo("Revive");
    // Half of the 2 s countdown, so the close button still means skip.
    Step(2, 0.5f);
    m_journal->Take();
    Tap(CLOSE_BUTTON);
    Step(10, 0.5f);  // well past where the countdown would have ended
    EXPECT_EQ(m_journal->Take(), (Lines{"RewardedVideoAdClosed", "Availability(true)"}));
    EXPECT_EQ(m_panels->PanelObject(), nullptr);
    // The tap that closed the panel must not also press the game button beneath it.
    EXPECT_EQ(m_gameTaps, 0);
}

TEST_F(DesktopAdPanelsTest, BannerStripShowsWhereTheSdkPlacesItUntilDestroyed) {
    Present();
    struct Case {
        BannerSize size;
        BannerPosition position;
        float width, height;  // screen pixels
        bool top;
    };
    // The fixed sizes are centred, while Smart takes the full 720 pixels of width. Both edges are
    // covered by at least one size.
    const Case cases[] = {
        {BannerSize::Regular, BannerPosition::Bottom, 640.f, 100.f, false},
        {BannerSize::Large, BannerPosition::Top, 640.f, 200.f, true},
        {BannerSize::Rectangle, BannerPosition::Bottom, 600.f, 500.f, false},
        {BannerSize::Smart, BannerPosition::Top, 720.f, 100.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.size));
        m_ads->LoadBanner(c.size, c.position, std::nullopt);
        // Loading is not immediate: the strip appears with the frame that delivers BannerAdLoaded.
        EXPECT_EQ(m_panels->BannerObject(), nullptr) << "shows once loaded";
        Step();
        Engine::GameObject* banner = m_panels->BannerObject();
        ASSERT_NE(banner, nullptr);
        const Engine::UIRect r = banner->GetComponent<Engine::RectTransform>()->ScreenRect();
        EXPECT_FLOAT_EQ(r.size.x, c.width);
        EXPECT_FLOAT_EQ(r.size.y, c.height);
        EXPECT_FLOAT_EQ(r.center().x, 360.f);
        // With y upwards, a top banner touches 1280 with its upper edge and a bottom banner
        // touches 0 with its lower edge.
        EXPECT_FLOAT_EQ(c.top ? r.max().y : r.min.y, c.top ? 1280.f : 0.f);
        EXPECT_EQ(m_journal->Take(), Lines{"BannerAdLoaded"});

        Tap(r.center());
        EXPECT_EQ(m_journal->Take(),
                  (Lines{"BannerAdClicked", "BannerAdScreenPresented", "BannerAdScreenDismissed"}));
        EXPECT_EQ(m_gameTaps, 0) << "the banner takes its own taps";
        // The centre at y 640 is clear of every case: the tallest bottom strip ends at 500 and the
        // tallest top strip begins at 1080.
        Tap(SCREEN_CENTRE);
        EXPECT_EQ(m_gameTaps, 1) << "the rest of the screen stays the game's";
        // The next case expects 0 after its banner tap.
        m_gameTaps = 0;

        m_ads->DestroyBanner();
        // Unlike loading, destroying takes effect without a frame. The next case relies on it when
        // it checks that no banner is there yet.
        EXPECT_EQ(m_panels->BannerObject(), nullptr);
    }
}

TEST_F(DesktopAdPanelsTest, AFullScreenPanelCoversTheBanner) {
    Present();
    m_ads->LoadBanner(BannerSize::Regular, BannerPosition::Bottom, "REGULAR");
    Step();
    ShowInterstitial("Pause");
    m_journal->Take();
    // The middle of the 640 by 100 bottom strip, half its height above the edge.
    Tap({360.f, 50.f});  // where the banner is
    EXPECT_TRUE(m_journal->Take().empty());
    Tap(CLOSE_BUTTON);
    EXPECT_NE(m_panels->BannerObject(), nullptr) << "the banner outlives the interstitial";
    Tap({360.f, 50.f});
    // Index 0 holds the interstitial's close callback from the tap before, so the banner click
    // comes second.
    EXPECT_EQ(m_journal->Take().at(1), "BannerAdClicked");
}

TEST_F(DesktopAdPanelsTest, LosingThePanelsMidShowEndsTheAdOnce) {
    Present();
    ShowInterstitial("LevelComplete");
    m_journal->Take();
    // Something destroys the panels' objects: the ad can no longer be closed by the player.
    Engine::Object::DestroyImmediate(m_panels->Canvas()->gameObject());
    // The destroyed canvas and this explicit close both ask for the same ending, yet only one
    // callback may result.
    m_ads->PressClose();
    Step(5);
    EXPECT_EQ(m_journal->Take(), Lines{"InterstitialAdClosed"});
    EXPECT_FALSE(m_ads->CurrentPanel().has_value());

    // The next ad builds them again.
    ShowInterstitial("LevelComplete");
    ASSERT_NE(m_panels->PanelObject(), nullptr);
    Tap(CLOSE_BUTTON);
    // Only the last entry matters, as the journal also holds the callbacks of loading and showing
    // this second ad.
    EXPECT_EQ(m_journal->Take().back(), "InterstitialAdClosed");

    // The presenter itself goes away during a rewarded video: skipped, no reward, and the SDK
    // no longer draws through it.
    m_ads->ShowRewardedVideo("Revive");
    Step();
    m_journal->Take();
    m_panels.reset();
    EXPECT_EQ(m_ads->Presenter(), nullptr);
    // Five seconds, well past the 2 s countdown, so a reward still running without its presenter
    // would be caught.
    Step(10, 0.5f);
    EXPECT_EQ(m_journal->Take(), (Lines{"RewardedVideoAdClosed", "Availability(true)"}));
    Tap(SCREEN_CENTRE);
    EXPECT_EQ(m_gameTaps, 1) << "nothing is left covering the game";
}

TEST_F(DesktopAdPanelsTest, HeadlessPanelsCloseThemselvesOnTheFrameClockUnlessTapped) {
    Present(3.f);
    ShowInterstitial("LevelComplete");
    m_journal->Take();
    Step(179);  // 3 s at 60 frames a second, less the frame of the show
    EXPECT_NE(m_panels->PanelObject(), nullptr);
    // One frame for the show plus 179 made exactly 3 s; these two step past the limit.
    Step(2);
    EXPECT_EQ(m_panels->PanelObject(), nullptr);
    EXPECT_EQ(m_journal->Take(), Lines{"InterstitialAdClosed"});

    // The rewarded video plays its whole countdown first, then waits 3 s for a close.
    m_ads->ShowRewardedVideo("Revive");
    Step(150);  // 2.5 s: the countdown is over, the wait began at 2 s
    EXPECT_EQ(Countdown(), "Reward earned");
    Step(140);  // 4.8 s: 2.8 s of the wait
    EXPECT_NE(m_panels->PanelObject(), nullptr);
    // 150 + 140 + 20 frames are about 5.17 s, past the 5 s made of the 2 s video and the 3 s wait.
    Step(20);
    EXPECT_EQ(m_panels->PanelObject(), nullptr);
    EXPECT_EQ(m_journal->Take(),
              (Lines{"Availability(false)", "RewardedVideoAdOpened", "RewardedVideoAdStarted",
                     "RewardedVideoAdEnded", "RewardedVideoAdRewarded(Revive,Reward,1)",
                     "RewardedVideoAdClosed", "Availability(true)"}));

    // A script can still skip it.
    m_ads->ShowRewardedVideo("Revive");
    Step(30);
    Tap(CLOSE_BUTTON);
    // About 6.7 s, longer than the countdown and the wait together, so a timer left running after
    // the skip would add a second close or a reward.
    Step(400);
    EXPECT_EQ(m_journal->Take(),
              (Lines{"Availability(false)", "RewardedVideoAdOpened", "RewardedVideoAdStarted",
                     "RewardedVideoAdClosed", "Availability(true)"}));
}

TEST_F(DesktopAdPanelsTest, PanelsTopTheGamesLastSortingLayerAndBringAnEventSystemWhenNoneIs) {
    Engine::SortingLayers::SetLayers({"Default", "Screens", "Popups"});
    auto* popups = Engine::GameObject::Create("Popups")->AddComponent<Engine::Canvas>();
    popups->SetSortingLayerName("Popups");
    // Even within the last layer the panels have to sort above an order this high.
    popups->SetSortingOrder(32000);
    // Destroyed at once, not at the end of the frame, so that none exists when the panels are
    // made.
    Engine::Object::DestroyImmediate(Engine::EventSystem::current()->gameObject());
    ASSERT_EQ(Engine::EventSystem::current(), nullptr);

    Present();
    ShowInterstitial("LevelComplete");
    EXPECT_EQ(m_panels->Canvas()->sortingLayerName(), "Popups");
    EXPECT_EQ(Engine::UISystem::Current()->SortedCanvases().back(), m_panels->Canvas());
    ASSERT_NE(Engine::EventSystem::current(), nullptr);
    // A tap needs an event system to be delivered, so this close shows that the one the panels
    // brought really works.
    Tap(CLOSE_BUTTON);
    EXPECT_EQ(m_journal->Take().back(), "InterstitialAdClosed");
    // The layer list is set through a static call and is not tied to this scene, so it is put back
    // for the tests that follow.
    Engine::SortingLayers::SetLayers({"Default"});
}

}  // namespace
