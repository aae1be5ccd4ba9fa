/*
 * Loads the client A/B asset on demand and hands later callers the same shared object.
 */
#include "backend/ServerInterface.h"

namespace TNServer {

std::shared_ptr<const ClientAB::ClientABTestScriptable> ServerInterface::GetClientAB() {
    if (m_clientAB.empty()) return nullptr;
    // A failed load is remembered too, and retried only when the path changes.
    if (!m_tried || m_loadedPath != m_clientAB) {
        m_tried = true;
        m_loadedPath = m_clientAB;
        m_loaded = ClientAB::ClientABTestScriptable::Load(m_clientAB);
    }
    return m_loaded;
}

ENGINE_REGISTER_COMPONENT(ServerInterface, "TNServer.ServerInterface");

}  // namespace TNServer
