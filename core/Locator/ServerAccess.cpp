/*
 * Requests, cache writing and player or environment queries go to the backend client, and group
 * lookups go to the separate A/B test system. Either service can be missing without affecting the
 * other's calls.
 */
#include "core/Locator/ServerAccess.h"

namespace TNCore {

Revovavo::ServerAccess::ServerAccess(TNServer::IServer* server,
                                     TNServer::IClientABTestSystem* clientABTestSystem)
    : m_server(server), m_clientABTestSystem(clientABTestSystem) {}

// `onFinished` and `onCache` have the same type, so swapping them compiles. The two timeouts
// differ in unit: five seconds is 5000 for `cacheTimeOutMs` but 5 for `responseTimeOutSeconds`.
std::string Revovavo::ServerAccess::AddRequest(const TNServer::Request& request,
                                               const std::string& requestGroupId,
                                               TNServer::IServer::ErrorCallback onError,
                                               TNServer::IServer::ResponseCallback onFinished,
                                               TNServer::IServer::ResponseCallback onCache,
                                               std::int64_t cacheTimeOutMs,
                                               float responseTimeOutSeconds) {
    auto* server = m_server.Get();
    if (!server) return {};
    return server->QueueRequest(request, requestGroupId, std::move(onError), std::move(onFinished),
                                std::move(onCache), cacheTimeOutMs, responseTimeOutSeconds);
}

void Revovavo::ServerAccess::WriteOutCache() {
    if (auto* server = m_server.Get()) server->WriteOutCache(false);
}

// Derived from the id alone: a missing client gives an empty id and so false, and any non-empty id
// gives true.
bool Revovavo::ServerAccess::GetHasAuthPlayer() const {
    return !GetPlayerID().empty();
}

std::string Revovavo::ServerAccess::GetPlayerID() const {
    auto* server = m_server.Get();
    return server ? server->GetAuthPlayerId() : std::string();
}

// A missing client reads as not live, the same answer as a test environment.
bool Revovavo::ServerAccess::GetIsLiveEnvironment() const {
    auto* server = m_server.Get();
    return server && server->IsCurrentEnvironmentLive();
}

// An empty result can mean that the A/B system is missing, so callers should treat it as no group.
std::string Revovavo::ServerAccess::GetClientABGroupIDFromTestID(const std::string& testId) const {
    auto* system = m_clientABTestSystem.Get();
    return system ? system->GetGroupIDFromTestID(testId) : std::string();
}

}  // namespace TNCore
