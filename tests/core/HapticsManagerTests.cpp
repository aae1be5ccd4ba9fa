// The haptics manager over the recording platform fakes and a real save store: support and
// switch gating, bursts in game and real time, and the selection pulse of UI presses.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Haptics/HapticsAndroid.h"
#include "core/Haptics/HapticsManager.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/HapticsAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TempFolder.h"
#include "support/UiButtons.h"
#include "support/platform/FakePlatform.h"

namespace CoreTest {
namespace {

using TNCore::Revovavo;
using TNHaptics::Haptics::HapticsManager;
using HapticType = HapticsManager::HapticType;

// Unsigned long long keeps the products with megabyte counts in 64 bits: 8192 * MB would not fit
// in 32.
constexpr unsigned long long MB = 1024ull * 1024ull;

// Member order matters here: the store holds a raw pointer to the preferences, and since members
// are destroyed in reverse order it goes before them, and both go before the folder with their
// database.
class HapticsTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        m_preferences = std::make_unique<Engine::Preferences>(m_data / "prefs.sqlite");
        m_store =
            std::make_unique<TNCore::SaveData::SaveDataManager>("1.0.0.1", m_preferences.get());
        // The store is initialised before it is registered, so code that reaches it through
        // Revovavo finds it ready.
        m_store->Initialise(nullptr);
        Revovavo::Instance().InitialiseCoreRevovavo(m_store.get(), nullptr, nullptr, nullptr,
                                                    nullptr, nullptr);
    }

    /// The manager on its own persistent object, registered like start-up does.
    HapticsManager* Start(unsigned long long systemMegabytes = 4096) {
        // The memory size has to be in place before the manager initialises, because support
        // depends on it: Start(1023) yields an unsupported manager.
        m_platform.memoryInfo->sizes.systemTotalBytes = systemMegabytes * MB;
        auto* manager = Engine::GameObject::Create("Haptics")->AddComponent<HapticsManager>();
        manager->Initialise();
        Revovavo::Instance().InitialiseHapticsRevovavo(manager);
        // Drops whatever start-up recorded, so the tests can compare exact call counts.
        m_platform.haptics->ClearCalls();
        return manager;
    }
    // Counts since the last ClearCalls. All haptic types arrive as this one platform call, so the
    // number says how many pulses ran, not which types.
    int Pulses() const { return m_platform.haptics->CountCalls("Perform(VirtualKey)"); }

    PlatformFakes::FakePlatform m_platform;
    TestSupport::TempFolder m_data;
    std::unique_ptr<Engine::Preferences> m_preferences;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
};

TEST_F(HapticsTest, SupportNeedsAtLeast1024MegabytesOfSystemMemory) {
    struct Row {
        unsigned long long megabytes;
        bool supported;
    };
    // 1024 and 1023 pin the inclusive limit, and 0 covers a device that reports no size. The layer
    // is built after the size is set, anew for each row.
    for (const Row& row : std::vector<Row>{{1024, true}, {1023, false}, {8192, true}, {0, false}}) {
        m_platform.memoryInfo->sizes.systemTotalBytes = row.megabytes * MB;
        TNHaptics::Haptics::HapticsAndroid layer;
        EXPECT_EQ(layer.IsSupported(), row.supported) << row.megabytes;
    }
}

TEST_F(HapticsTest, EveryTypeReachesThePlatformAsTheKeyPressFeedback) {
    HapticsManager* manager = Start();
    for (int type = 0; type <= 7; ++type) manager->Trigger(static_cast<HapticType>(type));
    EXPECT_EQ(Pulses(), 8);
    // The total equals the pulse count, so the eight triggers caused no other platform call.
    EXPECT_EQ(m_platform.haptics->Calls().size(), 8u);
}

TEST_F(HapticsTest, AnUnsupportedDeviceNeverPulses) {
    HapticsManager* manager = Start(1023);
    EXPECT_FALSE(manager->Supported());
    EXPECT_FALSE(Revovavo::Instance().Haptics()->GetSupported());
    manager->Trigger(HapticType::HEAVY);
    manager->TriggerBurst(3, 0.1f, HapticType::LIGHT, false);
    // Three gaps of at most 0.1 s are 18 frames at 60 a second, so 30 frames would have shown a
    // burst that had wrongly started.
    Step(30);
    EXPECT_EQ(Pulses(), 0);
}

TEST_F(HapticsTest, WithoutAPlatformBridgeNothingIsSupported) {
    // Has to come before Start, so that the manager initialises with no bridge installed. The
    // closing Trigger has no expectation of its own: it just has to return.
    Platform::Services::Install<Platform::IHaptics>(nullptr);
    HapticsManager* manager = Start();
    EXPECT_FALSE(manager->Supported());
    manager->Trigger(HapticType::LIGHT);
}

TEST_F(HapticsTest, TheSwitchDefaultsToOnAndOffSilencesPulsesAndBursts) {
    HapticsManager* manager = Start();
    EXPECT_TRUE(manager->GetEnabled());
    manager->SetEnabled(false);
    EXPECT_FALSE(Revovavo::Instance().Haptics()->GetEnabled());
    // The fallback passed is true, so a false answer can come only from a stored value.
    EXPECT_FALSE(Revovavo::Instance().Core()->GetBool("haptic_enabled", true));
    manager->Trigger(HapticType::MEDIUM);
    manager->TriggerBurst(4, 0.2f, HapticType::MEDIUM, false);
    Step(60);
    EXPECT_EQ(Pulses(), 0);

    // Switched back on through the locator instead of the manager, which shows that both work on
    // the same setting.
    Revovavo::Instance().Haptics()->SetEnabled(true);
    manager->Trigger(HapticType::MEDIUM);
    EXPECT_EQ(Pulses(), 1);
}

TEST_F(HapticsTest, ABurstGivesItsPulsesWithGapsBelowTheTimeBetween) {
    HapticsManager* manager = Start();
    manager->TriggerBurst(4, 0.2f, HapticType::MEDIUM, false);
    // Four gaps below 0.2 s each end within 0.8 s (48 frames) plus a frame per gap.
    Step(52);
    EXPECT_EQ(Pulses(), 4);
    // Another second without a fifth pulse shows that the burst has ended.
    Step(60);
    EXPECT_EQ(Pulses(), 4);
}

TEST_F(HapticsTest, AStoppedClockHoldsAGameTimeBurstButNotARealTimeOne) {
    HapticsManager* manager = Start();
    Engine::Time::SetTimeScale(0.f);
    manager->TriggerBurst(3, 0.2f, HapticType::LIGHT, false);
    // Two seconds of frames, far more than the 0.6 s the burst could need. The first pulse does
    // not wait for the clock, but with game time stopped the burst cannot finish, so one or two
    // pulses are accepted.
    Step(120);
    const int held = Pulses();
    EXPECT_GE(held, 1);
    EXPECT_LT(held, 3);

    m_platform.haptics->ClearCalls();
    // The time scale is still 0, so what remains of the held burst cannot add to these three
    // pulses.
    manager->TriggerBurst(3, 0.2f, HapticType::LIGHT, true);
    Step(60);
    EXPECT_EQ(Pulses(), 3);
}

TEST_F(HapticsTest, ACountOfZeroOrLessGivesNoPulse) {
    HapticsManager* manager = Start();
    manager->TriggerBurst(0, 0.2f, HapticType::LIGHT, false);
    manager->TriggerBurst(-2, 0.2f, HapticType::LIGHT, false);
    Step(10);
    EXPECT_EQ(Pulses(), 0);
}

class HapticsSelectionTest : public HapticsTest {
protected:
    void SetUp() override {
        HapticsTest::SetUp();
        Engine::Screen::SetSize(720, 1280);
        m_canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    Engine::GameObject* MakeButton(const std::string& name, glm::vec2 min) {
        return TestSupport::MakeButton(m_canvas->transform(), name, min);
    }
    // Down and up are fed in separate frames, so the event system sees a press and then a release.
    void Press(glm::vec2 at) {
        Engine::Input::FeedPointerDown(at);
        Step();
        Engine::Input::FeedPointerUp(at);
        Step();
    }
    Engine::Canvas* m_canvas = nullptr;
};

TEST_F(HapticsSelectionTest, PressingAButtonPulsesUnlessTaggedOrSwitchedOff) {
    Start();
    MakeButton("Play", {0, 0});
    Engine::GameObject* quiet = MakeButton("Quiet", {200, 0});
    quiet->SetTag("DontTriggerHaptic");
    Step();

    Press({50, 50});
    EXPECT_EQ(Pulses(), 1);
    // Pulses() accumulates, so an unchanged 1 means that this press added nothing.
    Press({250, 50});
    EXPECT_EQ(Pulses(), 1);
    Press({500, 500});  // nothing selectable there
    EXPECT_EQ(Pulses(), 1);

    Revovavo::Instance().Haptics()->SetEnabled(false);
    // Same spot as the press that pulsed before, so the switch alone makes the difference.
    Press({50, 50});
    EXPECT_EQ(Pulses(), 1);
}

}  // namespace
}  // namespace CoreTest
