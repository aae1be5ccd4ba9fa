#pragma once
// Access to the backend client and the client A/B groups. Every operation answers the caller's
// default when the service is missing.

#include <cstdint>
#include <string>

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/IClientABTestSystem.h"
#include "core/Services/IServer.h"

namespace TNCore {

class Revovavo::ServerAccess {
public:
    ServerAccess(TNServer::IServer* server, TNServer::IClientABTestSystem* clientABTestSystem);

    /// `Server::QueueRequest` with the same arguments; the queue key, or empty (and no callback
    /// ever) without a backend client.
    std::string AddRequest(const TNServer::Request& request, const std::string& requestGroupId,
                           TNServer::IServer::ErrorCallback onError,
                           TNServer::IServer::ResponseCallback onFinished,
                           TNServer::IServer::ResponseCallback onCache, std::int64_t cacheTimeOutMs,
                           float responseTimeOutSeconds);
    /// Writes the document cache file at once, on the calling thread.
    void WriteOutCache();
    bool GetHasAuthPlayer() const;
    /// The backend player id, empty before the player exists.
    std::string GetPlayerID() const;
    bool GetIsLiveEnvironment() const;
    std::string GetClientABGroupIDFromTestID(const std::string& testId) const;

private:
    ServiceHandle<TNServer::IServer> m_server;
    ServiceHandle<TNServer::IClientABTestSystem> m_clientABTestSystem;
};

}  // namespace TNCore
