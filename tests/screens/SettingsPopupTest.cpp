// The settings pop-up over the real audio and haptics services and save store: its switches
// show, change and save the player's flags, and its links go through the link opener.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Audio/AudioManager.h"
#include "core/Haptics/HapticsBase.h"
#include "core/Haptics/HapticsManager.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Tarnel.h"
#include "core/UI/PopUpBase.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "platform/ILinkOpener.h"
#include "platform/IReachability.h"
#include "platform/Services.h"
#include "screens/Glue/ProjectAudioInterface.h"
#include "screens/ProjectSaveDataInterface.h"
#include "screens/Settings/PopUpSettings.h"
#include "settings/GDPR.h"
#include "settings/GameSettings.h"
#include "support/ServiceDoubles.h"
#include "support/TempFolder.h"
#include "support/TestContext.h"
#include "support/platform/FakeLinkOpener.h"
#include "support/platform/FakeReachability.h"

namespace {

using TNCore::Revovavo;
using TNUserInterface::PopUpSettings;

// A haptics back end with its support answer fixed at construction, so a test can choose whether
// the pop-up sees a device that vibrates. Triggering does nothing, since these tests look at the
// flag and the switch and not at the vibration.
class FixedHaptics : public TNHaptics::Haptics::HapticsBase {
public:
    explicit FixedHaptics(bool supported) : m_supported(supported) {}
    bool IsSupported() override { return m_supported; }
    void Trigger(int) override {}

private:
    bool m_supported;
};

/// Records each event with its "status" value.
class StatusAnalytics : public TestSupport::AnalyticsHandlerDouble {
public:
    using AnalyticsHandlerDouble::AnalyticsHandlerDouble;
    void SendEvent(const std::string& name) override { events.push_back(name); }
    // Flattens the event into one string, such as "sound_toggled:status=on", so that a single
    // vector comparison checks names, values and order together. A value that is not a string
    // gives a null pointer from GetString() and is recorded as "?" instead of being dereferenced.
    void SendEvent(const std::string& name, const std::string& parameter,
                   const TNCore::Utils::JsonValue& value) override {
        const std::string* text = value.GetString();
        events.push_back(name + ":" + parameter + "=" + (text ? *text : "?"));
    }
    std::vector<std::string> events;
};

// Builds the services the pop-up reaches through the Revovavo locator. The audio manager, haptics
// manager and save store are real, so a switch press can be followed down to the saved flag, while
// analytics, texts, server, link opener and reachability are doubles whose records or values the
// tests use. A test picks its haptics support with StartHaptics() and then gets the pop-up from
// Open().
class SettingsPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world comes first because the game objects created further down and the ticks in the
        // tests need one to live in.
        m_world = std::make_unique<Engine::World>();
        m_preferences = std::make_unique<Engine::Preferences>(m_data / "prefs.sqlite");
        m_store =
            std::make_unique<TNCore::SaveData::SaveDataManager>("1.0.0.1", m_preferences.get());
        m_store->Initialise(&m_saveInterface);
        m_coreUI.canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        auto& locator = Revovavo::Instance();
        locator.InitialiseCoreRevovavo(m_store.get(), nullptr, nullptr, nullptr, &m_coreUI,
                                       nullptr);
        m_settings.settings = std::make_shared<TNGameSettings::GameSettings>();
        locator.InitialiseGameSettingsRevovavo(&m_settings);
        locator.InitialiseAnalyticsRevovavo(&m_analytics, nullptr);
        // The texts hold the characters that matter in a mail link: a "+" in the recipient, and
        // blanks and an "&" in the subject. The {0} places are filled with the game name and the
        // player id.
        m_texts.texts = {{"SettingsScreen.EmailRecipient", "help+vantro@example.com"},
                         {"SettingsScreen.EmailSubject", "{0} feedback & more"},
                         {"Generic.GameName", "Vantro 3D"},
                         {"SettingsScreen.EmailBody", "Player id: {0}"}};
        locator.InitialiseLocalisationRevovavo(&m_texts);
        // The blank in the id shows whether inserted values are escaped too: it has to arrive as
        // "p%2042".
        m_server.authPlayerId = "p 42";
        locator.InitialiseServerRevovavo(&m_server, nullptr);

        auto* audioInterface =
            Engine::GameObject::Create("AudioInterface")->AddComponent<ProjectAudioInterface>();
        // The mixer and sound list paths are set before Initialise() receives the interface that
        // carries them.
        audioInterface->m_audioMixer.path = "Audio/GameMixer.mixer.json";
        audioInterface->m_audioSoundList = "Audio/GameSoundList";
        audioInterface->m_altSoundList = "Audio/GameSoundListAlt";
        m_audio.Initialise(audioInterface);
        locator.InitialiseAudioRevovavo(&m_audio);

        // The fixture keeps its own shared pointers to both fakes, so a test can read the opened
        // links or cut the network after they have been installed.
        m_opener = std::make_shared<PlatformFakes::FakeLinkOpener>();
        m_reachability = std::make_shared<PlatformFakes::FakeReachability>();
        Platform::Services::Install<Platform::ILinkOpener>(m_opener);
        Platform::Services::Install<Platform::IReachability>(m_reachability);
    }
    void TearDown() override { TestSupport::ShutDown(m_world); }
    // Kept out of SetUp() because support differs between tests. Each test here calls it before
    // Open(), so the pop-up finds the haptics manager already registered.
    void StartHaptics(bool supported) {
        m_haptics = Engine::GameObject::Create("Haptics")
                        ->AddComponent<TNHaptics::Haptics::HapticsManager>();
        m_haptics->Initialise(std::make_unique<FixedHaptics>(supported));
        Revovavo::Instance().InitialiseHapticsRevovavo(m_haptics);
    }
    // Opens the pop-up the way a player does, through the button's press handler, which also
    // accounts for the leading "settings_pressed" event. The search runs before the tick, so the
    // pop-up must exist as soon as the press returns. None or more than one gives null, which the
    // tests assert against.
    PopUpSettings* Open() {
        Engine::GameObject::Create("SettingsButton")
            ->AddComponent<TNUserInterface::SettingsButton>()
            ->OnPress();
        auto shown = m_world->FindObjectsOfType<PopUpSettings>();
        m_world->Tick(1.f / 60.f);
        return shown.size() == 1 ? shown.front() : nullptr;
    }

    TestSupport::TempFolder m_data;
    // Declared ahead of the doubles that take its address, so it is built before them and
    // destroyed after them.
    TestSupport::CallJournal m_calls;
    std::unique_ptr<Engine::World> m_world;
    ProjectSaveDataInterface m_saveInterface;
    // The store holds a raw pointer to these preferences. Members are destroyed in reverse order,
    // so the store goes first, then the preferences, and the folder with their file last.
    std::unique_ptr<Engine::Preferences> m_preferences;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    TestSupport::CoreUIDouble m_coreUI{&m_calls};
    TestSupport::GameSettingsManagerDouble m_settings{&m_calls};
    StatusAnalytics m_analytics{&m_calls};
    TestSupport::TextManagerDouble m_texts{&m_calls};
    TestSupport::ServerDouble m_server{&m_calls};
    TNAudio::AudioManager m_audio;
    // Not owned here: it is a component of its game object, and null until StartHaptics() runs.
    TNHaptics::Haptics::HapticsManager* m_haptics = nullptr;
    std::shared_ptr<PlatformFakes::FakeLinkOpener> m_opener;
    std::shared_ptr<PlatformFakes::FakeReachability> m_reachability;
};

TEST_F(SettingsPopupTest, TheSwitchesShowChangeAndSaveTheSoundAndHapticsFlags) {
    StartHaptics(true);
    // Sound is off before the pop-up opens, so the switch must read the current flag. Haptics
    // keeps its default, which is expected to show as on.
    m_audio.SetSFXEnabled(false);
    PopUpSettings* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_soundToggle->GetCurrentAnim(), PopUpSettings::ANIM_OFF);
    EXPECT_TRUE(popup->m_hapticToggleGroup->activeSelf());
    EXPECT_EQ(popup->m_hapticToggle->GetCurrentAnim(), PopUpSettings::ANIM_ON);
    EXPECT_EQ(m_analytics.events, (std::vector<std::string>{"settings_pressed"}));

    popup->OnSoundTogglePressed();
    m_world->Tick(1.f / 60.f);
    EXPECT_TRUE(m_audio.GetSFXEnabled());
    // The fallback is the opposite of the expected value, so a flag that was not saved fails the
    // check. The haptics checks below do the same.
    EXPECT_TRUE(Tarnel::GetBool(TNAudio::AudioManager::SFX_ENABLED_KEY, false));
    EXPECT_EQ(popup->m_soundToggle->GetCurrentAnim(), PopUpSettings::ANIM_SLIDEON);
    // Off and on again: the flag ends where it was, but both presses must appear in the event
    // list.
    popup->OnSoundTogglePressed();
    popup->OnSoundTogglePressed();
    EXPECT_TRUE(m_audio.GetSFXEnabled());

    popup->OnHapticTogglePressed();
    m_world->Tick(1.f / 60.f);
    EXPECT_FALSE(m_haptics->GetEnabled());
    EXPECT_FALSE(Tarnel::GetBool(TNHaptics::Haptics::HapticsManager::ENABLED_KEY, true));
    EXPECT_EQ(popup->m_hapticToggle->GetCurrentAnim(), PopUpSettings::ANIM_SLIDEOFF);
    popup->OnHapticTogglePressed();
    EXPECT_TRUE(Tarnel::GetBool(TNHaptics::Haptics::HapticsManager::ENABLED_KEY, false));

    EXPECT_EQ(m_analytics.events,
              (std::vector<std::string>{"settings_pressed", "sound_toggled:status=on",
                                        "sound_toggled:status=off", "sound_toggled:status=on",
                                        "haptic_toggled:status=off", "haptic_toggled:status=on"}));
}

TEST_F(SettingsPopupTest, WithoutHapticsTheRowIsHiddenAndTheSwitchNotAnimated) {
    StartHaptics(false);
    PopUpSettings* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->m_hapticToggleGroup->activeSelf());
    EXPECT_EQ(popup->m_hapticToggle->GetCurrentAnim(), "");
    EXPECT_EQ(popup->m_soundToggle->GetCurrentAnim(), PopUpSettings::ANIM_ON);
}

TEST_F(SettingsPopupTest, TheFeedbackMailEscapesBlanksAsPercentTwentyAndNeedsTheNetwork) {
    StartHaptics(true);
    PopUpSettings* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnEmailPressed();
    ASSERT_EQ(m_opener->opened.size(), 1u);
    EXPECT_EQ(m_opener->opened[0],
              "mailto:help+vantro@example.com?subject=Vantro%203D%20feedback%20%26%20more"
              "&body=Player%20id%3a%20p%2042");
    // The recipient is used as written; the escaped parts hold no "+".
    EXPECT_EQ(m_opener->opened[0].find('+', 12), std::string::npos);

    m_reachability->reachability = Platform::Reachability::NotReachable;
    // Emptied so that the comparison below sees just what the offline press causes. The opened
    // list is kept, and its size must stay at 1.
    m_calls.clear();
    popup->OnEmailPressed();
    EXPECT_EQ(m_opener->opened.size(), 1u);
    EXPECT_EQ(m_calls, (TestSupport::CallJournal{"CoreUI.ShowInfoPopUp()"}));
}

TEST_F(SettingsPopupTest, ThePrivacyLinkGoesThroughTheOpenersSchemeCheck) {
    StartHaptics(true);
    PopUpSettings* popup = Open();
    ASSERT_NE(popup, nullptr);
    struct Row {
        std::optional<std::string> link;
        bool opens;
    };
    const std::vector<Row> rows = {{"https://example.com/privacy", true},
                                   {"file:///etc/passwd", false},
                                   {"javascript:alert(1)", false},
                                   {std::string(), false},
                                   {std::nullopt, false}};
    for (const Row& row : rows) {
        // The same pop-up serves all rows, so it has to read the link at each press and not once
        // on opening.
        m_settings.settings->gdpr->privacyPolicyLink = row.link;
        m_opener->opened.clear();
        m_opener->ClearCalls();
        popup->OnPrivacyPolicyPressed();
        EXPECT_EQ(m_opener->opened.size(), row.opens ? 1u : 0u) << row.link.value_or("none");
        // One call even for refused or absent links: the pop-up passes the request on, and the
        // opener decides whether it counts as opened.
        EXPECT_EQ(m_opener->Calls().size(), 1u) << row.link.value_or("none");
    }
}

TEST_F(SettingsPopupTest, ClosingDestroysThePopUp) {
    StartHaptics(true);
    PopUpSettings* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TNCore::UI::PopUpBase::NumPopupsActive(), 1);
    popup->OnClosePressed();
    // 120 ticks of 1/60 s give the closing two seconds of game time. The popup pointer must not be
    // used after this, as the object is expected to be gone.
    for (int i = 0; i < 120; ++i) m_world->Tick(1.f / 60.f);
    EXPECT_EQ(TNCore::UI::PopUpBase::NumPopupsActive(), 0);
    EXPECT_TRUE(m_world->FindObjectsOfType<PopUpSettings>().empty());
}

}  // namespace
