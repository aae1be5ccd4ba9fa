// The start screen's gates and home-screen sequence: the connection gate, a selected control,
// the rating prompt waiting for the "after_results" interstitial, and the multi-shot button.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreenFlowSupport.h"
#include "core/Bootstrap.h"
#include "core/Device/DeviceSettingsManager.h"
#include "core/Tarnel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/MultiShot/MultiShotButton.h"
#include "gameplay/TouchArea.h"
#include "screens/Screens/GameScreen.h"
#include "screens/Screens/StartScreen.h"

namespace {

using TNGameplay::TouchArea;

// Boots the game, presses the start screen and steps frames to check when a press may begin play
// and what the screen shows on its return. Service doubles write their calls as text into the
// shared m_calls, which the tests count. The hooks that install or set up the doubles are assigned
// before Boot, so that they are in place when the services are built. A test that needs a second
// showing enters a level, restarts it and steps until the start screen is on top again.
class StartScreenTest : public ScreensTest::ScreenFlowFixture {
protected:
    StartScreen* Home() { return Engine::FindObjectOfType<StartScreen>(); }
    // Counts exact matches of the whole text, arguments included, so a call logged with other
    // arguments is not counted.
    int Journal(const std::string& call) {
        return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
    }
};

TEST_F(StartScreenTest, AClosedConnectionGateKeepsTheScreenAndALaterPressTriesAgain) {
    TestSupport::NetworkSettingsManagerDouble* gate = nullptr;
    m_moreFactories = [this, &gate](TNCore::Bootstrap::ServiceFactories& f) {
        f.networkSettingsManager = [this, &gate] {
            auto made = std::make_unique<TestSupport::NetworkSettingsManagerDouble>(&m_calls);
            // The factory's caller owns the double; this plain pointer only lets the test change
            // the gate's answer, and it stays null until Boot has run the factory.
            gate = made.get();
            return made;
        };
    };
    Boot(4);
    // Drops what start-up logged, so the count of 1 below can only come from the tap.
    m_calls.clear();
    ASSERT_NE(gate, nullptr);
    gate->canPlay = false;
    Tap();
    EXPECT_EQ(Journal("NetworkSettingsManager.CheckCanPlay"), 1);
    EXPECT_FALSE(Home()->IsTransitioning());
    EXPECT_FALSE(GameManager::Instance()->GameRunning());
    StepSeconds(0.5f);
    EXPECT_EQ(TopScreen(), "StartScreen(Clone)");

    gate->canPlay = true;
    Tap();
    EXPECT_TRUE(GameManager::Instance()->GameRunning());
    ASSERT_TRUE(StepUntil([this] { return TopScreen() == "GameScreen(Clone)"; }, 60));
}

TEST_F(StartScreenTest, APressWhileAControlIsSelectedDoesNotStartPlay) {
    Boot(4);
    Engine::EventSystem* events = Engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    Engine::GameObject* control = Engine::GameObject::Create("SomeControl");
    events->SetSelectedGameObject(control);
    EXPECT_TRUE(StartScreen::IsOverUI());
    // Sent straight through TouchArea, not with Tap, so no pointer is involved and the selected
    // control is the only thing that holds the press back.
    TouchArea::SendInputEvent(TouchArea::PressType::DOWN);
    EXPECT_FALSE(Home()->IsTransitioning());
    EXPECT_FALSE(GameManager::Instance()->GameRunning());
    events->SetSelectedGameObject(nullptr);
    // With the selection cleared, a release alone still starts nothing; the press that follows
    // does.
    TouchArea::SendInputEvent(TouchArea::PressType::UP);
    EXPECT_FALSE(Home()->IsTransitioning());
    TouchArea::SendInputEvent(TouchArea::PressType::DOWN);
    EXPECT_TRUE(Home()->IsTransitioning());
}

TEST_F(StartScreenTest, TheRatingPromptWaitsForTheAfterResultsInterstitialOfALaterShowing) {
    m_moreFactories = [this](TNCore::Bootstrap::ServiceFactories& f) {
        f.ratingsManager = [this] {
            return std::make_unique<TestSupport::RatingsManagerDouble>(&m_calls);
        };
        f.marketManager = [this] {
            return std::make_unique<TestSupport::MarketManagerDouble>(&m_calls);
        };
    };
    // Keeps an interstitial up for three seconds, long enough to look for the prompt while
    // "after_results" is still running.
    m_configureAds = [](ScreensTest::ScriptedAds& ads) { ads.interstitialSeconds = 3.f; };
    Boot(4);
    // The first showing of the run: the special offer, no interstitial, no prompt.
    EXPECT_EQ(Journal("MarketManager.TryToShowSpecialOfferAtLocation(home,true)"), 1);
    EXPECT_TRUE(m_ads->interstitialLocations.empty());
    EXPECT_EQ(Journal("RatingsManager.TryShowRatingsPopUp"), 0);

    Tap();
    ASSERT_TRUE(StepUntil([this] { return TopScreen() == "GameScreen(Clone)"; }, 60));
    Engine::FindObjectOfType<GameScreen>()->RestartLevel();
    // Restarting brings its own interstitial first; it has to end before the start screen can ask
    // for the second one.
    ASSERT_TRUE(StepUntil([this] {
        return m_ads->interstitialLocations.size() == 1 && !m_ads->InterstitialPending();
    }));
    ASSERT_TRUE(StepUntil([this] { return TopScreen() == "StartScreen(Clone)"; }));
    Step();
    EXPECT_EQ(m_ads->interstitialLocations,
              (std::vector<std::string>{"restart_level", "after_results"}));
    EXPECT_EQ(Journal("MarketManager.TryToShowSpecialOfferAtLocation(home,true)"), 2);
    EXPECT_EQ(Journal("RatingsManager.TryShowRatingsPopUp"), 0);
    // Slightly more than the three seconds set above, so the interstitial has ended and the prompt
    // may come, exactly once.
    StepSeconds(3.1f);
    EXPECT_EQ(Journal("RatingsManager.TryShowRatingsPopUp"), 1);
}

TEST_F(StartScreenTest, TheMultiShotButtonShowsOnceThePowerUpIsUnlockedAndIsFreeUntilItsFirstUse) {
    struct Case {
        bool unlocked, firstUseTaken;
        bool shown, adIcon, hint;
    };
    // A locked power-up hides the button; unlocked and unused it shows the hint and no video icon;
    // once used, the video icon replaces the hint.
    for (const Case& c :
         {Case{false, false, false, true, false}, Case{true, false, true, false, true},
          Case{true, true, true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.unlocked) + std::to_string(c.firstUseTaken));
        // The framework has already called SetUp before the body, so each case first closes the
        // running fixture and opens a fresh one. The framework's own TearDown then closes the last
        // case's.
        TearDown();
        SetUp();
        Boot(4);
        Tarnel::SetBool("multishot_enabled", c.unlocked);
        Tarnel::SetBool("multishot_ftue_complete", c.firstUseTaken);
        // The next showing reads the saved flags.
        Engine::FindObjectOfType<StartScreen>()->TouchArea_Input(TouchArea::PressType::DOWN);
        ASSERT_TRUE(StepUntil([this] { return TopScreen() == "GameScreen(Clone)"; }, 60));
        Engine::FindObjectOfType<GameScreen>()->RestartLevel();
        ASSERT_TRUE(StepUntil([this] { return TopScreen() == "StartScreen(Clone)"; }));
        MultiShotButton* button = Home()->m_multiShotButton.Get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(button->m_rewardVideoAdIcon->activeSelf(), c.adIcon);
        EXPECT_EQ(button->m_ftueParent->activeSelf(), c.hint);
    }
}

}  // namespace
