#pragma once
// Makes sure the install has a backend player: on the first run it creates the player (with the
// client A/B groups drawn now), on later runs it fetches the stored one. It keeps the player
// document, uploads the advertising identifier and the push token when the backend's copy
// differs, hands the player's consent record to the consent manager, and raises
// ServerEvents::NewPlayer once when the backend has created the player. Main thread only.

#include <memory>
#include <string>

#include "backend/Documents/Player.h"
#include "backend/Requests/PlayerServer.h"
#include "core/Services/IPlayerHandler.h"

namespace TNServer::Player {

class PlayerHandler : public IPlayerHandler, public Requests::PlayerServer::IDelegate {
public:
    PlayerHandler();
    ~PlayerHandler() override;

    // IPlayerHandler
    /// Keeps the client, makes the player server, listens for push tokens, then creates or
    /// fetches the player.
    void Initialise(IServer* server, TNCore::Utils::DeviceSettingsManager* deviceSettings,
                    IClientABTestSystem* clientABTestSystem) override;
    void SetGDPRManager(TNGDPR::IGDPRManager* gdprManager) override { m_gdprManager = gdprManager; }

    /// Creates the player when no player id is stored, else fetches it.
    void CreateOrGetPlayer(IClientABTestSystem* clientABTestSystem);
    /// Draws the client A/B groups and asks the backend to create the player with them.
    void CreatePlayer(IClientABTestSystem* clientABTestSystem);

    // PlayerServer::IDelegate
    void HandlePlayer(const std::shared_ptr<Requests::Player>& player,
                      const ResponseObjectHandler& answer) override;
    void PlayerCreated(const std::shared_ptr<Requests::Player>& player) override;
    /// A failed creation or fetch is not retried in this process.
    void Error() override {}

    /// Keeps the player; the first time in the process also asks for the advertising identifier.
    void SetPlayer(const std::shared_ptr<Requests::Player>& player);
    /// Uploads MD5(upper-case identifier) when tracking is enabled, the lookup succeeded and the
    /// player's copy differs.
    void GotAdvertisingIdentifier(const std::string& identifier, bool trackingEnabled,
                                  const std::string& error);
    /// Uploads a push token that differs from the player's; one that arrives before the player
    /// document is dropped.
    void GotNotificationToken(const std::string& token);

    const std::shared_ptr<Requests::Player>& GetPlayer() const { return m_player; }

private:
    std::unique_ptr<Requests::PlayerServer> m_playerServer;
    std::shared_ptr<Requests::Player> m_player;
    bool m_requestedAdvertisingIDThisBoot = false;
    bool m_sentCountryCode = false;
    IServer* m_server = nullptr;
    TNCore::Utils::DeviceSettingsManager* m_deviceSettingsManager = nullptr;
    TNGDPR::IGDPRManager* m_gdprManager = nullptr;
    bool m_listening = false;
    // Answers of the platform that arrive after the handler is gone check this.
    std::shared_ptr<PlayerHandler*> m_alive;
};

}  // namespace TNServer::Player
