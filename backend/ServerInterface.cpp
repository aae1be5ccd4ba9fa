#include "backend/ServerInterface.h"

#include "engine/Reflection.h"

namespace TNServer {

ENGINE_REGISTER_COMPONENT(ServerInterface, "TNServer.ServerInterface");

void ServerInterface::Reflect(Engine::FieldList& fields) {
    fields.Field("m_templateForceUpgradePopUp", &ServerInterface::m_templateForceUpgradePopUp)
        .Field("m_templateForceABSystem", &ServerInterface::m_templateForceABSystem);
}

}  // namespace TNServer
