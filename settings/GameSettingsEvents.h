#pragma once
// The settings-updated event: raised after each new settings document has been taken in.
// Listeners re-read what they need from the new document.

#include "engine/scene/Event.h"

namespace TNGameSettings {

class GameSettingsEvents {
public:
    using BasicEvent = void (*)();

    static inline Engine::Event<> GameSettingsUpdated;

    /// Calls every subscribed callback in subscription order; nothing when none is subscribed.
    static void SendGameSettingsUpdatedEvent() {
        if (!GameSettingsUpdated.IsEmpty()) GameSettingsUpdated.Invoke();
    }
};

}  // namespace TNGameSettings
