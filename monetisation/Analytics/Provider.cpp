/*
 * Decides by event name whether a provider may handle an event, and forwards allowed events to the
 * virtual operation that the concrete provider implements. Each public entry point runs the same
 * CanSendEvent check first, so calling an Internal operation directly bypasses the lists.
 */
#include "monetisation/Analytics/Provider.h"

#include <algorithm>

namespace TNAnalytics {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

bool Provider::IsEventOnWhiteList(const std::string& eventName) const {
    return m_whiteList && Contains(*m_whiteList, eventName);
}

bool Provider::IsEventOnBlackList(const std::string& eventName) const {
    return m_blackList && Contains(*m_blackList, eventName);
}

// A missing white list lets all names through, but one that is set and empty lets none through.
// The black list wins: a name on both lists is refused.
bool Provider::CanSendEvent(const std::string& eventName) const {
    return (!m_whiteList || IsEventOnWhiteList(eventName)) && !IsEventOnBlackList(eventName);
}

void Provider::ClearLists() {
    m_whiteList.reset();
    m_blackList.reset();
}

void Provider::LogAdEvent(const std::string& eventName) {
    if (CanSendEvent(eventName)) LogAdEventInternal(eventName);
}

void Provider::LogEvent(const std::string& eventName, const ParamTable* parameters) {
    if (CanSendEvent(eventName)) LogEventInternal(eventName, parameters);
}

void Provider::LogErrorEvent(const std::string& eventName, const std::string& description) {
    if (CanSendEvent(eventName)) LogErrorEventInternal(eventName, description);
}

void Provider::StartTimedEvent(const std::string& eventName, const ParamTable* parameters) {
    if (CanSendEvent(eventName)) StartTimedEventInternal(eventName, parameters);
}

void Provider::StopTimedEvent(const std::string& eventName) {
    if (CanSendEvent(eventName)) StopTimedEventInternal(eventName);
}

}  // namespace TNAnalytics
