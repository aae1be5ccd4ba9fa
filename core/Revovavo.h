#pragma once
// The service locator: one process-wide object holding one access object per service. The
// start-up sequence (Bootstrap) builds each service and registers it here, once; game code and the
// services reach one another only through Revovavo::Instance() and its access objects (or the
// Tarnel shortcuts, which forward here). Before its service is registered a getter answers none;
// an access object's operations answer the caller's default or do nothing when their service does
// not exist (or its component was destroyed), and nothing is queued for later.
//
// Adding a service: its manager derives from its interface under core/Services/, its access
// object already forwards to that interface, and Bootstrap's factory table names the concrete
// class. Main thread only.
//
// This header declares the locator alone; code that calls a service includes that service's access
// header (core/Locator/<Name>Access.h), so one include does not pull in every service.

#include <memory>

namespace TNCore::SaveData {
class SaveDataManager;
}
namespace TNCore::Stats {
class UseStatsManager;
}
namespace TNCore::Utils {
class DeviceSettingsManager;
class LocalPushNotification;
}  // namespace TNCore::Utils
namespace TNCore::UI {
class ICoreUI;
}
namespace TNCore::Network {
class INetworkSettingsManager;
}
namespace TNServer {
class IServer;
class IClientABTestSystem;
}  // namespace TNServer
namespace TNLocalisation::Localisation {
class ITextManager;
}
namespace TNGameSettings {
class IGameSettingsManager;
}
namespace TNAnalytics {
class IAnalyticsHandler;
class IAnalyticsManager;
}  // namespace TNAnalytics
namespace TNAds {
class IAdsManager;
}
namespace TNGDPR {
class IGDPRManager;
}
namespace TNCrossPromotion {
class ICrossPromotionManager;
class ICrossPromotionDisplay;
}  // namespace TNCrossPromotion
namespace TNMarket {
class IMarketManager;
}
namespace TNRating {
class IRatingsManager;
}
namespace TNAudio {
class IAudioManager;
}
namespace TNHaptics::Haptics {
class IHapticsManager;
}

namespace TNCore {

class Revovavo {
public:
    class AdsAccess;
    class AnalyticsAccess;
    class AudioAccess;
    class CoreAccess;
    class CrossPromotionAccess;
    class GameSettingsAccess;
    class GDPRAccess;
    class HapticsAccess;
    class LocalisationAccess;
    class MarketAccess;
    class RatingAccess;
    class ServerAccess;

    /// The locator, created empty on first use.
    static Revovavo& Instance();

    // The access object of each service, or none before its registration.
    AdsAccess* Ads() const { return m_adsAccess.get(); }
    AnalyticsAccess* Analytics() const { return m_analyticsAccess.get(); }
    AudioAccess* Audio() const { return m_audioAccess.get(); }
    CoreAccess* Core() const { return m_coreAccess.get(); }
    CrossPromotionAccess* CrossPromotion() const { return m_crossPromotionAccess.get(); }
    GameSettingsAccess* GameSettings() const { return m_gameSettingsAccess.get(); }
    GDPRAccess* GDPR() const { return m_gdprAccess.get(); }
    HapticsAccess* Haptics() const { return m_hapticsAccess.get(); }
    LocalisationAccess* Localisation() const { return m_localisationAccess.get(); }
    MarketAccess* Market() const { return m_marketAccess.get(); }
    RatingAccess* Rating() const { return m_ratingAccess.get(); }
    ServerAccess* Server() const { return m_serverAccess.get(); }

    // Registrations, called once each by the start-up sequence. A service is registered once: a
    // second registration is refused (logged) and the first access object stays in force.
    // The services must outlive their registration (the start-up component owns them).
    void InitialiseCoreRevovavo(SaveData::SaveDataManager* saveDataManager,
                                Stats::UseStatsManager* useStatsManager,
                                Utils::DeviceSettingsManager* deviceSettingsManager,
                                Utils::LocalPushNotification* localPushNotification,
                                UI::ICoreUI* coreUI,
                                Network::INetworkSettingsManager* networkSettingsManager);
    void InitialiseServerRevovavo(TNServer::IServer* server,
                                  TNServer::IClientABTestSystem* clientABTestSystem);
    void InitialiseLocalisationRevovavo(TNLocalisation::Localisation::ITextManager* textManager);
    void InitialiseGameSettingsRevovavo(TNGameSettings::IGameSettingsManager* gameSettingsManager);
    void InitialiseAnalyticsRevovavo(TNAnalytics::IAnalyticsHandler* analyticsHandler,
                                     TNAnalytics::IAnalyticsManager* analyticsManager);
    void InitialiseAdsRevovavo(TNAds::IAdsManager* adsManager);
    void InitialiseGDPRRevovavo(TNGDPR::IGDPRManager* gdprManager);
    void InitialiseCrossPromotionRevovavo(TNCrossPromotion::ICrossPromotionManager* manager,
                                          TNCrossPromotion::ICrossPromotionDisplay* display);
    void InitialiseMarketRevovavo(TNMarket::IMarketManager* marketManager);
    void InitialiseRatingRevovavo(TNRating::IRatingsManager* ratingsManager);
    void InitialiseAudioRevovavo(TNAudio::IAudioManager* audioManager);
    void InitialiseHapticsRevovavo(TNHaptics::Haptics::IHapticsManager* hapticsManager);

    /// Forgets every access object. Called when the start-up component that owns the services
    /// is destroyed (engine shutdown), so no access object outlives its services; and by tests.
    void Reset();

    ~Revovavo();

private:
    Revovavo();

    std::unique_ptr<AdsAccess> m_adsAccess;
    std::unique_ptr<AnalyticsAccess> m_analyticsAccess;
    std::unique_ptr<AudioAccess> m_audioAccess;
    std::unique_ptr<CoreAccess> m_coreAccess;
    std::unique_ptr<CrossPromotionAccess> m_crossPromotionAccess;
    std::unique_ptr<GameSettingsAccess> m_gameSettingsAccess;
    std::unique_ptr<GDPRAccess> m_gdprAccess;
    std::unique_ptr<HapticsAccess> m_hapticsAccess;
    std::unique_ptr<LocalisationAccess> m_localisationAccess;
    std::unique_ptr<MarketAccess> m_marketAccess;
    std::unique_ptr<RatingAccess> m_ratingAccess;
    std::unique_ptr<ServerAccess> m_serverAccess;
};

}  // namespace TNCore
