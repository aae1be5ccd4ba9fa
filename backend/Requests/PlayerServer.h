#pragma once
// Request server of the player: creates, fetches and updates the player on "users" and turns
// each outcome into a call on the player handler.

#include <memory>
#include <optional>
#include <string>

#include "backend/Documents/Player.h"
#include "backend/IBackendClient.h"
#include "backend/Requests/BaseServer.h"
#include "core/Utils/JsonValue.h"

namespace TNServer {
class ResponseObjectHandler;
}

namespace TNServer::Requests {

class PlayerServer : public BaseServer {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        /// A fetched or updated player (none when the first hit is not a player) and its answer.
        virtual void HandlePlayer(const std::shared_ptr<Player>& player,
                                  const ResponseObjectHandler& answer) = 0;
        /// The player the backend has just created (none when the first hit is not a player).
        virtual void PlayerCreated(const std::shared_ptr<Player>& player) = 0;
        /// Any failure of these requests, without details.
        virtual void Error() = 0;
    };

    explicit PlayerServer(IDelegate* delegate);

    /// Creates the player on `backend`, with the device language and the A/B groups drawn now.
    void CreatePlayer(IBackendClient* backend,
                      const std::optional<TNCore::Utils::JsonTable>& clientABGroups);
    void GetPlayer(IBackendClient* backend, const std::string& playerID);
    void UpdatePlayerAdvertisingID(const std::string& playerID, const std::string& advertisingID);
    void UpdatePlayerNotificationToken(const std::string& playerID, const std::string& token);
    void UpdatePlayer(const std::string& playerID, const std::string& countryCode);
    void UpdatePlayerVendorID(const std::string& playerID, const std::string& vendorID);
    /// Sends the acquisition record; its outcome is ignored.
    void UpdateAcquisition(const std::string& playerID,
                           std::shared_ptr<Player::Acquisition> acquisition);

private:
    void Update(const std::string& playerID, Text country, Text notificationToken,
                Text advertisingID, Text vendorID);
    IBackendClient::ErrorCallback ErrorCallback() const;
    IBackendClient::ResponseCallback HandleCallback() const;

    IDelegate* m_delegate;
    // Callbacks of requests still queued when the server goes check this and do nothing.
    std::shared_ptr<IDelegate*> m_alive;
};

}  // namespace TNServer::Requests
