#pragma once
// The start-up component on the root object of the first scene. Once per process it builds every
// service in a fixed order, hands each the scene object that carries its editor-set references
// (its "...Interface" object), registers each in Revovavo, links the services that need each
// other and last activates the game's scene roots in list order, so that game code can reach
// every service from its own start. It then passes the application's pause, resume and quit to
// the services in fixed orders. A second start-up component (the first scene loaded again)
// destroys its own object at once and builds nothing.
//
// Services that this build does not have are skipped at their fixed place: the factory table
// names the concrete class of each service, and the issue that builds a service fills its entry.
// Each step writes "start-up: ..." lines to the engine log, so a run shows what was built.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Locator/ServiceHandle.h"
#include "core/Services/IAdsManager.h"
#include "core/Services/IAnalyticsHandler.h"
#include "core/Services/IAnalyticsManager.h"
#include "core/Services/IAudioManager.h"
#include "core/Services/IClientABTestSystem.h"
#include "core/Services/ICoreUI.h"
#include "core/Services/ICrossPromotionDisplay.h"
#include "core/Services/ICrossPromotionManager.h"
#include "core/Services/IGDPRManager.h"
#include "core/Services/IGameSettingsManager.h"
#include "core/Services/IHapticsManager.h"
#include "core/Services/IMarketManager.h"
#include "core/Services/INetworkSettingsManager.h"
#include "core/Services/IPlayerHandler.h"
#include "core/Services/IRatingsManager.h"
#include "core/Services/IServer.h"
#include "core/Services/ITextManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
class GameObject;
}  // namespace Engine
namespace TNCore::Debugging {
class AssertManager;
}
namespace TNCore::SaveData {
class SaveDataManager;
}
namespace TNCore::Stats {
class UseStatsManager;
}
namespace TNCore::Utils {
class AppDelegateLoudspeaker;
class DeviceSettingsManager;
class LocalPushNotification;
}  // namespace TNCore::Utils

namespace TNCore {

class Bootstrap : public Engine::Behaviour {
public:
    /// How start-up makes the services built by other parts of the framework. An empty entry
    /// means this build has no such service: its step builds nothing and registers nothing.
    struct ServiceFactories {
        template <class T>
        using Plain = std::function<std::unique_ptr<T>()>;
        /// A component service is added to a new persistent object made for it.
        template <class T>
        using OnObject = std::function<T*(Engine::GameObject& host)>;

        std::function<std::unique_ptr<UI::ICoreUI>(UI::ICoreUI::IDelegate*)> coreUI;
        Plain<Network::INetworkSettingsManager> networkSettingsManager;
        Plain<TNServer::IClientABTestSystem> clientABTestSystem;
        Plain<TNServer::IServer> server;
        Plain<TNServer::IPlayerHandler> playerHandler;
        Plain<TNLocalisation::Localisation::ITextManager> textManager;
        Plain<TNGameSettings::IGameSettingsManager> gameSettingsManager;
        Plain<TNAnalytics::IAnalyticsHandler> analyticsHandler;
        Plain<TNAnalytics::IAnalyticsManager> analyticsManager;
        OnObject<TNAds::IAdsManager> adsManager;
        Plain<TNGDPR::IGDPRManager> gdprManager;
        Plain<TNCrossPromotion::ICrossPromotionManager> crossPromotionManager;
        Plain<TNCrossPromotion::ICrossPromotionDisplay> crossPromotionDisplay;
        Plain<TNMarket::IMarketManager> marketManager;
        Plain<TNRating::IRatingsManager> ratingsManager;
        Plain<TNAudio::IAudioManager> audioManager;
        OnObject<TNHaptics::Haptics::IHapticsManager> hapticsManager;
    };

    /// The services of this build.
    static ServiceFactories ProductFactories();
    /// The table the next start-up uses (the product's unless a test replaced it).
    static ServiceFactories& Factories();

    /// Classes created by name at start-up ("UnversionedClass"); this system registers none.
    static std::map<std::string, std::function<void()>>& NamedClassFactories();

    /// Preferences key of the once-per-install storage-permission request.
    static constexpr const char* PERMISSIONS_ASKED_KEY = "permissions_asked";
    static constexpr const char* UNVERSIONED_CLASS = "UnversionedClass";

    /// The start-up component that won, none before the first one woke.
    static Bootstrap* Instance() { return s_instance.Get(); }
    /// Forgets the winning instance and restores the product factories, so the next start-up
    /// component builds again (each test is a new process's start-up).
    static void ResetForTesting();

    static void Reflect(Engine::FieldList& fields);

    Bootstrap();
    ~Bootstrap() override;

    void Awake() override;
    void Start() override;
    /// Turns the back key into the framework's back-pressed event, which pop-ups and overlays
    /// listen to.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Editor-set: the scene objects carrying each service's references, and the game's scene
    // roots, inactive in the scene and activated in list order at the end of start-up.
    Engine::Ref<Engine::GameObject> m_coreUIInterface;
    Engine::Ref<Engine::GameObject> m_serverInterface;
    Engine::Ref<Engine::GameObject> m_saveDataInterface;
    Engine::Ref<Engine::GameObject> m_crossPromotionInterface;
    Engine::Ref<Engine::GameObject> m_gdprInterface;
    Engine::Ref<Engine::GameObject> m_marketInterface;
    Engine::Ref<Engine::GameObject> m_ratingInterface;
    Engine::Ref<Engine::GameObject> m_audioInterface;
    Engine::Ref<Engine::GameObject> m_gameSettingsInterface;
    Engine::Ref<Engine::GameObject> m_adsInterface;
    std::vector<Engine::Ref<Engine::GameObject>> m_sceneExecutionOrder;

    // The services built, for the services' own tests and tools; none when not built.
    SaveData::SaveDataManager* SaveDataManager() const { return m_saveDataManager.get(); }
    Stats::UseStatsManager* UseStatsManager() const { return m_useStatsManager.get(); }
    Utils::DeviceSettingsManager* DeviceSettingsManager() const {
        return m_deviceSettingsManager.Get();
    }

private:
    void AwakeOnce();
    void InitDebugger();
    void InitCore();
    void InitSaveData();
    void InitAppDelegateLoudspeaker();
    void InitDeviceSettingsManager();
    void InitLocalPushNotification();
    void InitCoreUI();
    void InitNetworkManager();
    void InitServer();
    void InitLocalisation();
    void InitGameSettings();
    void InitAnalytics();
    void InitAds();
    void InitGDPR();
    void InitCrossPromotion();
    void InitMarket();
    void InitRating();
    void InitAudio();
    void InitHaptics();
    void SetCrossLinks();
    void InitSceneExecutionOrder();
    void AskAndroidPermissions();
    void HandleRecievedMemoryWarning();
    // Present for the platforms that use them; the sequence does not call them.
    void InitAttribution() {}
    void InitDebugMenu() {}

    /// A new persistent object under the start-up object's parent.
    Engine::GameObject* CreatePersistentObject(const std::string& name);

    static inline Engine::Ref<Bootstrap> s_instance;
    static inline bool s_instanceSet = false;

    // Debug builds: shows the engine's failed checks; none otherwise.
    std::unique_ptr<Debugging::AssertManager> m_assertManager;
    std::unique_ptr<SaveData::SaveDataManager> m_saveDataManager;
    std::unique_ptr<Stats::UseStatsManager> m_useStatsManager;
    Engine::Ref<Utils::AppDelegateLoudspeaker> m_appDelegateLoudspeaker;
    Engine::Ref<Utils::DeviceSettingsManager> m_deviceSettingsManager;
    std::unique_ptr<Utils::LocalPushNotification> m_localPushNotification;
    std::unique_ptr<UI::ICoreUI> m_coreUI;
    std::unique_ptr<Network::INetworkSettingsManager> m_networkSettingsManager;
    ServiceHandle<TNAds::IAdsManager> m_adsManager;
    std::unique_ptr<TNServer::IServer> m_server;
    std::unique_ptr<TNServer::IPlayerHandler> m_playerHandler;
    std::unique_ptr<TNServer::IClientABTestSystem> m_clientABTestSystem;
    std::unique_ptr<TNGameSettings::IGameSettingsManager> m_gameSettingsManager;
    std::unique_ptr<TNAnalytics::IAnalyticsHandler> m_analyticsHandler;
    std::unique_ptr<TNAnalytics::IAnalyticsManager> m_analyticsManager;
    std::unique_ptr<TNLocalisation::Localisation::ITextManager> m_textManager;
    std::unique_ptr<TNCrossPromotion::ICrossPromotionManager> m_crossPromotionManager;
    std::unique_ptr<TNCrossPromotion::ICrossPromotionDisplay> m_crossPromotionDisplay;
    std::unique_ptr<TNGDPR::IGDPRManager> m_gdprManager;
    std::unique_ptr<TNMarket::IMarketManager> m_marketManager;
    std::unique_ptr<TNRating::IRatingsManager> m_ratingsManager;
    std::unique_ptr<TNAudio::IAudioManager> m_audioManager;
    ServiceHandle<TNHaptics::Haptics::IHapticsManager> m_hapticsManager;
    bool m_ownsServices = false;
};

}  // namespace TNCore
