// The UI demo's rewarded-video button, played with taps on the game's scene: it shows the
// in-window rewarded panel and writes the outcome under the button.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlatformTestSupport.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopAdPanels.h"

using namespace Platform;

namespace {

// Plays the demo scene by feeding pointer input and ticking frames, then reads the outcome from
// the scene's result text. SetUp connects a desktop ad mediation, its panels and the loaded scene;
// Tap drives them, and the button reaches the mediation through the service registry. Video length
// and connectivity are set by the test, so watching, skipping and failing each take a known number
// of frames.
const glm::vec2 CLOSE_BUTTON{606.f, 1211.f};

class UiDemoRewardedVideoTest : public PlatformTest::WorldFixture {
protected:
    // Order matters: the World must exist before panels and scene are created, and the service is
    // installed before the scene that uses it loads.
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Input::Reset();
        // CLOSE_BUTTON is a fixed point that fits this screen size; another size would need
        // another point.
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0, 0, 720, 1280});
        m_previousAssets = Engine::Assets::Root();
        Engine::Assets::SetRoot(Engine::Assets::DefaultRoot());
        DesktopAdMediation::Options options;
        options.rewardedVideoSeconds = 2.f;
        // Asks m_online on each call, so a test can go offline after the mediation has been built.
        options.isOnline = [this] { return m_online; };
        m_ads = std::make_shared<DesktopAdMediation>(options);
        Services::Install<IAdMediation>(m_ads);
        m_panels = std::make_unique<DesktopAdPanels>(m_ads);
        ASSERT_NE(Engine::SceneManager::LoadSceneNow("UIDemo"), nullptr);
        // Finds the two objects by name. The pointers belong to the World and are valid only until
        // the base TearDown destroys it.
        for (Engine::GameObject* go : m_world->AllObjects()) {
            if (go->name() == "Result") m_result = go->GetComponent<Engine::Text>();
            if (go->name() == "Rewarded") m_button = go;
        }
        ASSERT_NE(m_result, nullptr);
        ASSERT_NE(m_button, nullptr);
    }
    // Undoes SetUp in reverse: the panels go before the mediation they were built on, and the
    // World goes last.
    void TearDown() override {
        m_panels.reset();
        Services::Reset();
        m_ads.reset();
        Engine::Assets::SetRoot(m_previousAssets);
        Engine::Input::Reset();
        WorldFixture::TearDown();
    }
    // Press and release are fed in separate frames so that each is seen by a tick; the extra frame
    // lets the result of the tap show up.
    void Tap(glm::vec2 at) {
        Engine::Input::FeedPointerDown(at);
        Step();
        Engine::Input::FeedPointerUp(at);
        Step();
        Step();
    }
    void TapWatch() {
        Tap(m_button->GetComponent<Engine::RectTransform>()->ScreenRect().center());
    }
    std::string Result() const { return m_result->text(); }

    bool m_online = true;
    std::filesystem::path m_previousAssets;
    std::shared_ptr<DesktopAdMediation> m_ads;
    std::unique_ptr<DesktopAdPanels> m_panels;
    Engine::Text* m_result = nullptr;
    Engine::GameObject* m_button = nullptr;
};

TEST_F(UiDemoRewardedVideoTest, WatchingToTheEndEarnsTheRewardAndSkippingDoesNot) {
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.Errors().front();
    TapWatch();
    ASSERT_NE(m_panels->PanelObject(), nullptr) << Result();
    EXPECT_EQ(m_ads->CurrentPanel()->placement, "UIDemo");
    TapWatch();  // covered by the panel: no second video
    // 150 frames at 1/60 s are 2.5 s, longer than the 2 s video, so closing now counts as watched.
    Step(150);   // 2.5 s: the countdown is over
    Tap(CLOSE_BUTTON);
    EXPECT_EQ(m_panels->PanelObject(), nullptr);
    EXPECT_EQ(Result(), "Finished: earned 1 Reward");

    Step(2);  // the next video loads
    TapWatch();
    ASSERT_NE(m_panels->PanelObject(), nullptr);
    // Half a second is well short of the 2 s video, so closing here is a skip.
    Step(30);
    Tap(CLOSE_BUTTON);
    EXPECT_EQ(Result(), "Skipped: no reward");
    for (const auto& w : m_log.Warnings()) {
        EXPECT_EQ(w.find("ad mediation"), std::string::npos) << w;
    }
}

TEST_F(UiDemoRewardedVideoTest, FailuresAreShownWithTheirCode) {
    m_online = false;
    TapWatch();
    EXPECT_EQ(Result(), "Loading a video...");
    Step(200);  // no video loads offline; after the wait the SDK says why
    EXPECT_EQ(m_panels->PanelObject(), nullptr);
    EXPECT_EQ(Result(), "FailedNoInternet (520): No internet connection");

    // The demo looks the service up when tapped, so removing it now changes the next result even
    // though m_ads is still alive.
    Services::Install<IAdMediation>(nullptr);
    TapWatch();
    EXPECT_EQ(Result(), "Failed: no ad-mediation service is installed");
}

}  // namespace
