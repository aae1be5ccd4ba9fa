#pragma once
// Access to the game settings manager.

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/IGameSettingsManager.h"

namespace TNCore {

class Revovavo::GameSettingsAccess {
public:
    explicit GameSettingsAccess(TNGameSettings::IGameSettingsManager* gameSettingsManager)
        : m_gameSettingsManager(gameSettingsManager) {}

    /// The current settings document, or none without the manager.
    std::shared_ptr<TNGameSettings::GameSettings> GetGameSettings() {
        auto* manager = m_gameSettingsManager.Get();
        return manager ? manager->GetGameSettings() : nullptr;
    }

private:
    ServiceHandle<TNGameSettings::IGameSettingsManager> m_gameSettingsManager;
};

}  // namespace TNCore
