#pragma once
// What the framework core relies on of the game settings manager (built with the settings issue).

namespace TNGameSettings {

class GameSettings;

class IGameSettingsManager {
public:
    /// Implemented by the scene's `GameSettingsInterface`: the editor-made default document.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
    };

    virtual ~IGameSettingsManager() = default;
    virtual void Initialise(IDelegate* settingsDelegate) = 0;
    /// The current settings document (may start a refresh); none only before initialisation.
    virtual GameSettings* GetGameSettings() = 0;
};

}  // namespace TNGameSettings
