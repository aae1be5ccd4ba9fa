#pragma once
// Owner of the one current settings document. It starts from the editor-made default document
// (or the class defaults), refreshes from the backend lazily — on a read, when the last success
// is more than GAME_SETTINGS_REQUEST_DELAY old and nothing is in flight — takes a cached copy at
// once while the network answer is pending, swaps the whole document when an answer arrives and
// raises GameSettingsEvents::GameSettingsUpdated. A new backend player makes it fetch again at
// once. The backend is reached through the server access object; without one the default
// document stays. Main thread only.

#include <cstdint>
#include <memory>

#include "backend/Requests/GameSettingsServer.h"
#include "core/Services/IGameSettingsManager.h"
#include "engine/scene/Routine.h"
#include "settings/GameSettings.h"

namespace TNServer::Requests {
class Player;
}

namespace TNGameSettings {

class GameSettingsManager : public IGameSettingsManager,
                            public TNServer::Requests::GameSettingsServer::IDelegate {
public:
    /// Gives the editor-made default document (GameSettingsInterface).
    using IDelegate = IGameSettingsManager::IDelegate;

    /// Milliseconds between successful fetches.
    static constexpr std::int64_t GAME_SETTINGS_REQUEST_DELAY = 600000;
    /// Milliseconds a cached answer counts as fresh once settings were had.
    static constexpr std::int32_t GAME_SETTINGS_REQUEST_CACHE_TIME = 540000;

    GameSettingsManager() = default;
    ~GameSettingsManager() override;
    GameSettingsManager(const GameSettingsManager&) = delete;
    GameSettingsManager& operator=(const GameSettingsManager&) = delete;

    /// Takes the default document (the delegate's, else class defaults), listens for a new
    /// player and makes the request server. Sends nothing.
    void Initialise(IDelegate* delegate) override;

    /// The current document, never none. Starts a refresh first when it is due.
    std::shared_ptr<GameSettings> GetGameSettings() override;
    /// Asks the backend for the settings; a cached answer counts as fresh for
    /// GAME_SETTINGS_REQUEST_CACHE_TIME once settings were had, else not at all.
    void RequestGameSettings();
    /// Forgets the last success and fetches at once, even while a request is in flight.
    void HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>& player);
    /// Forgets the last success without fetching.
    void InvalidateSettings();
    bool HasSettings() const { return m_hasSettings; }
    bool IsRequestSent() const { return m_requestSent; }
    /// UTC epoch milliseconds of the last successful answer; 0 before one.
    std::int64_t GetLastGameSettingsRequestTime() const { return m_lastGameSettingsRequestTime; }

    /// Waits while a request is in flight, then reads the settings once (starting a refresh when
    /// due). Host it on a behaviour:
    /// `host->StartRoutine(GameSettingsManager::RepeatGameSettings(m))`.
    static Engine::Routine RepeatGameSettings(GameSettingsManager* manager);

    // Outcomes of the settings request.
    void GetGameSettingsSuccess(const TNServer::ResponseObjectHandler& answer) override;
    void GetGameSettingsCache(const TNServer::ResponseObjectHandler& answer) override;
    void GetGameSettingsFail() override;

private:
    std::shared_ptr<GameSettings> m_gameSettings;
    std::int64_t m_lastGameSettingsRequestTime = 0;
    bool m_requestSent = false;
    bool m_hasSettings = false;
    IDelegate* m_delegate = nullptr;
    std::unique_ptr<TNServer::Requests::GameSettingsServer> m_server;
    bool m_listening = false;
};

}  // namespace TNGameSettings
