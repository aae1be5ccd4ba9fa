/*
 * Loads the default settings document when first asked and gives later callers the same shared
 * object.
 */
#include "settings/GameSettingsInterface.h"

namespace TNGameSettings {

std::shared_ptr<GameSettings> GameSettingsInterface::GetGameSettings() {
    if (m_gameSettingsScriptable.empty()) return nullptr;
    // m_tried also remembers a failed load, so a bad path is not loaded and logged again on each
    // call; a changed path is tried afresh.
    if (!m_tried || m_loadedPath != m_gameSettingsScriptable) {
        m_tried = true;
        m_loadedPath = m_gameSettingsScriptable;
        m_loaded = GameSettingsScriptable::Load(m_gameSettingsScriptable);
    }
    return m_loaded ? m_loaded->gameSettings : nullptr;
}

ENGINE_REGISTER_COMPONENT(GameSettingsInterface, "TNGameSettings.GameSettingsInterface");

}  // namespace TNGameSettings
