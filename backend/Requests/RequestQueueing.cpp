/*
 * Hands a built request and its callbacks to the queue of a backend client, with QueueOn taking
 * the client it is given and falling back on AddRequest, which asks the locator for one at the
 * time of the call.
 */
#include "backend/Requests/RequestQueueing.h"

#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"

namespace TNServer::Requests {

std::string AddRequest(const Request& request, const std::string& requestGroupId,
                       IBackendClient::ErrorCallback onError,
                       IBackendClient::ResponseCallback onFinished,
                       IBackendClient::ResponseCallback onCache, std::int64_t cacheTimeOut) {
    auto* access = TNCore::Revovavo::Instance().Server();
    if (!access) return {};
    return access->AddRequest(request, requestGroupId, std::move(onError), std::move(onFinished),
                              std::move(onCache), cacheTimeOut, NO_RESPONSE_TIME_OUT);
}

std::string QueueOn(IBackendClient* backend, const Request& request,
                    const std::string& requestGroupId, IBackendClient::ErrorCallback onError,
                    IBackendClient::ResponseCallback onFinished,
                    IBackendClient::ResponseCallback onCache, std::int64_t cacheTimeOut) {
    // The callbacks are moved into just one of the two calls, since a moved-from callback cannot
    // be passed on again.
    if (!backend)
        return AddRequest(request, requestGroupId, std::move(onError), std::move(onFinished),
                          std::move(onCache), cacheTimeOut);
    return backend->QueueRequest(request, requestGroupId, std::move(onError), std::move(onFinished),
                                 std::move(onCache), cacheTimeOut, NO_RESPONSE_TIME_OUT);
}

}  // namespace TNServer::Requests
