// The start-up sequence against recording doubles: build and registration order, the second
// start-up object, the pause/resume/quit fan-outs and the storage-permission flow.

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Bootstrap.h"
#include "core/Device/AppDelegateLoudspeaker.h"
#include "core/Device/DeviceSettingsManager.h"
#include "core/Events/CoreEvents.h"
#include "core/Locator/AdsAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/MarketAccess.h"
#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/BucketDevice.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Stats/UseStatsManager.h"
#include "core/Tarnel.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "support/FakeClock.h"
#include "support/SourcePaths.h"
#include "support/TestContext.h"

namespace CoreTest {

/// Writes "<object>.Awake" when its scene root is activated, so tests see activation order.
class ActivationProbe : public Engine::Behaviour {
public:
    // Static because probes are also created by scene loading, where no test code can hand them a
    // journal. While it is null, a probe records nothing.
    static inline TestSupport::CallJournal* s_journal = nullptr;
    void Awake() override {
        if (s_journal) s_journal->push_back(name() + ".Awake");
    }
};

/// The game's server hooks, as a scene component.
class TestServerInterface : public Engine::Behaviour, public TNServer::IServer::IDelegate {};

// The registered name is how a scene file can refer to this component type.
ENGINE_REGISTER_COMPONENT(TestServerInterface, "CoreTest.TestServerInterface");

namespace {

using TNCore::Bootstrap;
using TNCore::Revovavo;
using TNCore::Events::CoreEvents;
using namespace TestSupport;

/// An ads double that also notes whether the save store reached the preferences when it hears
/// of a pause.
class AdsProbe : public AdsManagerDouble {
public:
    // Notes the state before passing the call on, so the "store" line stands in the journal just
    // ahead of the ads line and shows whether saving came first.
    void DoOnApplicationPause(bool paused) override {
        Note(std::string("store ") +
             (Engine::Preferences::Default().HasKey(TNCore::SaveData::BucketDevice::BUCKET_KEY)
                  ? "written"
                  : "unwritten"));
        AdsManagerDouble::DoOnApplicationPause(paused);
    }
};

// Replaces the service factories with doubles that write to one journal. Because start-up's own
// log lines go to the same list, a test can compare the complete order in one step.
class BootstrapTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // Start-up lines join the doubles' journal, so one list shows the whole order.
        Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& line) {
            m_log.emplace_back(level, line);
            for (const char* kept :
                 {"start-up: registered ", "start-up: activated ", "start-up: built "}) {
                // Cuts the 10 characters of "start-up: ", so "start-up: built Server" is recorded
                // as "built Server".
                if (line.rfind(kept, 0) == 0) m_calls.push_back(line.substr(10));
            }
        });
        ActivationProbe::s_journal = &m_calls;
        InstallDoubles();
    }
    void TearDown() override {
        // The static pointer leads into this fixture object and must not outlive it, or a later
        // probe would write to freed memory.
        ActivationProbe::s_journal = nullptr;
        CoreFixture::TearDown();
    }

    void InstallDoubles() {
        // Taken by reference: the factories are shared state that start-up reads, so these
        // assignments take effect at the next activation of a start-up object.
        auto& f = Bootstrap::Factories();
        CallJournal* j = &m_calls;
        f.coreUI = [j](TNCore::UI::ICoreUI::IDelegate*) {
            return std::make_unique<CoreUIDouble>(j);
        };
        f.networkSettingsManager = [j] {
            return std::make_unique<NetworkSettingsManagerDouble>(j);
        };
        f.clientABTestSystem = [j] { return std::make_unique<ClientABTestSystemDouble>(j); };
        // The fixture's fields are read when the server is built, not here. A test can therefore
        // set the stored player id or the forced mode after SetUp, as long as it does so before
        // building the scene.
        f.server = [this, j] {
            auto server = std::make_unique<ServerDouble>(j);
            server->authPlayerId = m_storedPlayerId;
            server->forceABTestMode = m_forceAB;
            return server;
        };
        f.playerHandler = [j] { return std::make_unique<PlayerHandlerDouble>(j); };
        f.textManager = [j] { return std::make_unique<TextManagerDouble>(j); };
        f.gameSettingsManager = [j] { return std::make_unique<GameSettingsManagerDouble>(j); };
        f.analyticsHandler = [j] { return std::make_unique<AnalyticsHandlerDouble>(j); };
        f.analyticsManager = [j] { return std::make_unique<AnalyticsManagerDouble>(j); };
        // The ads manager is a component, so its host object owns it. The factory returns a plain
        // pointer, and m_ads is a second, non-owning one for the tests.
        f.adsManager = [this, j](Engine::GameObject& host) -> TNAds::IAdsManager* {
            m_ads = host.AddComponent<AdsProbe>();
            m_ads->SetJournal(j);
            return m_ads;
        };
        f.gdprManager = [j] { return std::make_unique<GDPRManagerDouble>(j); };
        f.crossPromotionManager = [j] { return std::make_unique<CrossPromotionManagerDouble>(j); };
        f.crossPromotionDisplay = [j] { return std::make_unique<CrossPromotionDisplayDouble>(j); };
        f.marketManager = [j] {
            // The market reads the locator while it initialises: it must already be registered.
            struct MarketProbe : MarketManagerDouble {
                using MarketManagerDouble::MarketManagerDouble;
                void Initialise(IDelegate* d) override {
                    // Revovavo is asked at the moment of initialisation, which puts the answer
                    // into the journal between the registration and the base call.
                    Note(std::string("market registered: ") +
                         (Revovavo::Instance().Market() ? "yes" : "no"));
                    MarketManagerDouble::Initialise(d);
                }
            };
            return std::make_unique<MarketProbe>(j);
        };
        f.ratingsManager = [j] { return std::make_unique<RatingsManagerDouble>(j); };
        f.audioManager = [j] { return std::make_unique<AudioManagerDouble>(j); };
        // Like the ads, haptics live on a host object that owns them, so the factory hands back a
        // plain pointer.
        f.hapticsManager = [j](Engine::GameObject& host) -> TNHaptics::Haptics::IHapticsManager* {
            auto* haptics = host.AddComponent<HapticsManagerDouble>();
            haptics->SetJournal(j);
            return haptics;
        };
    }

    /// The first scene as start-up sees it: the start-up object with its interface objects
    /// and two inactive game roots. Activating the object runs the sequence.
    Bootstrap* BuildFirstScene(bool activate = true) {
        Engine::GameObject* boot = Engine::GameObject::Create("Bootstrap");
        // Must come before the component is added. On an active object Bootstrap would wake at
        // once, before its server interface and list of roots are set.
        boot->SetActive(false);
        auto* bootstrap = boot->AddComponent<Bootstrap>();
        // As a child of the inactive object, the interface stays asleep until start-up itself is
        // activated.
        Engine::GameObject* serverInterface =
            Engine::GameObject::Create("ServerInterface", boot->transform());
        serverInterface->AddComponent<TestServerInterface>();
        bootstrap->m_serverInterface = serverInterface;
        for (const char* name : {"RootA", "RootB"}) {
            Engine::GameObject* root = Engine::GameObject::Create(name);
            // The roots start inactive because waking them is the last part of the sequence; their
            // probes then record when that happens.
            root->SetActive(false);
            root->AddComponent<ActivationProbe>();
            bootstrap->m_sceneExecutionOrder.push_back(root);
        }
        // Runs the whole sequence inside this call, so the journal is complete when the function
        // returns.
        if (activate) boot->SetActive(true);
        return bootstrap;
    }

    TestSupport::DataFolder m_data;
    FakeClock m_clock;
    std::string m_storedPlayerId;
    bool m_forceAB = false;
    // Set by the ads factory and so null until start-up has run with the doubles. It dangles once
    // the host object is destroyed.
    AdsProbe* m_ads = nullptr;
};

TEST_F(BootstrapTest, BuildsRegistersAndLinksEveryServiceInTheFixedOrder) {
    BuildFirstScene();
    const CallJournal expected = {
        "built SaveDataManager",
        "built UseStatsManager",
        "built AppDelegateLoudspeaker",
        "built DeviceSettingsManager",
        "built LocalPushNotification",
        "built CoreUI",
        "built NetworkSettingsManager",
        "NetworkSettingsManager.Initialise",
        "registered Core",
        "built ClientABTestSystem",
        "ClientABTestSystem.Initialise",
        "built Server",
        "Server.Initialise(delegate)",
        "registered Server",
        "Server.TryInitialiseForceABSystem",
        "Server.IsForceABTestMode",
        "built PlayerHandler",
        "PlayerHandler.Initialise(server,device,ab)",
        "built TextManager",
        "TextManager.Initialise",
        "registered Localisation",
        "built GameSettingsManager",
        "GameSettingsManager.Initialise",
        "registered GameSettings",
        "built AnalyticsHandler",
        "built AnalyticsManager",
        "AnalyticsHandler.Initialize(none)",
        "AnalyticsManager.Initialize(none)",
        "registered Analytics",
        "built AdsManager",
        "AdsManager.Initialise",
        "registered Ads",
        "built GDPRManager",
        "GDPRManager.Initialise",
        "GDPRManager.SetAdsManager(ads)",
        "registered GDPR",
        "built CrossPromotionManager",
        "CrossPromotionManager.Initialise",
        "built CrossPromotionDisplay",
        "CrossPromotionDisplay.Initialise(manager)",
        "registered CrossPromotion",
        "AdsManager.SetCrossPromotionDisplay(display)",
        "built MarketManager",
        "registered Market",
        "market registered: yes",
        "MarketManager.Initialise",
        "built RatingsManager",
        "RatingsManager.Initialise",
        "registered Rating",
        "built AudioManager",
        "AudioManager.Initialise",
        "registered Audio",
        "built HapticsManager",
        "HapticsManager.Initialise",
        "registered Haptics",
        "AdsManager.SetGDPRManager(gdpr)",
        "PlayerHandler.SetGDPRManager(gdpr)",
        "AdsManager.LoadInterstitial",
        "MarketManager.SetAnalyticsHandler(handler)",
        "RootA.Awake",
        "activated RootA",
        "RootB.Awake",
        "activated RootB",
    };
    // Compares the full list, so an extra, missing or moved step fails. The order carries
    // dependencies: GDPR is linked to the ads and the player handler only after all of them exist,
    // and the game roots wake once every service is registered.
    EXPECT_EQ(m_calls, expected);

    m_calls.clear();
    // The boot promotion is left to the first frame after start-up, so it must be missing from the
    // list above and be the only entry here.
    Step();
    EXPECT_EQ(m_calls, CallJournal{"CrossPromotionDisplay.TryShowBootPromotionInterstitial"});
}

TEST_F(BootstrapTest, PersistentServiceObjectsSurviveSceneLoads) {
    BuildFirstScene();
    auto* persistent = m_world->PersistentScene();
    for (const char* name : {"Bootstrap", "AppDelegateLoudspeaker", "DeviceSettingsManager",
                             "AdsManager", "Haptics"}) {
        bool found = false;
        // Objects in the persistent scene are not removed by a scene load, so being among its
        // roots is what is checked; no scene is loaded in this test.
        for (Engine::GameObject* root : persistent->GetRootGameObjects())
            found = found || root->name() == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(BootstrapTest, TheBackKeyRaisesTheBackPressedEventOncePerPress) {
    BuildFirstScene();
    int heard = 0;
    TNCore::Events::CoreEvents::SystemBackPressed().Add(Engine::HandlerKey(&heard),
                                                        [&heard] { ++heard; });
    // A frame without a key press must not raise the event.
    Step();
    EXPECT_EQ(heard, 0);
    Engine::Input::FeedKey(Engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(heard, 1);
    // The key is fed only once, so further frames must not report it again.
    Step(3);
    EXPECT_EQ(heard, 1);
}

TEST_F(BootstrapTest, AnInstallWithStoredAuthenticationStartsAnalyticsWithItsPlayerId) {
    m_storedPlayerId = "player-42";
    BuildFirstScene();
    // The stored id goes to the analytics handler alone. The analytics manager still starts
    // without one, as the next check shows.
    EXPECT_NE(std::find(m_calls.begin(), m_calls.end(), "AnalyticsHandler.Initialize(player-42)"),
              m_calls.end());
    EXPECT_NE(std::find(m_calls.begin(), m_calls.end(), "AnalyticsManager.Initialize(none)"),
              m_calls.end());
}

TEST_F(BootstrapTest, ForcedABTestModeBuildsNoPlayerHandler) {
    m_forceAB = true;
    BuildFirstScene();
    // With no player handler built, the later step that links it to GDPR has to be skipped too,
    // and the journal must show neither.
    EXPECT_EQ(std::find(m_calls.begin(), m_calls.end(), "built PlayerHandler"), m_calls.end());
    EXPECT_EQ(std::find(m_calls.begin(), m_calls.end(), "PlayerHandler.SetGDPRManager(gdpr)"),
              m_calls.end());
}

TEST_F(BootstrapTest, ASecondStartUpObjectRemovesItselfAndBuildsNothing) {
    Bootstrap* first = BuildFirstScene();
    auto* core = Revovavo::Instance().Core();
    // Clears the first start-up's entries, so anything recorded from here on comes from the second
    // object.
    m_calls.clear();

    Engine::GameObject* again = Engine::GameObject::Create("Bootstrap");
    again->SetActive(false);
    again->AddComponent<Bootstrap>();
    again->SetActive(true);

    // The second object is gone by the time its activation returns, and it must leave the first
    // instance and the registered services untouched.
    EXPECT_TRUE(again->IsDestroyed());
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(Bootstrap::Instance(), first);
    EXPECT_EQ(Revovavo::Instance().Core(), core);
    // One start-up, one memory-warning listener.
    EXPECT_EQ(TNCore::Utils::AppDelegateLoudspeaker::ReceivedMemoryWarning().Count(), 1u);
    // Raises the warning for real, to show that the one remaining listener can still handle it.
    TNCore::Utils::AppDelegateLoudspeaker::ReceivedMemoryWarning().Invoke();
}

TEST_F(BootstrapTest, ASequenceWithoutLaterServicesBuildsTheCoreAndSkipsTheRest) {
    // Replaces the doubles from SetUp with empty factories. A service without a factory is skipped
    // along with its registration, while the core services are built without one and the roots
    // still wake.
    Bootstrap::Factories() = Bootstrap::ServiceFactories{};
    BuildFirstScene();
    EXPECT_EQ(m_calls, (CallJournal{"built SaveDataManager", "built UseStatsManager",
                                    "built AppDelegateLoudspeaker", "built DeviceSettingsManager",
                                    "built LocalPushNotification", "registered Core", "RootA.Awake",
                                    "activated RootA", "RootB.Awake", "activated RootB"}));
    EXPECT_NE(Revovavo::Instance().Core(), nullptr);
    EXPECT_EQ(Revovavo::Instance().Server(), nullptr);
    EXPECT_EQ(Revovavo::Instance().Ads(), nullptr);
    // Pause and quit skip every missing service.
    m_world->SendApplicationPause(true);
    // Resume and quit follow on the same half-built start-up, so all three paths meet the missing
    // services.
    m_world->SendApplicationPause(false);
    m_world->SendApplicationQuit();
}

// Starts from a finished start-up with an empty journal, so a test sees only what its pause,
// resume or quit causes. The four added handlers mark where the high and low priority events fall
// among the service calls.
class BootstrapFanOutTest : public BootstrapTest {
protected:
    void SetUp() override {
        BootstrapTest::SetUp();
        BuildFirstScene();
        // Uses up the first frame, whose boot promotion would otherwise appear in a test that
        // steps.
        Step();
        // The number in each key tells this fixture's four handlers apart.
        CoreEvents::highPriorityOnApplicationPause().Add(
            Engine::HandlerKey(this, 1),
            [this](bool p) { m_calls.push_back(std::string("high ") + (p ? "pause" : "resume")); });
        CoreEvents::lowPriorityOnApplicationPause().Add(
            Engine::HandlerKey(this, 2),
            [this](bool p) { m_calls.push_back(std::string("low ") + (p ? "pause" : "resume")); });
        CoreEvents::highPriorityOnApplicationQuit().Add(Engine::HandlerKey(this, 3),
                                                        [this] { m_calls.push_back("high quit"); });
        CoreEvents::lowPriorityOnApplicationQuit().Add(Engine::HandlerKey(this, 4),
                                                       [this] { m_calls.push_back("low quit"); });
        // A value to save, and a session long enough to be reported.
        Tarnel::SetString(TNCore::SaveData::BucketDevice::VENDOR_ID, "ABC");
        m_clock.Advance(5000);
        // Comes last, so that nothing from start-up or from the preparation above remains in the
        // journal.
        m_calls.clear();
    }
};

TEST_F(BootstrapFanOutTest, PauseReachesTheServicesInOrderWithTheStoreWrittenBeforeAds) {
    m_world->SendApplicationPause(true);
    // Analytics hears of the suspend before anything else and the session event goes out before
    // analytics pauses. The store is written before the ads are told, and the server is the last
    // service in line.
    EXPECT_EQ(m_calls,
              (CallJournal{
                  "AnalyticsManager.AppSuspendHasBegun(true)",
                  "high pause",
                  "AnalyticsHandler.SendEvent(session_length,[4])",  // the statistics' session end
                  "AnalyticsHandler.DoOnApplicationPause(true)",
                  "AnalyticsManager.DoOnApplicationPause(true)",
                  "store written",
                  "AdsManager.DoOnApplicationPause(true)",
                  "GDPRManager.DoOnApplicationPause(true)",
                  "Server.DoOnApplicationPause(true)",
                  "low pause",
              }));
    // Having the key is not enough: the preferences must also be flushed, because a paused app may
    // be ended without another call.
    EXPECT_FALSE(Engine::Preferences::Default().HasPendingChanges());
}

TEST_F(BootstrapFanOutTest, ResumeNeverWritesTheStore) {
    m_world->SendApplicationPause(false);
    // The same route as a pause but without the session event. The probe finds the store unwritten
    // although a value is waiting to be saved.
    EXPECT_EQ(m_calls, (CallJournal{
                           "AnalyticsManager.AppSuspendHasBegun(false)",
                           "high resume",
                           "AnalyticsHandler.DoOnApplicationPause(false)",
                           "AnalyticsManager.DoOnApplicationPause(false)",
                           "store unwritten",
                           "AdsManager.DoOnApplicationPause(false)",
                           "GDPRManager.DoOnApplicationPause(false)",
                           "Server.DoOnApplicationPause(false)",
                           "low resume",
                       }));
}

TEST_F(BootstrapFanOutTest, QuitWritesTheStoreAndSkipsStatisticsAdsConsentAndNotifications) {
    // Read beforehand because quitting is expected to leave the statistics alone; the last check
    // compares against this number.
    const int sessionsBefore = Bootstrap::Instance()->UseStatsManager()->GetNumberOfSessions();
    m_world->SendApplicationQuit();
    EXPECT_EQ(m_calls, (CallJournal{
                           "AnalyticsManager.AppSuspendHasBegun(true)",
                           "high quit",
                           "AnalyticsHandler.DoOnApplicationQuit",
                           "AnalyticsManager.DoOnApplicationQuit",
                           "Server.DoOnApplicationQuit",
                           "low quit",
                       }));
    // The ads probe is not called on quit, so there is no "store" line to look for and the
    // preferences are checked directly.
    EXPECT_TRUE(Engine::Preferences::Default().HasKey(TNCore::SaveData::BucketDevice::BUCKET_KEY));
    EXPECT_FALSE(Engine::Preferences::Default().HasPendingChanges());
    EXPECT_EQ(Bootstrap::Instance()->UseStatsManager()->GetNumberOfSessions(), sessionsBefore);
}

TEST_F(BootstrapFanOutTest, PauseSkipsTheAdsOnceTheirComponentIsGone) {
    // Destroys the host object, and the component with it. Start-up still knows the ads from
    // before and has to notice that they are gone; m_ads must not be used after this.
    Engine::Object::DestroyImmediate(m_ads->gameObject());
    m_calls.clear();
    m_world->SendApplicationPause(true);
    EXPECT_EQ(std::count_if(m_calls.begin(), m_calls.end(),
                            [](const std::string& c) {
                                // Both prefixes are counted because the "store" line is written by
                                // the same double, so either one would mean the dead component was
                                // called.
                                return c.rfind("AdsManager", 0) == 0 || c.rfind("store", 0) == 0;
                            }),
              0);
    // The services after the ads must still be told, so the gap is stepped over and does not end
    // the fan-out.
    EXPECT_NE(std::find(m_calls.begin(), m_calls.end(), "GDPRManager.DoOnApplicationPause(true)"),
              m_calls.end());
}

TEST_F(BootstrapTest, TheFirstSceneLoadedTwiceStartsUpOnceWithItsEditorSetReferences) {
    // The asset root is shared by the process. It is kept here and put back at the end, so that
    // later tests find the shipped assets.
    const std::filesystem::path previousAssets = Engine::Assets::Root();
    Engine::Assets::SetRoot(TestSupport::SourceRoot() / "tests" / "core" / "assets");
    Engine::Scene* first = Engine::SceneManager::LoadSceneNow("BootTest");
    ASSERT_NE(first, nullptr);
    // The server interface object's component reached the backend client; the roots woke in
    // list order, not in scene order.
    EXPECT_NE(std::find(m_calls.begin(), m_calls.end(), "Server.Initialise(delegate)"),
              m_calls.end());
    auto firstAwake = std::find(m_calls.begin(), m_calls.end(), "First.Awake");
    auto secondAwake = std::find(m_calls.begin(), m_calls.end(), "Second.Awake");
    // Checked first because a missing entry would make the comparison of positions below
    // meaningless.
    ASSERT_NE(firstAwake, m_calls.end());
    EXPECT_LT(firstAwake, secondAwake);
    Bootstrap* winner = Bootstrap::Instance();
    ASSERT_NE(winner, nullptr);
    // The object came from the loaded scene but has moved to the persistent one, which lets it
    // outlast the next load.
    EXPECT_EQ(winner->gameObject()->scene(), m_world->PersistentScene());

    m_calls.clear();
    // The scene file brings its own start-up object again. That copy has to remove itself, leaving
    // one instance, the same as before, and no second server.
    Engine::SceneManager::LoadSceneNow("BootTest");
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "built Server"), 0);
    EXPECT_EQ(Bootstrap::Instance(), winner);
    EXPECT_EQ(Engine::FindObjectsOfType<Bootstrap>().size(), 1u);
    Engine::Assets::SetRoot(previousAssets);
}

TEST_F(BootstrapTest, TheStartUpObjectGoingAwayUnregistersItsServices) {
    Bootstrap* bootstrap = BuildFirstScene();
    ASSERT_NE(Revovavo::Instance().Core(), nullptr);
    // Destroying the object must also clear its services from the locator, or the locator would go
    // on handing out pointers to destroyed services.
    Engine::Object::DestroyImmediate(bootstrap->gameObject());
    EXPECT_EQ(Revovavo::Instance().Core(), nullptr);
    // With no store registered, the shortcut returns the caller's default, here 7, and does not
    // fail.
    EXPECT_EQ(Tarnel::GetInt("any", 7), 7);
}

}  // namespace

// Gives the probe a name that scene files can use, as the scene loaded by the double-load test
// needs "Awake" entries from its own roots.
ENGINE_REGISTER_COMPONENT(ActivationProbe, "CoreTest.ActivationProbe");

}  // namespace CoreTest
