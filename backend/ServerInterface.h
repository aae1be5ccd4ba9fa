#pragma once
// Component of the start-up scene that carries the backend client's editor-set references: the
// force-upgrade pop-up template, the forced A/B selection template and the client A/B asset,
// each a resource path. The game derives from it to register its own document types.

#include <memory>
#include <string>

#include "backend/ClientAB/ClientABTestScriptable.h"
#include "core/Services/IServer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace TNServer {

class ServerInterface : public Engine::Component, public IServer::IDelegate {
public:
    static void Reflect(Engine::FieldList& fields) {
        fields.Field("m_templateForceUpgradePopUp", &ServerInterface::m_templateForceUpgradePopUp)
            .Field("m_templateForceABSystem", &ServerInterface::m_templateForceABSystem)
            .Field("m_clientAB", &ServerInterface::m_clientAB);
    }

    void RegisterServerObjects() override {}
    std::string GetForceUpgradePopUp() override { return m_templateForceUpgradePopUp; }
    std::string GetForceABSystemTemplate() override { return m_templateForceABSystem; }
    /// The asset at `m_clientAB`, loaded once; none when no path is set or it is unusable.
    std::shared_ptr<const ClientAB::ClientABTestScriptable> GetClientAB() override;

    std::string m_templateForceUpgradePopUp;
    std::string m_templateForceABSystem;
    /// Resource path of the client A/B tests ("Configs/ClientABTests"); empty for none.
    std::string m_clientAB;

private:
    std::shared_ptr<const ClientAB::ClientABTestScriptable> m_loaded;
    std::string m_loadedPath;
    bool m_tried = false;
};

}  // namespace TNServer
