/*
 * Starts the game's services in a fixed order and passes application events on to them. The usual
 * step takes a factory from a replaceable table, builds the service, initialises it with the
 * delegate found on a scene object, and registers it with Revovavo, through which other code
 * reaches it. An empty factory leaves that service out, and later steps allow for null. Once the
 * services exist, the links between them are set and the listed scene objects are activated. Only
 * the first instance owns services; a later one removes itself.
 */
#include "core/Bootstrap.h"

#include "backend/ClientAB/ClientABTestSystem.h"
#include "backend/Player/PlayerHandler.h"
#include "backend/Server.h"
#include "core/Audio/AudioManager.h"
#include "core/Debugging/AssertDialog.h"
#include "core/Debugging/AssertManager.h"
#include "core/Debugging/Debugger.h"
#include "core/Device/AppDelegateLoudspeaker.h"
#include "core/Device/DeviceSettingsManager.h"
#include "core/Device/LocalPushNotification.h"
#include "core/Events/CoreEvents.h"
#include "core/Haptics/HapticsManager.h"
#include "core/Localisation/TextManager.h"
#include "core/Locator/AdsAccess.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/CrossPromotionAccess.h"
#include "core/Network/NetworkSettingsManager.h"
#include "core/Rating/RatingsManager.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/SharedSystems.h"
#include "core/Stats/UseStatsManager.h"
#include "core/UI/CoreUI.h"
#include "core/Utils/Application.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "monetisation/Ads/AdsManager.h"
#include "monetisation/Analytics/AnalyticsHandler.h"
#include "monetisation/Analytics/AnalyticsManager.h"
#include "monetisation/Consent/GDPRManager.h"
#include "monetisation/CrossPromotion/CrossPromotionDisplay.h"
#include "monetisation/CrossPromotion/CrossPromotionManager.h"
#include "monetisation/Economy/MarketManager.h"
#include "platform/IPermissions.h"
#include "platform/Services.h"
#include "settings/GameSettingsManager.h"

namespace TNCore {

namespace {

// The shared prefix puts these lines in one searchable sequence, so the last line logged tells how
// far start-up got.
void Report(const std::string& line) {
    Engine::Log::Info("start-up: " + line);
}

/// The service delegate carried by an interface object, none when the object or the component
/// is missing (each service's own rules say how it works without one).
template <class D>
D* DelegateOf(const Engine::Ref<Engine::GameObject>& interfaceObject) {
    Engine::GameObject* object = interfaceObject.Get();
    return object ? object->GetComponent<D>() : nullptr;
}

// An empty factory and one that returns null both end as null, so callers test one result. The
// "built" line is written only for a real object; initialising and registering remain the caller's
// work.
template <class T>
std::unique_ptr<T> Make(const Bootstrap::ServiceFactories::Plain<T>& factory, const char* name) {
    if (!factory) return nullptr;
    std::unique_ptr<T> service = factory();
    if (service) Report(std::string("built ") + name);
    return service;
}

}  // namespace

// Only stores the functions: no service is constructed until its Init step calls the entry. Plain
// entries return an owned, uninitialised service; the core UI, haptics and ads entries have shapes
// of their own.
Bootstrap::ServiceFactories Bootstrap::ProductFactories() {
    // One entry per service that this build has; the rest stay empty. Each later service
    // fills its entry here.
    ServiceFactories f;
    // Unlike the plain entries, this one also initialises what it makes, which is why it takes the
    // delegate and InitCoreUI makes no Initialise call.
    f.coreUI = [](UI::ICoreUI::IDelegate* coreUIDelegate) -> std::unique_ptr<UI::ICoreUI> {
        auto coreUI = std::make_unique<UI::CoreUI>();
        coreUI->Initialise(coreUIDelegate);
        return coreUI;
    };
    f.networkSettingsManager = [] { return std::make_unique<Network::NetworkSettingsManager>(); };
    f.clientABTestSystem = [] {
        return std::make_unique<TNServer::ClientAB::ClientABTestSystem>();
    };
    f.server = [] { return std::make_unique<TNServer::Server>(); };
    f.playerHandler = [] { return std::make_unique<TNServer::Player::PlayerHandler>(); };
    f.textManager = [] { return std::make_unique<TNLocalisation::Localisation::TextManager>(); };
    // Haptics and ads are components, so the host object owns them and the entry returns a raw
    // pointer. They must not be put in a unique_ptr.
    f.hapticsManager = [](Engine::GameObject& host) -> TNHaptics::Haptics::IHapticsManager* {
        return host.AddComponent<TNHaptics::Haptics::HapticsManager>();
    };
    f.gameSettingsManager = [] { return std::make_unique<TNGameSettings::GameSettingsManager>(); };
    f.analyticsHandler = [] { return std::make_unique<TNAnalytics::AnalyticsHandler>(); };
    f.analyticsManager = [] { return std::make_unique<TNAnalytics::AnalyticsManager>(); };
    f.audioManager = [] { return std::make_unique<TNAudio::AudioManager>(); };
    f.adsManager = [](Engine::GameObject& host) -> TNAds::IAdsManager* {
        return host.AddComponent<TNAds::Ads::AdsManager>();
    };
    f.ratingsManager = [] { return std::make_unique<TNRating::Rating::RatingsManager>(); };
    f.marketManager = [] { return std::make_unique<TNMarket::MarketManager>(); };
    f.crossPromotionManager = [] {
        return std::make_unique<TNCrossPromotion::CrossPromotionManager>();
    };
    f.crossPromotionDisplay = [] {
        return std::make_unique<TNCrossPromotion::CrossPromotionDisplay>();
    };
    f.gdprManager = [] { return std::make_unique<TNGDPR::GDPRManager>(); };
    return f;
}

// Returns the live table, filled from ProductFactories on the first call. An entry replaced or
// emptied before Awake changes what start-up builds; once the matching Init step has run, a change
// has no effect on the service already built.
Bootstrap::ServiceFactories& Bootstrap::Factories() {
    static ServiceFactories s_factories = ProductFactories();
    return s_factories;
}

// Starts empty, and this file adds nothing to it. InitDebugger looks up a single name here and
// calls its function if there is one.
std::map<std::string, std::function<void()>>& Bootstrap::NamedClassFactories() {
    static std::map<std::string, std::function<void()>> s_factories;
    return s_factories;
}

// Clears the first-instance flag, so the next Awake performs a full start-up again, and undoes
// replaced factories. It does not touch the named class table or the locator.
void Bootstrap::ResetForTesting() {
    s_instance.Reset();
    s_instanceSet = false;
    Factories() = ProductFactories();
}

// The strings name the serialised fields and must keep matching the stored scene data. The Init
// steps read these references during Awake, so they have to be filled before it runs.
void Bootstrap::Reflect(Engine::FieldList& fields) {
    fields.Field("m_coreUIInterface", &Bootstrap::m_coreUIInterface)
        .Field("m_serverInterface", &Bootstrap::m_serverInterface)
        .Field("m_saveDataInterface", &Bootstrap::m_saveDataInterface)
        .Field("m_crossPromotionInterface", &Bootstrap::m_crossPromotionInterface)
        .Field("m_gdprInterface", &Bootstrap::m_gdprInterface)
        .Field("m_marketInterface", &Bootstrap::m_marketInterface)
        .Field("m_ratingInterface", &Bootstrap::m_ratingInterface)
        .Field("m_audioInterface", &Bootstrap::m_audioInterface)
        .Field("m_gameSettingsInterface", &Bootstrap::m_gameSettingsInterface)
        .Field("m_adsInterface", &Bootstrap::m_adsInterface)
        .Field("m_sceneExecutionOrder", &Bootstrap::m_sceneExecutionOrder);
}

// Constructor and destructor are defaulted here, below the service headers, because deleting
// through the unique_ptr members needs the complete service types.
Bootstrap::Bootstrap() = default;
Bootstrap::~Bootstrap() = default;

void Bootstrap::Awake() {
    // Tests a separate flag, not the instance reference: OnDestroy leaves the flag set, so losing
    // the first object does not let a second one start the services again.
    if (s_instanceSet) {
        // A reloaded first scene: the services of the first start-up stay in force.
        Report("a second start-up object removes itself");
        // Ownership has not been taken at this point, so this object's OnDestroy returns early and
        // the locator keeps the first instance's services. Nothing may use the members after this
        // call, hence the immediate return.
        Engine::Object::DestroyImmediate(gameObject());
        return;
    }
    s_instance = this;
    s_instanceSet = true;
    // Set before the services are built. Pause, quit, back-press and destroy handling all test it,
    // which keeps a rejected duplicate from acting on services it never made.
    m_ownsServices = true;
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
    AwakeOnce();
}

// The order carries dependencies. Core comes first because the player handler needs the device
// settings; analytics follows the server, whose player id it asks for; consent and cross-promotion
// follow ads because they use the ads manager. SetCrossLinks needs both ends of its links built,
// and scene objects are activated last so that they find the services registered. Check these
// before moving a step.
void Bootstrap::AwakeOnce() {
    InitDebugger();
    InitCore();
    InitServer();
    InitLocalisation();
    InitGameSettings();
    InitAnalytics();
    InitAds();
    InitGDPR();
    InitCrossPromotion();
    InitMarket();
    InitRating();
    InitAudio();
    InitHaptics();
    SetCrossLinks();
    InitSceneExecutionOrder();
    Report("done");
}

void Bootstrap::Update() {
    // Null in builds with NDEBUG defined, where InitDebugger does not create it.
    if (m_assertManager) m_assertManager->ShowReported();
    if (m_ownsServices && Engine::Input::BackPressed())
        Events::CoreEvents::SendSystemBackPressedEvent();
}

void Bootstrap::InitDebugger() {
    Report("InitDebugger");
    Debugging::Debugger::Init(typeid(SharedSystems::Systems));
#ifndef NDEBUG
    // Created ahead of the services, so that engine reports raised while they start are already
    // received.
    m_assertManager = std::make_unique<Debugging::AssertManager>();
    m_assertManager->ReceiveEngineReports();
#endif
    auto& named = NamedClassFactories();
    // A name with no entry and an entry holding an empty function are both passed over; calling an
    // empty std::function would throw.
    if (auto it = named.find(UNVERSIONED_CLASS); it != named.end() && it->second) it->second();
}

// Save data goes first because the use statistics are initialised with it. Registration waits
// until the six core services have had their turn, so during these steps they are handed to one
// another directly.
void Bootstrap::InitCore() {
    Report("InitCore");
    InitSaveData();
    InitAppDelegateLoudspeaker();
    InitDeviceSettingsManager();
    InitLocalPushNotification();
    InitCoreUI();
    InitNetworkManager();
    // The locator receives plain pointers and this component keeps ownership. The core UI and
    // network entries are null if their factories are empty.
    Revovavo::Instance().InitialiseCoreRevovavo(
        m_saveDataManager.get(), m_useStatsManager.get(), m_deviceSettingsManager.Get(),
        m_localPushNotification.get(), m_coreUI.get(), m_networkSettingsManager.get());
    Report("registered Core");
}

// Builds the save store and then the statistics that depend on it. Both are constructed directly,
// not from the factory table, so replacing a factory does not affect them.
void Bootstrap::InitSaveData() {
    Report("InitSaveData");
    m_saveDataManager = std::make_unique<SaveData::SaveDataManager>(
        Utils::Application::VERSION, &Engine::Preferences::Default());
    m_saveDataManager->Initialise(
        DelegateOf<SaveData::SaveDataManager::IDelegate>(m_saveDataInterface));
    Report("built SaveDataManager");

    m_useStatsManager = std::make_unique<Stats::UseStatsManager>(Utils::Application::VERSION);
    // The statistics report through the locator at the moment they report, so the services
    // registered after them are reached too.
    Stats::UseStatsManager::Links links;
    // Without an ads service the answer is false, so the statistics work the same in a build that
    // has no ads.
    links.isAdShowing = [] {
        auto* ads = Revovavo::Instance().Ads();
        return ads && ads->IsAdShowing();
    };
    // An event reported while the locator has no analytics handler is dropped, not queued for
    // later.
    links.sendEvent = [](const std::string& eventName,
                         const Stats::UseStatsManager::EventParameters& parameters) {
        auto* analytics = Revovavo::Instance().Analytics();
        if (!analytics) return;
        std::vector<TNAnalytics::IAnalyticsHandler::Param> params;
        params.reserve(parameters.size());
        // Repacks the statistics' name and value pairs into the handler's own parameter type,
        // keeping their order.
        for (const auto& [name, value] : parameters) params.push_back({name, value});
        analytics->SendEvent(eventName, params);
    };
    // Set before Initialise, so anything reported during initialisation already has its links.
    m_useStatsManager->SetLinks(std::move(links));
    m_useStatsManager->Initialise(m_saveDataManager.get());
    Report("built UseStatsManager");
}

// The host is created under its fixed object name without a parent, unlike the hosts made by
// CreatePersistentObject, and is kept across scene loads.
void Bootstrap::InitAppDelegateLoudspeaker() {
    Report("InitAppDelegateLoudspeaker");
    Engine::GameObject* host =
        Engine::GameObject::Create(Utils::AppDelegateLoudspeaker::OBJECT_NAME);
    Engine::SceneManager::DontDestroyOnLoad(host);
    m_appDelegateLoudspeaker = host->AddComponent<Utils::AppDelegateLoudspeaker>();
    m_appDelegateLoudspeaker->SetReadyForMessages();
    // The event is static and outlives this component, so OnDestroy must remove the same object
    // and method pair.
    Utils::AppDelegateLoudspeaker::ReceivedMemoryWarning().Add(
        this, &Bootstrap::HandleRecievedMemoryWarning);
    Report("built AppDelegateLoudspeaker");
}

// The host object owns the component; only a reference is kept here. InitCore registers it,
// InitServer hands it to the player handler and AskAndroidPermissions reads it.
void Bootstrap::InitDeviceSettingsManager() {
    Report("InitDeviceSettingsManager");
    Engine::GameObject* host = CreatePersistentObject(Utils::DeviceSettingsManager::OBJECT_NAME);
    m_deviceSettingsManager = host->AddComponent<Utils::DeviceSettingsManager>();
    Report("built DeviceSettingsManager");
}

void Bootstrap::InitLocalPushNotification() {
    Report("InitLocalPushNotification");
    m_localPushNotification = std::make_unique<Utils::LocalPushNotification>();
    m_localPushNotification->Initialise();
    Report("built LocalPushNotification");
}

void Bootstrap::InitCoreUI() {
    Report("InitCoreUI");
    // Does not go through Make, because this factory takes the delegate and returns a service that
    // is already initialised.
    if (Factories().coreUI) {
        m_coreUI = Factories().coreUI(DelegateOf<UI::ICoreUI::IDelegate>(m_coreUIInterface));
        if (m_coreUI) Report("built CoreUI");
    }
}

// Has no interface object of its own: it is given the delegate on the core UI object, looked up
// for its own interface type there.
void Bootstrap::InitNetworkManager() {
    Report("InitNetworkManager");
    m_networkSettingsManager = Make(Factories().networkSettingsManager, "NetworkSettingsManager");
    if (m_networkSettingsManager)
        m_networkSettingsManager->Initialise(DelegateOf<UI::ICoreUI::IDelegate>(m_coreUIInterface));
}

// The AB test system is built and initialised ahead of the server, with the same delegate. The
// player handler comes last because it takes both of them as well as the device settings.
void Bootstrap::InitServer() {
    Report("InitServer");
    auto* serverDelegate = DelegateOf<TNServer::IServer::IDelegate>(m_serverInterface);
    m_clientABTestSystem = Make(Factories().clientABTestSystem, "ClientABTestSystem");
    if (m_clientABTestSystem) m_clientABTestSystem->Initialise(serverDelegate);
    m_server = Make(Factories().server, "Server");
    if (m_server) m_server->Initialise(serverDelegate);
    // One of the two is enough to register; the other is then passed as null.
    if (m_server || m_clientABTestSystem) {
        Revovavo::Instance().InitialiseServerRevovavo(m_server.get(), m_clientABTestSystem.get());
        Report("registered Server");
    }
    if (!m_server) return;
    // Has to come before the mode is asked for just below, since that answer decides whether a
    // player handler is built.
    m_server->TryInitialiseForceABSystem();
    // In forced AB test mode there is no player handler, so m_playerHandler stays null and
    // SetCrossLinks skips its consent link.
    if (!m_server->IsForceABTestMode()) {
        m_playerHandler = Make(Factories().playerHandler, "PlayerHandler");
        if (m_playerHandler)
            m_playerHandler->Initialise(m_server.get(), m_deviceSettingsManager.Get(),
                                        m_clientABTestSystem.get());
    }
}

void Bootstrap::InitLocalisation() {
    Report("InitLocalisation");
    m_textManager = Make(Factories().textManager, "TextManager");
    if (!m_textManager) return;
    m_textManager->Initialise();
    Revovavo::Instance().InitialiseLocalisationRevovavo(m_textManager.get());
    Report("registered Localisation");
}

void Bootstrap::InitGameSettings() {
    Report("InitGameSettings");
    m_gameSettingsManager = Make(Factories().gameSettingsManager, "GameSettingsManager");
    if (!m_gameSettingsManager) return;
    m_gameSettingsManager->Initialise(
        DelegateOf<TNGameSettings::IGameSettingsManager::IDelegate>(m_gameSettingsInterface));
    Revovavo::Instance().InitialiseGameSettingsRevovavo(m_gameSettingsManager.get());
    Report("registered GameSettings");
}

// Must follow InitServer, whose player id becomes the handler's user id. Without a server the
// handler still starts, with no id.
void Bootstrap::InitAnalytics() {
    Report("InitAnalytics");
    m_analyticsHandler = Make(Factories().analyticsHandler, "AnalyticsHandler");
    m_analyticsManager = Make(Factories().analyticsManager, "AnalyticsManager");
    // On an install's first run no authentication details are stored yet: no user id.
    std::optional<std::string> userId;
    if (m_server) {
        std::string playerId = m_server->GetAuthPlayerId();
        // Turns "no id" from an empty string into an absent value: "" leaves userId unset, while
        // an id such as "p1" is moved in and passed on.
        if (!playerId.empty()) userId = std::move(playerId);
    }
    if (m_analyticsHandler) m_analyticsHandler->Initialize(userId);
    // The manager is started without a user id even when the handler has one.
    if (m_analyticsManager) m_analyticsManager->Initialize(std::nullopt);
    if (m_analyticsHandler || m_analyticsManager) {
        Revovavo::Instance().InitialiseAnalyticsRevovavo(m_analyticsHandler.get(),
                                                         m_analyticsManager.get());
        Report("registered Analytics");
    }
}

void Bootstrap::InitAds() {
    Report("InitAds");
    // Tested before the host is created, so a build without ads gets no empty "AdsManager" object
    // in the scene.
    if (!Factories().adsManager) return;
    Engine::GameObject* host = CreatePersistentObject("AdsManager");
    m_adsManager = ServiceHandle<TNAds::IAdsManager>(Factories().adsManager(*host));
    auto* ads = m_adsManager.Get();
    if (!ads) return;
    Report("built AdsManager");
    // Initialised before it is registered, so code that finds the ads service through the locator
    // gets one that is ready to use.
    ads->Initialise(DelegateOf<TNAds::IAdsManager::IDelegate>(m_adsInterface));
    Revovavo::Instance().InitialiseAdsRevovavo(ads);
    Report("registered Ads");
}

// The consent manager is given the ads manager here, null if there is none. The opposite link is
// made later, in SetCrossLinks, because ads are initialised before this object exists.
void Bootstrap::InitGDPR() {
    Report("InitGDPR");
    m_gdprManager = Make(Factories().gdprManager, "GDPRManager");
    if (!m_gdprManager) return;
    m_gdprManager->Initialise(DelegateOf<TNGDPR::IGDPRManager::IDelegate>(m_gdprInterface));
    m_gdprManager->SetAdsManager(m_adsManager.Get());
    Revovavo::Instance().InitialiseGDPRRevovavo(m_gdprManager.get());
    Report("registered GDPR");
}

// The manager is initialised before the display, which takes a pointer to it. Either may be
// absent: a display without a manager is initialised with null, and one of them is enough to
// register.
void Bootstrap::InitCrossPromotion() {
    Report("InitCrossPromotion");
    m_crossPromotionManager = Make(Factories().crossPromotionManager, "CrossPromotionManager");
    if (m_crossPromotionManager) m_crossPromotionManager->Initialise();
    m_crossPromotionDisplay = Make(Factories().crossPromotionDisplay, "CrossPromotionDisplay");
    if (m_crossPromotionDisplay)
        m_crossPromotionDisplay->Initialise(
            DelegateOf<TNCrossPromotion::ICrossPromotionDisplay::IDelegate>(
                m_crossPromotionInterface),
            m_crossPromotionManager.get());
    if (!m_crossPromotionManager && !m_crossPromotionDisplay) return;
    Revovavo::Instance().InitialiseCrossPromotionRevovavo(m_crossPromotionManager.get(),
                                                          m_crossPromotionDisplay.get());
    Report("registered CrossPromotion");
    // Linked here and not in InitAds because the display did not exist then. If only the manager
    // was built, the ads service receives a null display.
    if (auto* ads = m_adsManager.Get())
        ads->SetCrossPromotionDisplay(m_crossPromotionDisplay.get());
}

void Bootstrap::InitMarket() {
    Report("InitMarket");
    m_marketManager = Make(Factories().marketManager, "MarketManager");
    if (!m_marketManager) return;
    // The one service registered before its initialisation: it reads the locator while it
    // initialises.
    Revovavo::Instance().InitialiseMarketRevovavo(m_marketManager.get());
    Report("registered Market");
    m_marketManager->Initialise(DelegateOf<TNMarket::IMarketManager::IDelegate>(m_marketInterface));
}

void Bootstrap::InitRating() {
    Report("InitRating");
    m_ratingsManager = Make(Factories().ratingsManager, "RatingsManager");
    if (!m_ratingsManager) return;
    m_ratingsManager->Initialise(
        DelegateOf<TNRating::IRatingsManager::IDelegate>(m_ratingInterface));
    Revovavo::Instance().InitialiseRatingRevovavo(m_ratingsManager.get());
    Report("registered Rating");
}

// Needs the save store from InitCore, as the audio manager reads its switches while initialising.
// If the interface object carries no delegate, the service is still registered, but it has no
// channels.
void Bootstrap::InitAudio() {
    Report("InitAudio");
    m_audioManager = Make(Factories().audioManager, "AudioManager");
    if (!m_audioManager) return;
    m_audioManager->Initialise(DelegateOf<TNAudio::IAudioManager::IDelegate>(m_audioInterface));
    Revovavo::Instance().InitialiseAudioRevovavo(m_audioManager.get());
    Report("registered Audio");
}

// Follows the same pattern as InitAds: factory test, host object, component, Initialise, then
// registration. The component is owned by its host.
void Bootstrap::InitHaptics() {
    Report("InitHaptics");
    if (!Factories().hapticsManager) return;
    Engine::GameObject* host = CreatePersistentObject("Haptics");
    m_hapticsManager =
        ServiceHandle<TNHaptics::Haptics::IHapticsManager>(Factories().hapticsManager(*host));
    auto* haptics = m_hapticsManager.Get();
    if (!haptics) return;
    Report("built HapticsManager");
    haptics->Initialise();
    Revovavo::Instance().InitialiseHapticsRevovavo(haptics);
    Report("registered Haptics");
}

// Completes the links whose two ends are built in different steps. Since any service can be
// absent, both ends are tested, except that the ads service needs only itself for loading.
void Bootstrap::SetCrossLinks() {
    Report("SetCrossLinks");
    auto* ads = m_adsManager.Get();
    if (ads && m_gdprManager) ads->SetGDPRManager(m_gdprManager.get());
    if (m_playerHandler && m_gdprManager) m_playerHandler->SetGDPRManager(m_gdprManager.get());
    // Comes after the consent manager is set, so the first interstitial request is made with that
    // link in place.
    if (ads) ads->LoadInterstitial();
    if (m_marketManager && m_analyticsHandler)
        m_marketManager->SetAnalyticsHandler(m_analyticsHandler.get());
}

// Activates the listed objects in list order, which makes that order the start order of whatever
// they carry. An empty reference is skipped and the rest still run.
void Bootstrap::InitSceneExecutionOrder() {
    Report("InitSceneExecutionOrder");
    for (const Engine::Ref<Engine::GameObject>& root : m_sceneExecutionOrder) {
        Engine::GameObject* object = root.Get();
        if (!object) continue;
        object->SetActive(true);
        Report("activated " + object->name());
    }
}

// Runs after Awake, so the services are already registered. The promotion is reached through the
// locator and is skipped when none is registered.
void Bootstrap::Start() {
    if (auto* promotion = Revovavo::Instance().CrossPromotion())
        promotion->TryShowCrossPromotionBootInterstitial();
    AskAndroidPermissions();
}

void Bootstrap::AskAndroidPermissions() {
    Engine::Preferences& preferences = Engine::Preferences::Default();
    // An absent key reads as 0, meaning not asked yet. On a first start without the permission, 0
    // passes this test and 1 is stored below; on the next start 1 returns here.
    if (preferences.GetInt(PERMISSIONS_ASKED_KEY, 0) != 0) return;
    Utils::DeviceSettingsManager* device = m_deviceSettingsManager.Get();
    // A device that holds the permission is tested again at the next start.
    if (!device || device->Settings().HasStoragePermission()) return;
    // Set before the request: asked at most once per install, whatever the answer.
    preferences.SetInt(PERMISSIONS_ASKED_KEY, 1);
    auto permissions = Platform::Services::Get<Platform::IPermissions>();
    if (!permissions || permissions->HasPermission(Platform::Permission::WRITE_EXTERNAL_STORAGE))
        return;
    // The answer is not observed: the flag already keeps this to one request per install.
    permissions->RequestPermission(Platform::Permission::WRITE_EXTERNAL_STORAGE, nullptr);
}

// Called with true on pause and false on resume; the services hear both, but only a pause writes
// the save. High priority listeners, statistics and analytics come before that write, so what they
// put in the save data is included in it. Low priority listeners come last, after the services.
void Bootstrap::OnApplicationPause(bool paused) {
    if (!m_ownsServices) return;
    // Told ahead of the high priority listeners, so the analytics manager knows of the change
    // before they react to it.
    if (m_analyticsManager) m_analyticsManager->AppSuspendHasBegun(paused);
    Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(paused);
    if (m_useStatsManager) m_useStatsManager->DoOnApplicationPause(paused);
    if (m_analyticsHandler) m_analyticsHandler->DoOnApplicationPause(paused);
    if (m_analyticsManager) m_analyticsManager->DoOnApplicationPause(paused);
    // Written before the ads, consent, backend and notification services hear of the pause.
    if (paused && m_saveDataManager) m_saveDataManager->Save();
    if (auto* ads = m_adsManager.Get()) ads->DoOnApplicationPause(paused);
    if (m_gdprManager) m_gdprManager->DoOnApplicationPause(paused);
    if (m_server) m_server->DoOnApplicationPause(paused);
    if (m_localPushNotification) m_localPushNotification->DoOnApplicationPause(paused);
    Events::CoreEvents::SendLowPriorityOnApplicationPauseEvent(paused);
}

// Similar to a pause, but the save is written straight after the high priority listeners, ahead of
// the analytics calls. Data that must survive a quit therefore has to be stored by a high priority
// listener at the latest. Ads, consent and notifications get no direct call here.
void Bootstrap::OnApplicationQuit() {
    if (!m_ownsServices) return;
    if (m_analyticsManager) m_analyticsManager->AppSuspendHasBegun(true);
    Events::CoreEvents::SendHighPriorityOnApplicationQuitEvent();
    if (m_saveDataManager) m_saveDataManager->Save();
    if (m_analyticsHandler) m_analyticsHandler->DoOnApplicationQuit();
    if (m_analyticsManager) m_analyticsManager->DoOnApplicationQuit();
    if (m_server) m_server->DoOnApplicationQuit();
    Events::CoreEvents::SendLowPriorityOnApplicationQuitEvent();
}

void Bootstrap::HandleRecievedMemoryWarning() {
    Engine::Resources::UnloadUnusedAssets();
}

// Runs while the service members still exist; they are destroyed afterwards with the component. A
// duplicate owns nothing and must leave the locator alone.
void Bootstrap::OnDestroy() {
    if (!m_ownsServices) return;
    // The services die with this component (engine shutdown): no access object may outlive them.
    Utils::AppDelegateLoudspeaker::ReceivedMemoryWarning().Remove(
        this, &Bootstrap::HandleRecievedMemoryWarning);
    // Drops the plain pointers the Init steps registered, before the objects behind them are
    // deleted.
    Revovavo::Instance().Reset();
}

// Makes the host a sibling of this object, under the same parent, and marks it to survive scene
// loads before the caller adds a service component to it.
Engine::GameObject* Bootstrap::CreatePersistentObject(const std::string& name) {
    Engine::Transform* parent = transform()->parent();
    Engine::GameObject* host = Engine::GameObject::Create(name, parent);
    Engine::SceneManager::DontDestroyOnLoad(host);
    return host;
}

// The string is the name the component is registered under and is separate from the C++ name, so
// data that refers to it keeps working when the class is renamed, provided the string stays.
ENGINE_REGISTER_COMPONENT(Bootstrap, "TNCore.Bootstrap");

}  // namespace TNCore
