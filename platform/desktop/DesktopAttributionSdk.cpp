/*
 * Writes the attribution calls to the log; GetInstance remembers whether its key was non-empty,
 * Connect reports that flag, and with a null log only the flag changes.
 */
#include "platform/desktop/DesktopAttributionSdk.h"

namespace Platform {

using Json = nlohmann::ordered_json;

DesktopAttributionSdk::DesktopAttributionSdk(std::shared_ptr<SdkCallLog> log)
    : m_log(std::move(log)) {}

void DesktopAttributionSdk::GetInstance(const std::string& apiKey) {
    m_hasInstance = !apiKey.empty();
    if (m_log) m_log->Append(SDK_NAME, "GetInstance", Json{{"apiKeyLength", apiKey.size()}});
}

void DesktopAttributionSdk::Connect() {
    if (m_log) m_log->Append(SDK_NAME, "Connect", Json{{"connected", m_hasInstance}});
}

}  // namespace Platform
