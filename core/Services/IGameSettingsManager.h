#pragma once
// What the framework core relies on of the game settings manager.

#include <memory>

namespace TNGameSettings {

class GameSettings;

class IGameSettingsManager {
public:
    /// Implemented by the scene's `GameSettingsInterface`: the editor-made default document.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        /// The default document, or none (the class defaults then apply).
        virtual std::shared_ptr<GameSettings> GetGameSettings() { return nullptr; }
    };

    virtual ~IGameSettingsManager() = default;
    virtual void Initialise(IDelegate* settingsDelegate) = 0;
    /// The current settings document (may start a refresh); none only before initialisation.
    /// Shared, because a new document replaces it whole while readers may still hold it.
    virtual std::shared_ptr<GameSettings> GetGameSettings() = 0;
};

}  // namespace TNGameSettings
