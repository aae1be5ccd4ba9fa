/*
 * Loads the consent data named by the scene on first request and keeps the result for later calls.
 */
#include "monetisation/Consent/GDPRInterface.h"

namespace TNGDPR {

void GDPRInterface::Reflect(Engine::FieldList& f) {
    f.Field("m_gdprData", &GDPRInterface::m_gdprData)
        .Field("m_templateGDPR", &GDPRInterface::m_templateGDPR);
}

std::shared_ptr<const GDPRData> GDPRInterface::GetGDPRData() {
    if (m_gdprData.empty()) return nullptr;
    // A failed load is kept as well, so a bad path is read and logged once until the path changes.
    if (!m_tried || m_loadedPath != m_gdprData) {
        m_tried = true;
        m_loadedPath = m_gdprData;
        m_loaded = GDPRData::Load(m_gdprData);
    }
    return m_loaded;
}

ENGINE_REGISTER_COMPONENT(GDPRInterface, "TNGDPR.GDPRInterface");

}  // namespace TNGDPR
