#pragma once
// The hub through which the pieces of a level tell each other what happened: projectile, cannon,
// check volumes, prize key and game loop on the sending side; game screen, multi-shot, key tray
// and recolouring on the listening side. Listeners subscribe while their component exists.
// Every send runs the listeners present when it began, in subscription order, on the main thread.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/scene/Event.h"

class GameplayEvents {
public:
    using BasicDelegate = Engine::Event<>;
    using Vector3Delegate = Engine::Event<glm::vec3>;
    // Declared for listeners that take one value; no event of the hub uses them.
    using IntDelegate = Engine::Event<int32_t>;
    using StringDelegate = Engine::Event<std::string>;
    using BoolDelegate = Engine::Event<bool>;
    using FloatDelegate = Engine::Event<float>;
    using LongDelegate = Engine::Event<int64_t>;

    GameplayEvents() = default;

    static BasicDelegate BulletDestroyedEvent;
    static BasicDelegate RecolourEvent;
    static BasicDelegate OutOfShotsEvent;
    static BasicDelegate UpdateProgressBarEvent;
    static BasicDelegate LevelLoadedEvent;
    static BasicDelegate SphereTriggeredEvent;
    static Vector3Delegate KeySliced;
    static BasicDelegate RetryPressed;
    static BasicDelegate BeforeSceneCleaned;
    static BasicDelegate LevelComplete;
    static BasicDelegate GameOver;
    static BasicDelegate RestartedGame;
    static BasicDelegate GameStarted;

    static void SendBulletDestroyedEvent() { BulletDestroyedEvent.Invoke(); }
    static void SendRecolourEvent() { RecolourEvent.Invoke(); }
    static void SendOutOfShotsEvent() { OutOfShotsEvent.Invoke(); }
    static void SendUpdateProgressBarEvent() { UpdateProgressBarEvent.Invoke(); }
    static void SendLevelLoadedEvent() { LevelLoadedEvent.Invoke(); }
    static void SendSphereTriggeredEvent() { SphereTriggeredEvent.Invoke(); }
    static void SendKeySliced(const glm::vec3& position) { KeySliced.Invoke(position); }
    static void SendRetryPressed() { RetryPressed.Invoke(); }
    static void SendBeforeSceneCleaned() { BeforeSceneCleaned.Invoke(); }
    static void SendLevelCompleteEvent() { LevelComplete.Invoke(); }
    static void SendGameOverEvent() { GameOver.Invoke(); }
    static void SendRestartGameEvent() { RestartedGame.Invoke(); }
    static void SendGameStartedEvent() { GameStarted.Invoke(); }

    /// Drops every listener of every event (test isolation and a full game restart).
    static void ClearAll();
};
