#include "settings/GameSettingsManager.h"

#include "backend/ResponseObjectHandler.h"
#include "backend/ServerEvents.h"
#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"
#include "core/Utils/TimeUtils.h"
#include "settings/GameSettingsEvents.h"

namespace TNGameSettings {

GameSettingsManager::~GameSettingsManager() {
    if (m_listening)
        TNServer::ServerEvents::NewPlayer.Remove(this, &GameSettingsManager::HandleNewPlayer);
}

void GameSettingsManager::Initialise(IDelegate* delegate) {
    m_delegate = delegate;
    if (!m_listening) {
        TNServer::ServerEvents::NewPlayer.Add(this, &GameSettingsManager::HandleNewPlayer);
        m_listening = true;
    }
    // No client of its own: requests go through the server access object, so a backend
    // registered at start-up serves them and none leaves the default document in place.
    m_server = std::make_unique<TNServer::Requests::GameSettingsServer>(this, nullptr);
    std::shared_ptr<GameSettings> defaults = m_delegate ? m_delegate->GetGameSettings() : nullptr;
    m_gameSettings = defaults ? std::move(defaults) : std::make_shared<GameSettings>();
}

std::shared_ptr<GameSettings> GameSettingsManager::GetGameSettings() {
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    if (now - m_lastGameSettingsRequestTime > GAME_SETTINGS_REQUEST_DELAY && !m_requestSent) {
        RequestGameSettings();
    }
    // Read after the request: a fresh cached answer has already swapped the document.
    if (!m_gameSettings) m_gameSettings = std::make_shared<GameSettings>();
    return m_gameSettings;
}

void GameSettingsManager::RequestGameSettings() {
    if (!m_server) return;  // not initialised
    m_requestSent = true;
    m_server->GetGameSettings(m_hasSettings ? GAME_SETTINGS_REQUEST_CACHE_TIME : 0);
}

void GameSettingsManager::HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>&) {
    m_lastGameSettingsRequestTime = 0;
    m_hasSettings = false;
    RequestGameSettings();
}

void GameSettingsManager::InvalidateSettings() {
    m_lastGameSettingsRequestTime = 0;
    m_hasSettings = false;
}

Engine::Routine GameSettingsManager::RepeatGameSettings(GameSettingsManager* manager) {
    while (manager->m_requestSent) co_await Engine::WaitFrame{};
    manager->GetGameSettings();
}

void GameSettingsManager::GetGameSettingsSuccess(const TNServer::ResponseObjectHandler& answer) {
    m_requestSent = false;
    m_hasSettings = true;
    m_lastGameSettingsRequestTime = TNCore::Utils::TimeUtils::GetEpochTimeMills();

    std::shared_ptr<GameSettings> received = answer.GetHelperObject<GameSettings>();
    if (!received) received = answer.GetHit<GameSettings>(GameSettings::OBJECT_ID);
    if (!received) return;  // keep the current document; the next refresh is due in ten minutes

    m_gameSettings = std::move(received);
    if (auto* server = TNCore::Revovavo::Instance().Server()) server->WriteOutCache();
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
}

void GameSettingsManager::GetGameSettingsCache(const TNServer::ResponseObjectHandler& answer) {
    m_hasSettings = true;
    // The network answer follows, so the request stays in flight and nothing is announced.
    if (auto cached = answer.GetHit<GameSettings>(GameSettings::OBJECT_ID))
        m_gameSettings = std::move(cached);
}

void GameSettingsManager::GetGameSettingsFail() {
    m_requestSent = false;
}

}  // namespace TNGameSettings
