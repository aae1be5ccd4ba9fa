/*
 * Gets the install's player from the backend and keeps the device's identifiers in step with it.
 * Initialise stores the services and then creates or fetches the player through the player server,
 * whose answers come back as PlayerCreated or HandlePlayer. Both pass through SetPlayer, which
 * keeps the document and asks once for the advertising identifier. Uploads compare against that
 * document, so they do nothing until one has arrived.
 */
#include "backend/Player/PlayerHandler.h"

#include <algorithm>
#include <cctype>

#include "backend/Documents/GDPRConsentRecord.h"
#include "backend/ResponseObjectHandler.h"
#include "backend/ServerEvents.h"
#include "core/Device/AppDelegateLoudspeaker.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Revovavo.h"
#include "core/Services/IClientABTestSystem.h"
#include "core/Services/IGDPRManager.h"
#include "core/Services/IServer.h"
#include "core/Utils/Encryption.h"
#include "engine/io/Log.h"
#include "monetisation/Analytics/Schemas.h"
#include "platform/IAdvertisingId.h"
#include "platform/Services.h"

namespace TNServer::Player {

// The shared cell holds a pointer to this handler. Platform callbacks keep a weak reference to the
// cell, not to the handler, which may be gone when they run.
PlayerHandler::PlayerHandler() : m_alive(std::make_shared<PlayerHandler*>(this)) {}

PlayerHandler::~PlayerHandler() {
    *m_alive = nullptr;
    if (m_listening)
        TNCore::Utils::AppDelegateLoudspeaker::RegisteredForRemoteNotifications().Remove(
            this, &PlayerHandler::GotNotificationToken);
}

void PlayerHandler::Initialise(IServer* server,
                               TNCore::Utils::DeviceSettingsManager* deviceSettings,
                               IClientABTestSystem* clientABTestSystem) {
    m_server = server;
    m_deviceSettingsManager = deviceSettings;
    m_playerServer = std::make_unique<Requests::PlayerServer>(this);
    // A second Initialise must not register again, or one token would be handled twice. The flag
    // also tells the destructor whether there is a listener to remove.
    if (!m_listening) {
        TNCore::Utils::AppDelegateLoudspeaker::RegisteredForRemoteNotifications().Add(
            this, &PlayerHandler::GotNotificationToken);
        m_listening = true;
    }
    // Comes last because CreateOrGetPlayer returns without doing anything unless the server and
    // the player server are both set.
    CreateOrGetPlayer(clientABTestSystem);
}

void PlayerHandler::CreateOrGetPlayer(IClientABTestSystem* clientABTestSystem) {
    if (!m_server || !m_playerServer) return;
    const std::string playerId = m_server->GetAuthPlayerId();
    if (playerId.empty()) {
        if (!m_server->IsAuthIdentityKnown()) {
            // A new player would replace the one the unreadable store may hold.
            Engine::Log::Warning(
                "backend player: the stored identity is unknown (preferences unreadable); no new "
                "player is created this run");
            return;
        }
        CreatePlayer(clientABTestSystem);
    } else {
        m_playerServer->GetPlayer(m_server, playerId);
    }
}

void PlayerHandler::CreatePlayer(IClientABTestSystem* clientABTestSystem) {
    if (!m_server || !m_playerServer) return;
    // Without an A/B test system the groups stay nullopt, and the player is still created.
    std::optional<TNCore::Utils::JsonTable> groups;
    if (clientABTestSystem) groups = clientABTestSystem->AssignGroups();
    m_playerServer->CreatePlayer(m_server, groups);
}

void PlayerHandler::HandlePlayer(const std::shared_ptr<Requests::Player>& player,
                                 const ResponseObjectHandler& answer) {
    // A null player leaves the stored one in place, but the consent record of the answer is handed
    // on all the same.
    SetPlayer(player);
    if (m_gdprManager)
        m_gdprManager->SetConsentRecord(answer.GetHelperObject<Requests::GDPRConsentRecord>());
}

void PlayerHandler::PlayerCreated(const std::shared_ptr<Requests::Player>& player) {
    // The new-user hook has stored the new identity before this runs.
    if (auto* analytics = TNCore::Revovavo::Instance().Analytics()) {
        // The id is set before the event is added, so that the event is recorded with the new
        // player's id already known to analytics.
        if (m_server) analytics->SetPlayerID(m_server->GetAuthPlayerId());
        analytics->AddClosedEvent(std::make_shared<TNAnalytics::PlayerCreatedSchema>());
    }
    // The document is stored before the event goes out, so a listener that calls GetPlayer finds
    // the new player.
    SetPlayer(player);
    ServerEvents::SendNewPlayer(player);
}

void PlayerHandler::SetPlayer(const std::shared_ptr<Requests::Player>& player) {
    if (!player) return;
    m_player = player;
    if (m_requestedAdvertisingIDThisBoot) return;
    // Set before the service is looked up, so a missing service or a failed lookup is not tried
    // again when a later player document arrives.
    m_requestedAdvertisingIDThisBoot = true;
    auto advertising = Platform::Services::Get<Platform::IAdvertisingId>();
    if (!advertising) return;
    std::weak_ptr<PlayerHandler*> target = m_alive;
    advertising->RequestAdvertisingId(
        [target](const std::string& id, bool tracking, const std::string& error) {
            // Both checks are needed: lock() fails once the cell is freed, and the inner pointer
            // is null once the destructor has begun.
            if (auto h = target.lock(); h && *h)
                (*h)->GotAdvertisingIdentifier(id, tracking, error);
        });
}

void PlayerHandler::GotAdvertisingIdentifier(const std::string& identifier, bool trackingEnabled,
                                             const std::string& error) {
    if (!trackingEnabled) return;
    // A failed lookup has no identifier: the hash of nothing would overwrite the player's id.
    if (identifier.empty() || !error.empty()) return;
    // The hash depends on letter case, so "ab-1" and "AB-1" would give different values.
    // Upper-casing first gives one identifier one hash, which keeps the comparison below from
    // causing needless uploads.
    std::string upper = identifier;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::string value = TNCore::Utils::Encryption::CalculateMD5Hash(upper);
    if (!m_player || !m_server || !m_playerServer) return;
    // An absent id counts as different and is uploaded.
    if (m_player->advertisingID && *m_player->advertisingID == value) return;
    m_playerServer->UpdatePlayerAdvertisingID(m_server->GetAuthPlayerId(), value);
}

void PlayerHandler::GotNotificationToken(const std::string& token) {
    if (!m_playerServer || !m_player || !m_server) return;
    if (m_player->pushNotificationToken && *m_player->pushNotificationToken == token) return;
    m_playerServer->UpdatePlayerNotificationToken(m_server->GetAuthPlayerId(), token);
}

}  // namespace TNServer::Player
