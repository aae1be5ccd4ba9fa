/*
 * Runs the backend client's life cycle: start-up, pause, type registration, server time and the
 * routines it starts. Initialise stores the delegate, registers the document types and only then
 * sets up the cache. Routines started through Run are remembered in m_routines so that the
 * destructor can stop them before the object goes. The hook for new players has one owner at a
 * time, the client initialised last.
 */
#include "backend/Server.h"

#include "backend/Documents/CrossPromotionDocuments.h"
#include "backend/Documents/EconomyDocuments.h"
#include "backend/Documents/GDPRConsentRecord.h"
#include "backend/Documents/Player.h"
#include "backend/Requests/PlayersRequest.h"
#include "backend/ServerObjectFactory.h"
#include "core/Utils/Application.h"
#include "core/Utils/RoutineHelper.h"
#include "core/Utils/TimeUtils.h"
#include "engine/scene/World.h"
#include "settings/GameSettings.h"

namespace TNServer {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

// The cache gets a clock to call, not a fixed time, so later changes of m_lastServerTimeOffset
// reach it.
Server::Server() : m_serverCache([this] { return GetServerAdjustedEpochTimeMills(); }, this) {}

Server::~Server() {
    // Routines resume into this object: none may outlive it.
    m_queueActive = false;
    // Another client may have taken the hook since; clearing it then would cut off that client's
    // callback.
    if (s_newUserHookOwner == this) {
        s_newUserHookOwner = nullptr;
        Requests::PlayersRequest::SetNewUserCreatedServerCallback(nullptr);
    }
    for (const Engine::RoutineHandle& h : m_routines) StopRoutine(h);
    StopRoutine(m_tickerRoutine);
    for (auto& [key, http] : m_inFlight) {
        if (http) http->Abort();
    }
}

void Server::Initialise(IDelegate* serverDelegate) {
    // Stored first because RegisterServerObjects calls it; null is allowed there.
    m_delegate = serverDelegate;
    m_environments.Load();
    m_signer.LoadIdentity();
    RegisterServerObjects();
    StartQueue();
    m_cacheVersioning.AddObjectsTypesToKeepInCache();
    InitialiseCache();
    // The player creation tells this client its new identity before its caller hears of it.
    s_newUserHookOwner = this;
    Requests::PlayersRequest::SetNewUserCreatedServerCallback(
        [this](const ResponseObjectHandler& answer) {
            if (s_newUserHookOwner == this) SaveNewPlayerCreatedAuthDetails(answer);
        });
}

void Server::InitialiseCache() {
    InitialiseCache(TNCore::Utils::Application::GetApplicationVersion());
}

void Server::DoOnApplicationPause(bool paused) {
    // Resuming does nothing here. On pause the cache is written with threaded off, as a paused
    // process may get no time to finish a background write.
    if (!paused) return;
    WriteOutCache(false);
    if (!m_queuePaused) CheckQueue();
}

void Server::WriteOutCache(bool threaded) {
    (void)m_serverCache.WriteOutSerializeCache(threaded);
}

void Server::RegisterServerObjects() {
    // The game's types first: the first registration of a name wins.
    if (m_delegate) m_delegate->RegisterServerObjects();
    using namespace Requests;
    // The names are the type texts that ResponseObjectHandler::Parse passes to the factory, so
    // "bank" gives a Bank unless the delegate has registered that name. "game" is also the type
    // Parse gives the settings helper.
    ServerObjectFactory::RegisterType<Player>("player");
    ServerObjectFactory::RegisterType<TNGameSettings::GameSettings>("game");
    ServerObjectFactory::RegisterType<Product>("product");
    ServerObjectFactory::RegisterType<Bank>("bank");
    ServerObjectFactory::RegisterType<Currency>("currency");
    ServerObjectFactory::RegisterType<ProductCategory>("product_category");
    ServerObjectFactory::RegisterType<InventoryItem>("inventory_item");
    ServerObjectFactory::RegisterType<Inventory>("base_inventory");
    ServerObjectFactory::RegisterType<InventoryGroup>("inventory_group");
    ServerObjectFactory::RegisterType<InventoryCategory>("inventory_item_category");
    ServerObjectFactory::RegisterType<PurchaseRule>("purchase_rule");
    ServerObjectFactory::RegisterType<ItemRarity>("item_rarity");
    ServerObjectFactory::RegisterType<MutationHistoryData>("mutation_history_data");
    ServerObjectFactory::RegisterType<ProductSpecialOffer>("product_special_offer");
    ServerObjectFactory::RegisterType<CrossPromotionAd>("cross_promotion_ad");
    ServerObjectFactory::RegisterType<CrossPromotionLocationInfo>("cross_promotion_location");
    ServerObjectFactory::RegisterType<GDPRConsentRecord>("gdpr_consent_record");
}

// For example, a device time of 1000000 with an offset of -2500 gives 997500.
std::int64_t Server::GetServerAdjustedEpochTimeMills() const {
    return TNCore::Utils::TimeUtils::GetEpochTimeMills() + m_lastServerTimeOffset;
}

// Without a current world or a routine helper the routine is not started and a default handle
// comes back.
Engine::RoutineHandle Server::Run(Engine::Routine routine) {
    if (!Engine::World::Current()) return {};
    TNCore::Utils::RoutineHelper* helper = TNCore::Utils::RoutineHelper::Instance();
    if (!helper) return {};
    Engine::RoutineHandle handle = helper->Run(std::move(routine));
    // Forget routines that ended, so the list stays small.
    std::erase_if(m_routines, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
    // A routine can end within the call that starts it and then needs no entry.
    if (handle.IsRunning()) m_routines.push_back(handle);
    return handle;
}

void Server::StopRoutine(const Engine::RoutineHandle& handle) {
    if (!handle.IsRunning()) return;
    if (TNCore::Utils::RoutineHelper* helper = TNCore::Utils::RoutineHelper::Instance())
        helper->Stop(handle);
}

}  // namespace TNServer
