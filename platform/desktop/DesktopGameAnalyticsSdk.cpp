/*
 * Turns analytics calls into log entries under one SDK name, with the arguments as ordered JSON.
 * No state is kept between calls, so nothing checks that Initialize came first, and a null log
 * makes each call do nothing.
 */
#include "platform/desktop/DesktopGameAnalyticsSdk.h"

namespace Platform {

using Json = nlohmann::ordered_json;

DesktopGameAnalyticsSdk::DesktopGameAnalyticsSdk(std::shared_ptr<SdkCallLog> log)
    : m_log(std::move(log)) {}

void DesktopGameAnalyticsSdk::Initialize() {
    if (m_log) m_log->Append(SDK_NAME, "Initialize");
}

void DesktopGameAnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& p1,
                                                  const std::string& p2, const std::string& p3) {
    if (!m_log) return;
    // The three strings share one array in argument order, empty ones included, so positions stay
    // fixed.
    m_log->Append(SDK_NAME, "AddProgressionEvent",
                  Json{{"status", ToString(status)}, {"progression", Json::array({p1, p2, p3})}});
}

void DesktopGameAnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& p1,
                                                  const std::string& p2, const std::string& p3,
                                                  int score) {
    if (!m_log) return;
    // Same call name as the overload without a score; only the "score" key tells the entries
    // apart, and a score of 0 is still written.
    m_log->Append(SDK_NAME, "AddProgressionEvent",
                  Json{{"status", ToString(status)},
                       {"progression", Json::array({p1, p2, p3})},
                       {"score", score}});
}

void DesktopGameAnalyticsSdk::AddDesignEvent(const std::string& eventName) {
    if (m_log) m_log->Append(SDK_NAME, "AddDesignEvent", Json{{"eventName", eventName}});
}

}  // namespace Platform
