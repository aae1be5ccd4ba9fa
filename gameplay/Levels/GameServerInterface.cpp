/*
 * Ties each document's object type string to its class in the server object factory, taking the
 * string from the class itself so the two can't drift apart.
 */
#include "gameplay/Levels/GameServerInterface.h"

#include "backend/ServerObjectFactory.h"
#include "engine/scene/Reflection.h"
#include "gameplay/Levels/GameRequests.h"

ENGINE_REGISTER_COMPONENT(GameServerInterface, "GameServerInterface");

void GameServerInterface::RegisterServerObjects() {
    TNServer::ServerObjectFactory::RegisterType<GameRequests::Level>(
        GameRequests::Level::OBJECT_TYPE);
    TNServer::ServerObjectFactory::RegisterType<GameRequests::LevelOrder>(
        GameRequests::LevelOrder::OBJECT_TYPE);
}
