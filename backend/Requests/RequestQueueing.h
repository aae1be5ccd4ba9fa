#pragma once
// How the request builders hand their requests to the backend client: through the server access
// object of the service locator, or to a client given by the caller (the player requests).

#include <cstdint>
#include <string>

#include "backend/IBackendClient.h"
#include "backend/Request.h"

namespace TNServer::Requests {

/// Every request of the system is queued without a response time-out.
inline constexpr float NO_RESPONSE_TIME_OUT = -1.f;

/// Queues through `Revovavo.ServerAccess.AddRequest`; the queue key, or empty (and no callback
/// ever) while no backend client is registered.
std::string AddRequest(const Request& request, const std::string& requestGroupId,
                       IBackendClient::ErrorCallback onError,
                       IBackendClient::ResponseCallback onFinished,
                       IBackendClient::ResponseCallback onCache, std::int64_t cacheTimeOut);

/// Queues on `backend`, or through the locator when `backend` is none.
std::string QueueOn(IBackendClient* backend, const Request& request,
                    const std::string& requestGroupId, IBackendClient::ErrorCallback onError,
                    IBackendClient::ResponseCallback onFinished,
                    IBackendClient::ResponseCallback onCache, std::int64_t cacheTimeOut);

}  // namespace TNServer::Requests
