#pragma once
// Events of the backend client that other services listen to.

#include <memory>

#include "engine/scene/Event.h"

namespace TNServer {

namespace Requests {
class Player;
}

class ServerEvents {
public:
    /// Raised once, when the backend has created this install's player.
    static inline Engine::Event<const std::shared_ptr<Requests::Player>&> NewPlayer;
    /// Declared for playable ads; nothing in this game raises it.
    static inline Engine::Event<> PlayableAdShown;

    static void SendNewPlayer(const std::shared_ptr<Requests::Player>& player) {
        if (!NewPlayer.IsEmpty()) NewPlayer.Invoke(player);
    }
    static void SendNewPlayerEvent(const std::shared_ptr<Requests::Player>& player) {
        SendNewPlayer(player);
    }
    static void SendPlayableAdShownEvent() {
        if (!PlayableAdShown.IsEmpty()) PlayableAdShown.Invoke();
    }
};

}  // namespace TNServer
