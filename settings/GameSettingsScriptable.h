#pragma once
// The editor-made default settings document: a JSON text resource (for example
// "Configs/DefaultGameSettings") holding a settings document in the backend's form.

#include <memory>
#include <string>
#include <string_view>

#include "settings/GameSettings.h"

namespace TNGameSettings {

/// Base of the assets that carry a default settings document.
class GameSettingsScriptableBase {
public:
    virtual ~GameSettingsScriptableBase() = default;
};

class GameSettingsScriptable : public GameSettingsScriptableBase {
public:
    /// The document the asset sets; never none for a loaded asset.
    std::shared_ptr<GameSettings> gameSettings;

    /// Loads the asset from a text resource; none (with the reason logged) when the resource is
    /// missing, is not a JSON object, or holds a value its key cannot take.
    static std::shared_ptr<GameSettingsScriptable> Load(const std::string& resourcePath);
    /// The same from the text itself; `error` gets the reason of a none.
    static std::shared_ptr<GameSettingsScriptable> FromText(std::string_view text,
                                                            std::string& error);
};

}  // namespace TNGameSettings
