#pragma once
// Component of the start-up scene that carries the editor-set default settings document: the
// resource path of a JSON text asset ("Configs/DefaultGameSettings").

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "settings/GameSettingsManager.h"
#include "settings/GameSettingsScriptable.h"

namespace TNGameSettings {

class GameSettingsInterface : public Engine::Component, public IGameSettingsManager::IDelegate {
public:
    static void Reflect(Engine::FieldList& fields) {
        fields.Field("m_gameSettingsScriptable", &GameSettingsInterface::m_gameSettingsScriptable);
    }

    /// The asset's document, loaded once; none when no path is set or the asset is unusable.
    std::shared_ptr<GameSettings> GetGameSettings() override;

    /// Resource path of the default settings document; empty for none.
    std::string m_gameSettingsScriptable;

private:
    std::shared_ptr<GameSettingsScriptable> m_loaded;
    std::string m_loadedPath;
    bool m_tried = false;
};

}  // namespace TNGameSettings
