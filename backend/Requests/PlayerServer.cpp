/*
 * Translates player operations into PlayersRequest calls and their answers into delegate calls.
 * Creation and fetch run on the client passed in, while the updates take no client and go through
 * the shared queue. The four single-value updates all pass through Update, which leaves the other
 * values unset. Apart from the acquisition upload, the callbacks reach the delegate through a weak
 * reference to m_alive and do nothing once the server is destroyed.
 */
#include "backend/Requests/PlayerServer.h"

#include "backend/Requests/PlayersRequest.h"
#include "backend/ResponseObjectHandler.h"
#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"

namespace TNServer::Requests {

PlayerServer::PlayerServer(IDelegate* delegate)
    : BaseServer("TNServer.Requests.PlayerServer"),
      m_delegate(delegate),
      m_alive(std::make_shared<IDelegate*>(delegate)) {}

// Shared by creation, fetch and update. The lambda captures the weak pointer instead of `this`, so
// it can run after the server has gone.
IBackendClient::ErrorCallback PlayerServer::ErrorCallback() const {
    std::weak_ptr<IDelegate*> target = m_alive;
    return [target](const TNCore::Utils::JsonTable&) {
        if (auto d = target.lock(); d && *d) (*d)->Error();
    };
}

// Shared by fetch and update. Only the first hit is read as the player; the whole answer goes
// along for whatever else the delegate needs from it.
IBackendClient::ResponseCallback PlayerServer::HandleCallback() const {
    std::weak_ptr<IDelegate*> target = m_alive;
    return [target](const ResponseObjectHandler& answer) {
        if (auto d = target.lock(); d && *d)
            (*d)->HandlePlayer(answer.GetHitFromIndex<Player>(0), answer);
    };
}

void PlayerServer::CreatePlayer(IBackendClient* backend,
                                const std::optional<TNCore::Utils::JsonTable>& clientABGroups) {
    // Stays none when there is no core or the language code is empty; the request then carries a
    // null locale instead of an empty string.
    Text locale;
    if (auto* core = TNCore::Revovavo::Instance().Core()) {
        std::string language = core->DeviceGetLanguageCode();
        if (!language.empty()) locale = std::move(language);
    }
    std::weak_ptr<IDelegate*> target = m_alive;
    PlayersRequest::CreateUser(
        backend, locale, ErrorCallback(),
        [target](const ResponseObjectHandler& answer) {
            if (auto d = target.lock(); d && *d)
                (*d)->PlayerCreated(answer.GetHitFromIndex<Player>(0));
        },
        nullptr, clientABGroups);
}

void PlayerServer::GetPlayer(IBackendClient* backend, const std::string& playerID) {
    // The id is used twice: in this list, which becomes "player_ids", and as the object in the
    // request path.
    PlayersRequest::UsersOptions options({playerID});
    PlayersRequest::GetUsers(backend, playerID, options, ErrorCallback(), HandleCallback(),
                             nullptr);
}

void PlayerServer::Update(const std::string& playerID, Text country, Text notificationToken,
                          Text advertisingID, Text vendorID) {
    // The arguments are positional and share one type, so the compiler won't notice a swap. The
    // four nullopt values stand for auth code, business token, name and Facebook id.
    PlayersRequest::UpdateOptions options(std::move(country), std::nullopt, std::nullopt,
                                          std::nullopt, std::nullopt, std::move(notificationToken),
                                          std::move(advertisingID), std::move(vendorID));
    PlayersRequest::UpdateUser(playerID, options, ErrorCallback(), HandleCallback(), nullptr);
}

void PlayerServer::UpdatePlayerAdvertisingID(const std::string& playerID,
                                             const std::string& advertisingID) {
    Update(playerID, std::nullopt, std::nullopt, advertisingID, std::nullopt);
}

void PlayerServer::UpdatePlayerNotificationToken(const std::string& playerID,
                                                 const std::string& token) {
    Update(playerID, std::nullopt, token, std::nullopt, std::nullopt);
}

// UpdatePlayer("p1", "DE") puts "country" = "DE" on "users/p1", with no other player value; an
// empty code would add no "country" at all.
void PlayerServer::UpdatePlayer(const std::string& playerID, const std::string& countryCode) {
    Update(playerID, countryCode, std::nullopt, std::nullopt, std::nullopt);
}

void PlayerServer::UpdatePlayerVendorID(const std::string& playerID, const std::string& vendorID) {
    Update(playerID, std::nullopt, std::nullopt, std::nullopt, vendorID);
}

void PlayerServer::UpdateAcquisition(const std::string& playerID,
                                     std::shared_ptr<Player::Acquisition> acquisition) {
    PlayersRequest::UpdatePlayerAcquisitionDataOptions options(playerID, std::move(acquisition));
    // Empty handlers rather than the shared ones, so a failed upload does not reach the delegate's
    // Error().
    PlayersRequest::UpdatePlayerAcquisitionData(
        options, [](const TNCore::Utils::JsonTable&) {}, [](const ResponseObjectHandler&) {});
}

}  // namespace TNServer::Requests
