#pragma once
// The game's hook into the backend client: registers the level documents' object types before
// the framework registers its own.

#include "backend/ServerInterface.h"

class GameServerInterface : public TNServer::ServerInterface {
public:
    /// "vantro_level" for GameRequests::Level, then "level_order" for GameRequests::LevelOrder.
    void RegisterServerObjects() override;
};
