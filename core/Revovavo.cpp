/*
 * Fills and empties the locator's slots. Each registration hands its service pointers to
 * RegisterOnce, which builds the access object in an empty slot and leaves a filled one alone.
 * Reset empties the slots, after which services can be registered again. The access headers are
 * included because the locator's own header only declares those classes, and building or
 * destroying one needs its full definition.
 */
#include "core/Revovavo.h"

#include "core/Locator/AdsAccess.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/CrossPromotionAccess.h"
#include "core/Locator/GDPRAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Locator/HapticsAccess.h"
#include "core/Locator/LocalisationAccess.h"
#include "core/Locator/MarketAccess.h"
#include "core/Locator/RatingAccess.h"
#include "core/Locator/ServerAccess.h"
#include "engine/io/Check.h"
#include "engine/io/Log.h"

namespace TNCore {

namespace {
// A second registration never happens in this system; refusing it keeps the first services
// (the ones every caller already reached) in force.
template <class Access, class... Services>
void RegisterOnce(std::unique_ptr<Access>& slot, const char* name, Services*... services) {
    if (slot) {
        // The name serves only this message; the slot itself decides whether the registration is
        // accepted.
        Engine::Log::Warning(
            std::string("Revovavo: the ") + name +
            " services are already registered; the second registration is ignored");
        return;
    }
    // The pointers reach the access object's constructor in the order given, so each caller must
    // keep to that order. The slot counts as filled even when a pointer is null, so registering a
    // service before it exists blocks the real one until Reset.
    slot = std::make_unique<Access>(services...);
}
}  // namespace

// Constructor and destructor are defined here, not in the header, because the unique_ptr members
// need the complete access types to destroy them.
Revovavo::Revovavo() = default;
Revovavo::~Revovavo() = default;

Revovavo& Revovavo::Instance() {
    // Checked on every call, not just the first, since the slots are read and written without a
    // lock.
    ENGINE_CHECK_MAIN_THREAD();
    static Revovavo s_instance;
    return s_instance;
}

void Revovavo::InitialiseCoreRevovavo(SaveData::SaveDataManager* saveDataManager,
                                      Stats::UseStatsManager* useStatsManager,
                                      Utils::DeviceSettingsManager* deviceSettingsManager,
                                      Utils::LocalPushNotification* localPushNotification,
                                      UI::ICoreUI* coreUI,
                                      Network::INetworkSettingsManager* networkSettingsManager) {
    // The six core services share one access object, so they are registered in a single call; a
    // second call cannot add one that was left out.
    RegisterOnce(m_coreAccess, "Core", saveDataManager, useStatsManager, deviceSettingsManager,
                 localPushNotification, coreUI, networkSettingsManager);
}
void Revovavo::InitialiseServerRevovavo(TNServer::IServer* server,
                                        TNServer::IClientABTestSystem* clientABTestSystem) {
    RegisterOnce(m_serverAccess, "Server", server, clientABTestSystem);
}
void Revovavo::InitialiseLocalisationRevovavo(
    TNLocalisation::Localisation::ITextManager* textManager) {
    RegisterOnce(m_localisationAccess, "Localisation", textManager);
}
void Revovavo::InitialiseGameSettingsRevovavo(
    TNGameSettings::IGameSettingsManager* gameSettingsManager) {
    RegisterOnce(m_gameSettingsAccess, "GameSettings", gameSettingsManager);
}
void Revovavo::InitialiseAnalyticsRevovavo(TNAnalytics::IAnalyticsHandler* analyticsHandler,
                                           TNAnalytics::IAnalyticsManager* analyticsManager) {
    // Handler and manager go into the same slot and are accepted or refused together.
    RegisterOnce(m_analyticsAccess, "Analytics", analyticsHandler, analyticsManager);
}
void Revovavo::InitialiseAdsRevovavo(TNAds::IAdsManager* adsManager) {
    RegisterOnce(m_adsAccess, "Ads", adsManager);
}
void Revovavo::InitialiseGDPRRevovavo(TNGDPR::IGDPRManager* gdprManager) {
    RegisterOnce(m_gdprAccess, "GDPR", gdprManager);
}
void Revovavo::InitialiseCrossPromotionRevovavo(TNCrossPromotion::ICrossPromotionManager* manager,
                                                TNCrossPromotion::ICrossPromotionDisplay* display) {
    RegisterOnce(m_crossPromotionAccess, "CrossPromotion", manager, display);
}
void Revovavo::InitialiseMarketRevovavo(TNMarket::IMarketManager* marketManager) {
    RegisterOnce(m_marketAccess, "Market", marketManager);
}
void Revovavo::InitialiseRatingRevovavo(TNRating::IRatingsManager* ratingsManager) {
    RegisterOnce(m_ratingAccess, "Rating", ratingsManager);
}
void Revovavo::InitialiseAudioRevovavo(TNAudio::IAudioManager* audioManager) {
    RegisterOnce(m_audioAccess, "Audio", audioManager);
}
void Revovavo::InitialiseHapticsRevovavo(TNHaptics::Haptics::IHapticsManager* hapticsManager) {
    RegisterOnce(m_hapticsAccess, "Haptics", hapticsManager);
}

// Pointers taken earlier from the getters dangle after this, so callers should ask Instance()
// again and not keep them. The locator itself stays alive, with its getters answering none.
void Revovavo::Reset() {
    // Each slot needs its own line here: one left out would keep its old access object and refuse
    // the next registration.
    m_adsAccess.reset();
    m_analyticsAccess.reset();
    m_audioAccess.reset();
    m_coreAccess.reset();
    m_crossPromotionAccess.reset();
    m_gameSettingsAccess.reset();
    m_gdprAccess.reset();
    m_hapticsAccess.reset();
    m_localisationAccess.reset();
    m_marketAccess.reset();
    m_ratingAccess.reset();
    m_serverAccess.reset();
}

}  // namespace TNCore
