#pragma once
// The scene object through which the backend client reaches the game: the game's document types
// (registered before the framework's) and the editor-set templates of the forced-upgrade pop-up
// and the forced A/B system. The game derives from it to register its own documents.

#include "core/Services/IServer.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class FieldList;
class GameObject;
}  // namespace Engine

namespace TNServer {

class ServerInterface : public Engine::Behaviour, public IServer::IDelegate {
public:
    static void Reflect(Engine::FieldList& fields);

    /// The game's document types; none here.
    void RegisterServerObjects() override {}
    Engine::GameObject* GetForceUpgradePopUp() const { return m_templateForceUpgradePopUp.Get(); }
    Engine::GameObject* GetForceABSystemTemplate() const { return m_templateForceABSystem.Get(); }

    Engine::Ref<Engine::GameObject> m_templateForceUpgradePopUp;
    Engine::Ref<Engine::GameObject> m_templateForceABSystem;
};

}  // namespace TNServer
