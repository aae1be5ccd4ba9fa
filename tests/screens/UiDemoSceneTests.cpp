// The UI demo scene of the game's assets, played with taps: the panel animates in, hides and
// comes back with sounds; the pop-up button opens the information pop-up, which closes with its
// outro and the negative button sound; the rewarded-video button shows the in-window rewarded
// panel and writes the outcome under the button. The scene starts the framework itself, so each
// test runs it with its own data folder and an empty service locator.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Audio/AudioChannel.h"
#include "core/UI/PopUpBase.h"
#include "core/UI/PopUpInfo.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopAdMediation.h"
#include "platform/desktop/DesktopAdPanels.h"
#include "support/FakeClock.h"
#include "support/TestContext.h"

namespace {

using Platform::DesktopAdMediation;
using Platform::DesktopAdPanels;
using Platform::IAdMediation;
using Platform::Services;

// Fixture that owns the world, the log capture and, where a test needs ads, the mediation service
// with its panels. A test with ads installs m_ads and builds m_panels before it calls Load,
// because the loaded scene starts the framework. The raw pointers filled by Load refer to objects
// of the world and become invalid once TearDown resets it.
class UiDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink that was active is kept so that TearDown can put it back. The lambda captures
        // this, so it must not stay installed after the fixture is gone. Errors and warnings are
        // collected, other levels are dropped.
        m_previousSink =
            Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& line) {
                if (level == Engine::LogLevel::Error) m_errors.push_back(line);
                if (level == Engine::LogLevel::Warning) m_warnings.push_back(line);
            });
        // A fixed size makes screen positions repeatable; the rewarded test taps its close button
        // at a literal position that holds for 720 by 1280.
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0, 0, 720, 1280});
        Engine::Assets::SetRoot(Engine::Assets::DefaultRoot());
        m_world = std::make_unique<Engine::World>();
    }
    void TearDown() override {
        // The order matters: the panels go while the world and the ad service still exist, the
        // world goes while the services are still registered, and the sink is restored last so
        // that messages logged on the way down still reach living vectors.
        m_panels.reset();
        m_world.reset();
        Services::Reset();
        m_ads.reset();
        Engine::Log::SetSink(m_previousSink);
    }

    // Loads the scene and picks the objects the tests touch by name; if a name occurs twice, the
    // later object wins. The panel and the speaker are required here, whereas the result text and
    // the rewarded button are checked by the tests and by TapObject.
    void Load() {
        ASSERT_NE(Engine::SceneManager::LoadSceneNow("UIDemo"), nullptr);
        for (Engine::GameObject* go : m_world->AllObjects()) {
            // The pop-up templates have panels of their own.
            if (go->name() == "Panel" && go->ParentObject() &&
                go->ParentObject()->name() == "Canvas")
                m_panel = go;
            if (go->name() == "Speaker") m_speaker = go->GetComponent<Engine::AudioSource>();
            if (go->name() == "Result") m_result = go->GetComponent<Engine::Text>();
            if (go->name() == "Rewarded") m_rewarded = go;
        }
        ASSERT_NE(m_panel, nullptr);
        ASSERT_NE(m_speaker, nullptr);
    }
    // Advances the game by fixed frames of 1/60 s, so Step(60) is one second and Step(30) half a
    // second, whatever the real time.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_world->Tick(1.f / 60.f);
    }
    // Press and release each get a frame of their own, so the input code sees two separate
    // changes. A tap therefore also moves animations on by two frames.
    void Tap(glm::vec2 at) {
        Engine::Input::FeedPointerDown(at);
        Step();
        Engine::Input::FeedPointerUp(at);
        Step();
    }
    // Finds the object from the root above the panel, which is why paths such as "Footer/Show"
    // work too. The tap goes to the centre of its rectangle on screen and not to the button
    // itself, so whatever covers that point receives it; the tests of hidden and covered buttons
    // depend on this.
    void TapButton(const std::string& path) {
        Engine::Transform* t = m_panel->transform()->root()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        Tap(t->GetComponent<Engine::RectTransform>()->ScreenRect().center());
    }
    void TapObject(Engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        Tap(go->GetComponent<Engine::RectTransform>()->ScreenRect().center());
    }
    bool PanelIn(const std::string& state) const {
        return m_panel->GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo().IsName(
            state);
    }
    // Guards front(), which is undefined on an empty vector.
    std::string FirstError() const { return m_errors.empty() ? "" : m_errors.front(); }

    TestSupport::DataFolder m_data;
    TestSupport::FakeClock m_clock;
    Engine::Log::Sink m_previousSink;
    std::vector<std::string> m_errors, m_warnings;
    std::unique_ptr<Engine::World> m_world;
    Engine::GameObject* m_panel = nullptr;
    Engine::AudioSource* m_speaker = nullptr;
    Engine::Text* m_result = nullptr;
    Engine::GameObject* m_rewarded = nullptr;
    std::shared_ptr<DesktopAdMediation> m_ads;
    std::unique_ptr<DesktopAdPanels> m_panels;
};

TEST_F(UiDemoTest, ThePanelAnimatesInHidesAndComesBackWithSounds) {
    Load();
    EXPECT_TRUE(m_errors.empty()) << FirstError();
    Step(60);  // one second: the intro is done
    EXPECT_TRUE(PanelIn("Idle"));
    EXPECT_FLOAT_EQ(m_panel->GetComponent<Engine::CanvasGroup>()->alpha(), 1.f);

    TapButton("Panel/PlaySound");
    EXPECT_TRUE(m_speaker->isPlaying());

    TapButton("Panel/Hide");
    EXPECT_TRUE(PanelIn("Outro"));
    // 40 frames are about 0.67 s, enough for the outro to bring the alpha down to 0.
    Step(40);
    EXPECT_FLOAT_EQ(m_panel->GetComponent<Engine::CanvasGroup>()->alpha(), 0.f);
    // Hidden, it no longer takes taps: the button under it does nothing.
    TapButton("Panel/Hide");
    EXPECT_TRUE(PanelIn("Outro"));

    TapButton("Footer/Show");
    EXPECT_TRUE(PanelIn("Intro"));
    Step(60);
    EXPECT_TRUE(PanelIn("Idle"));
    EXPECT_TRUE(m_errors.empty()) << FirstError();
}

TEST_F(UiDemoTest, ThePopUpButtonOpensTheInfoPopUpWhichClosesWithItsOutroAndSound) {
    Load();
    Step(60);
    TapButton("PopUp");
    auto* popup = m_world->FindObjectOfType<TNCore::UI::PopUpInfo>();
    ASSERT_NE(popup, nullptr);
    // The reference is taken while the pop-up is alive and turns false once it is destroyed. After
    // the outro it is tested in place of the raw pointer, which would then dangle.
    Engine::Ref<TNCore::UI::PopUpInfo> ref(popup);
    EXPECT_EQ(TNCore::UI::PopUpBase::NumPopupsActive(), 1);
    EXPECT_TRUE(
        popup->GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo().IsName("Intro"));
    EXPECT_EQ(popup->m_bodyText->text(),
              "Something went wrong. Please check your internet connection and try again.")
        << "the body is the localised default";
    // The intro is still playing at this point, so half a second passes before the tap.
    Step(30);

    // The pop-up covers the panel: its button takes the tap, the one under it does not.
    Engine::GameObject* ok =
        popup->gameObject()->transform()->Find("Panel/CloseButton")->gameObject();
    TapObject(ok);
    EXPECT_TRUE(PanelIn("Idle")) << "the panel's own button under the pop-up stayed untouched";
    EXPECT_TRUE(popup->IsClosing());
    const std::vector<TNAudio::AudioChannel*> channels =
        Engine::FindObjectsOfType<TNAudio::AudioChannel>();
    // Index 2 is read next, so a shorter list has to stop the test here. The index also relies on
    // the order in which the channels are returned.
    ASSERT_GT(channels.size(), 2u);
    EXPECT_TRUE(channels[2]->GetAudioSource()->isPlaying())
        << "the negative button sound plays on the sound-effects channel";
    Step(30);
    EXPECT_FALSE(ref) << "the outro has ended and the pop-up is gone";
    EXPECT_EQ(TNCore::UI::PopUpBase::NumPopupsActive(), 0);
    EXPECT_TRUE(m_errors.empty()) << FirstError();
}

TEST_F(UiDemoTest, WatchingToTheEndEarnsTheRewardAndSkippingDoesNot) {
    const glm::vec2 closeButton{606.f, 1211.f};
    DesktopAdMediation::Options options;
    options.rewardedVideoSeconds = 2.f;
    // A constant answer keeps the real network of the machine out of the result.
    options.isOnline = [] { return true; };
    m_ads = std::make_shared<DesktopAdMediation>(options);
    Services::Install<IAdMediation>(m_ads);
    m_panels = std::make_unique<DesktopAdPanels>(m_ads);
    Load();
    ASSERT_NE(m_result, nullptr);
    EXPECT_TRUE(m_errors.empty()) << FirstError();
    TapObject(m_rewarded);
    Step();
    // The result text is added to the failure message, since the scene writes there why no video
    // was shown.
    ASSERT_NE(m_panels->PanelObject(), nullptr) << m_result->text();
    EXPECT_EQ(m_ads->CurrentPanel()->placement, "UIDemo");
    TapObject(m_rewarded);  // covered by the panel: no second video
    Step(150);              // 2.5 s: the countdown is over
    Tap(closeButton);
    Step();
    EXPECT_EQ(m_panels->PanelObject(), nullptr);
    EXPECT_EQ(m_result->text(), "Finished: earned 1 Reward");

    Step(2);  // the next video loads
    TapObject(m_rewarded);
    Step();
    ASSERT_NE(m_panels->PanelObject(), nullptr);
    // Half a second into a video of two seconds, so closing now counts as a skip.
    Step(30);
    Tap(closeButton);
    Step();
    EXPECT_EQ(m_result->text(), "Skipped: no reward");
    // Warnings do not fail a test by themselves; here those that mention ad mediation must be
    // absent after both videos.
    for (const auto& w : m_warnings) EXPECT_EQ(w.find("ad mediation"), std::string::npos) << w;
}

TEST_F(UiDemoTest, RewardedVideoFailuresAreShownWithTheirCode) {
    DesktopAdMediation::Options options;
    options.rewardedVideoSeconds = 2.f;
    options.isOnline = [] { return false; };
    m_ads = std::make_shared<DesktopAdMediation>(options);
    Services::Install<IAdMediation>(m_ads);
    m_panels = std::make_unique<DesktopAdPanels>(m_ads);
    Load();
    ASSERT_NE(m_result, nullptr);
    TapObject(m_rewarded);
    Step();
    // The press is answered at once with a waiting text; the failure replaces it later.
    EXPECT_EQ(m_result->text(), "Loading a video...");
    Step(200);  // no video loads offline; after the wait the SDK says why
    EXPECT_EQ(m_panels->PanelObject(), nullptr);
    EXPECT_EQ(m_result->text(), "FailedNoInternet (520): No internet connection");

    // Installing null takes the service out of the locator. The mediation object itself lives on
    // through m_ads, so the panels built on it stay valid until TearDown.
    Services::Install<IAdMediation>(nullptr);
    TapObject(m_rewarded);
    Step();
    EXPECT_EQ(m_result->text(), "Failed: no ad-mediation service is installed");
}

}  // namespace
