#pragma once
// Events of the backend client that other services listen to.

#include <memory>

#include "engine/Event.h"

namespace TNServer {

namespace Requests {
class Player;
}

class ServerEvents {
public:
    /// Raised once, when the backend has created this install's player.
    static inline Engine::Event<const std::shared_ptr<Requests::Player>&> NewPlayer;

    static void SendNewPlayer(const std::shared_ptr<Requests::Player>& player) {
        if (!NewPlayer.IsEmpty()) NewPlayer.Invoke(player);
    }
};

}  // namespace TNServer
