// The connection gate: what counts as offline (plug-in answer and reachability), and the
// decision table of CheckCanPlay (offline, template, settings, boots/sessions/plays thresholds),
// with the no-connection pop-up and its analytics event when play is held.

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Interface/CoreUIInterface.h"
#include "core/Network/NetworkSettingsManager.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Stats/UseStatsManager.h"
#include "core/Tarnel.h"
#include "core/UI/CoreUI.h"
#include "core/UI/PopUpBase.h"
#include "core/UI/PopUpForceConnection.h"
#include "engine/io/Assets.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "platform/Services.h"
#include "settings/GameSettings.h"
#include "support/ServiceDoubles.h"
#include "support/TempFolder.h"
#include "support/platform/FakeNetworkSettings.h"
#include "support/platform/FakeReachability.h"

namespace CoreTest {
namespace {

using Platform::Reachability;
using TNCore::Network::AndroidNetworkSettings;
using TNCore::Network::NetworkSettings;
using TNCore::Network::NetworkSettingsManager;
using TNCore::UI::PopUpBase;
using TNCore::UI::PopUpForceConnection;

// Runs the real gate, statistics and save store against fake platform answers. A test sets the
// connection, calls Build to create and register the services, then asks whether play may start.
// Tests with several cases call NextCase before each Build.
class NetworkGateTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The fixture keeps its own shared pointers to the fakes it installs, so a test can change
        // the plug-in's or the reachability answer at any time, even after the gate has been
        // built.
        m_plugin = std::make_shared<PlatformFakes::FakeNetworkSettings>();
        m_reachability = std::make_shared<PlatformFakes::FakeReachability>();
        Platform::Services::Install<Platform::INetworkSettings>(m_plugin);
        Platform::Services::Install<Platform::IReachability>(m_reachability);
    }
    void TearDown() override {
        // Must come before the base class tears down, so that the locator and the managers let go
        // while the fixture's surroundings still exist.
        ForgetServices();
        CoreFixture::TearDown();
    }
    void ForgetServices() {
        // The locator holds raw pointers to the managers, so it is cleared before they are
        // destroyed. They then go in reverse order of dependence: statistics were initialised with
        // the store, and the store was built on the preferences.
        TNCore::Revovavo::Instance().Reset();
        m_gate.reset();
        m_stats.reset();
        m_store.reset();
        m_prefs.reset();
    }
    /// Starts a case of a table afresh: no services, no objects, a new preferences file.
    void NextCase() {
        ForgetServices();
        // Destroys the old world before the new one is constructed. Assigning the new world
        // directly would build it while the old one was still alive.
        m_world.reset();
        m_world = std::make_unique<Engine::World>();
        // An event left in the journal by the previous case would otherwise make
        // NoInternetEventSent answer true for this one.
        m_calls.clear();
        // The number becomes part of the preferences file name in Build, so boots, sessions and
        // plays saved by one case are not counted in the next.
        ++m_case;
    }

    // Changes reachability only; the plug-in's airplane answer stays as it was. It may be called
    // before or after Build, since the fake is shared.
    void SetOffline(bool offline) {
        m_reachability->reachability =
            offline ? Reachability::NotReachable : Reachability::ViaLocalAreaNetwork;
    }

    /// The services the gate reads: core UI with a canvas and the no-connection template (unless
    /// told otherwise), statistics after `boots` boots, `sessions` extra sessions and `plays`
    /// plays (a boot counts no session: resumes do), the settings document, and analytics recording
    /// into the journal.
    void Build(bool withTemplate, std::shared_ptr<TNGameSettings::GameSettings> settings, int boots,
               int sessions, int plays) {
        // Needs at least one boot whenever sessions or plays are requested, because the boots loop
        // creates m_stats and the later loops dereference it. A null settings pointer stands for a
        // game without a settings document.
        Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
        auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
        auto* ui = Engine::GameObject::Create("CoreUIInterface")
                       ->AddComponent<TNCore::Interface::CoreUIInterface>();
        ui->m_canvas = canvas;
        if (withTemplate)
            ui->m_forceConnectionPopUp =
                Engine::Resources::LoadTemplate("Popups/PopUpForceConnection");
        m_coreUI.Initialise(ui);

        m_prefs = std::make_unique<Engine::Preferences>(
            m_dir / ("prefs" + std::to_string(m_case) + ".sqlite"));
        m_store = std::make_unique<TNCore::SaveData::SaveDataManager>("1.0", m_prefs.get());
        m_store->Initialise(nullptr);
        // Each boot is a fresh statistics manager initialised on the same store, so the count
        // grows through the saved data and not through the object. With boots = 2 the first
        // manager is replaced and the second one finds the earlier boot recorded.
        for (int i = 0; i < boots; ++i) {
            m_stats = std::make_unique<TNCore::Stats::UseStatsManager>("1.0");
            m_stats->Initialise(m_store.get());
        }
        // A pause followed by a resume makes one session, so sessions = 3 runs three such pairs.
        for (int i = 0; i < sessions; ++i) {
            m_stats->DoOnApplicationPause(true);
            m_stats->DoOnApplicationPause(false);
        }
        for (int i = 0; i < plays; ++i) m_stats->RecordANewPlay();

        m_gate = std::make_unique<NetworkSettingsManager>();
        m_gate->Initialise(ui);
        m_settingsManager.settings = std::move(settings);
        auto& locator = TNCore::Revovavo::Instance();
        // Registered last, once every manager is initialised. The locator receives plain pointers,
        // and ownership stays with the fixture.
        locator.InitialiseCoreRevovavo(m_store.get(), m_stats.get(), nullptr, nullptr, &m_coreUI,
                                       m_gate.get());
        locator.InitialiseGameSettingsRevovavo(&m_settingsManager);
        locator.InitialiseAnalyticsRevovavo(&m_analytics, nullptr);
    }

    // Builds a document holding just the force-connection part. The three numbers are minimum
    // counts, and 0 means that the count does not stand in the way.
    static std::shared_ptr<TNGameSettings::GameSettings> Settings(bool enabled, int boots,
                                                                  int sessions, int games) {
        auto settings = std::make_shared<TNGameSettings::GameSettings>();
        auto force = std::make_shared<TNGameSettings::ForceConnectionSettings>();
        force->enabled = enabled;
        force->showAfterXBoots = boots;
        force->showAfterXSessions = sessions;
        force->showAfterXGames = games;
        settings->forceConnectionSettings = force;
        return settings;
    }

    // Compares whole journal entries, so the event must have this exact name. It covers everything
    // recorded since the journal was last cleared.
    bool NoInternetEventSent() const {
        for (const std::string& call : m_calls)
            if (call == "AnalyticsHandler.SendEvent(no_internet_connection)") return true;
        return false;
    }

    // Declared before the preferences and therefore destroyed after them, so the folder outlives
    // the database file opened inside it.
    TestSupport::TempFolder m_dir;
    int m_case = 0;
    std::shared_ptr<PlatformFakes::FakeNetworkSettings> m_plugin;
    std::shared_ptr<PlatformFakes::FakeReachability> m_reachability;
    std::unique_ptr<Engine::Preferences> m_prefs;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    std::unique_ptr<TNCore::Stats::UseStatsManager> m_stats;
    std::unique_ptr<NetworkSettingsManager> m_gate;
    TNCore::UI::CoreUI m_coreUI;
    // Starts without a document; Build puts in the one for the case.
    TestSupport::GameSettingsManagerDouble m_settingsManager{nullptr};
    TestSupport::AnalyticsHandlerDouble m_analytics{&m_calls};
};

// Compares two answers for the same state: the Android settings combine the plug-in with
// reachability, while the base settings use reachability alone. They differ in one row, airplane
// mode with Wi-Fi on, where the device counts as offline and the base does not.
TEST_F(NetworkGateTest, OfflineMeansAirplaneModeOrNoReachability) {
    struct Case {
        bool pluginAirplane;
        Reachability reachability;
        bool deviceOffline;  // the plug-in's answer counts
        bool baseOffline;    // reachability alone
    };
    const std::vector<Case> cases = {
        {false, Reachability::ViaLocalAreaNetwork, false, false},
        {false, Reachability::ViaCarrierDataNetwork, false, false},
        {true, Reachability::ViaLocalAreaNetwork, true, false},  // Wi-Fi on in airplane mode
        {false, Reachability::NotReachable, true, true},
        {true, Reachability::NotReachable, true, true},
    };
    for (const Case& c : cases) {
        m_plugin->airplaneMode = c.pluginAirplane;
        m_reachability->reachability = c.reachability;
        EXPECT_EQ(AndroidNetworkSettings().IsAirplaneMode(), c.deviceOffline)
            << "plug-in " << c.pluginAirplane << ", reachability "
            << static_cast<int>(c.reachability);
        EXPECT_EQ(NetworkSettings().IsAirplaneMode(), c.baseOffline);
    }
    // With the plug-in also answering false, the absent bridge is the one thing that could report
    // offline, and it must not.
    Platform::Services::Install<Platform::IReachability>(nullptr);
    m_plugin->airplaneMode = false;
    EXPECT_FALSE(AndroidNetworkSettings().IsAirplaneMode()) << "no reachability bridge: connected";
}

// Play is held only when the device is offline, the template and settings exist, forcing is
// enabled and all three counts reach their minimums. Reaching a minimum is enough: with 10 games
// needed, 9 plays let the player through and 10 hold. Two extra sessions after one boot fall short
// of 3, which shows that the boot itself adds no session.
TEST_F(NetworkGateTest, CheckCanPlayFollowsItsDecisionTable) {
    struct Case {
        const char* what;
        bool offline;
        bool withTemplate;
        bool withSettings;
        bool enabled;
        int needBoots, needSessions, needGames;
        int boots, sessions, plays;
        bool canPlay;
    };
    const std::vector<Case> cases = {
        {"online", false, true, true, true, 0, 0, 0, 1, 0, 0, true},
        {"no template", true, false, true, true, 0, 0, 0, 1, 0, 0, true},
        {"no settings document", true, true, false, true, 0, 0, 0, 1, 0, 0, true},
        {"disabled", true, true, true, false, 0, 0, 0, 5, 5, 5, true},
        {"first boot of two", true, true, true, true, 2, 0, 0, 1, 0, 0, true},
        {"second boot of two", true, true, true, true, 2, 0, 0, 2, 0, 0, false},
        {"too few sessions", true, true, true, true, 0, 3, 0, 1, 2, 0, true},
        {"enough sessions", true, true, true, true, 0, 3, 0, 1, 3, 0, false},
        {"too few plays", true, true, true, true, 0, 0, 10, 1, 0, 9, true},
        {"enough plays", true, true, true, true, 0, 0, 10, 1, 0, 10, false},
        {"every threshold met", true, true, true, true, 3, 3, 10, 3, 3, 12, false},
    };
    for (const Case& c : cases) {
        // Comes first in the loop, since it destroys the previous case's services and world, which
        // Build then creates again.
        NextCase();
        SetOffline(c.offline);
        Build(c.withTemplate,
              c.withSettings ? Settings(c.enabled, c.needBoots, c.needSessions, c.needGames)
                             : nullptr,
              c.boots, c.sessions, c.plays);
        int closed = 0;
        EXPECT_EQ(Tarnel::CheckCanPlay([&closed] { ++closed; }), c.canPlay) << c.what;
        // Searches the world made for this case, so a pop-up from an earlier row cannot be found.
        const bool shown = m_world->FindObjectOfType<PopUpForceConnection>() != nullptr;
        EXPECT_EQ(shown, !c.canPlay) << c.what << ": the pop-up opens exactly when play is held";
        EXPECT_EQ(NoInternetEventSent(), !c.canPlay) << c.what;
        EXPECT_EQ(PopUpBase::NumPopupsActive(), c.canPlay ? 0 : 1) << c.what;
    }
}

// All minimums are 0 and one boot is recorded, so being offline is the only thing that holds play.
// The test then follows the pop-up from opening to closing by itself.
TEST_F(NetworkGateTest, TheHeldPlayerIsLetGoWhenTheConnectionReturns) {
    SetOffline(true);
    Build(true, Settings(true, 0, 0, 0), 1, 0, 0);
    int closed = 0;
    ASSERT_FALSE(m_gate->CheckCanPlay([&closed] { ++closed; }));
    // Time passes while still offline, to show that the pop-up waits for the connection and not
    // for a delay.
    Step(180);
    EXPECT_EQ(closed, 0) << "offline: the pop-up stays";
    SetOffline(false);
    Step(120);
    // Exactly one call: the callback must run when the pop-up closes and must not be repeated
    // during the remaining steps.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    // Online again, the gate lets play start at once, and a null callback is accepted.
    EXPECT_TRUE(m_gate->CheckCanPlay(nullptr));
}

TEST_F(NetworkGateTest, APopUpThatCannotBeShownDoesNotHoldPlay) {
    SetOffline(true);
    Build(true, Settings(true, 0, 0, 0), 1, 0, 0);
    // Removed after Build, so every condition for holding play is met and the template is loaded,
    // but the pop-up has nowhere to be placed. Holding play here would leave the player waiting
    // for a close that cannot happen.
    m_world->FindObjectOfType<TNCore::Interface::CoreUIInterface>()->m_canvas = nullptr;
    EXPECT_TRUE(m_gate->CheckCanPlay(nullptr)) << "no canvas: nothing to wait for";
    // The failed attempt must not raise the active count either.
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

}  // namespace
}  // namespace CoreTest
