/*
 * Describes the settings fetch and queues it by one of two routes: on the client the caller passes
 * or, when that is null, through the service locator. Both routes get the same request, group,
 * callbacks and time-outs.
 */
#include "backend/Requests/GameSettingsRequest.h"

#include "core/Revovavo.h"

namespace TNServer::Requests {

Request GameSettingsRequest::Build(const BaseOptions& options) {
    Request request;
    request.method = "GET";
    request.endpoint = ENDPOINT;
    request.cacheToDisk = true;
    request.cacheObjectIDs = {CACHE_OBJECT_ID};
    options.UpdateArgs(request.requestData.args);
    return request;
}

void GameSettingsRequest::RequestGameSettings(IBackendClient* backend, const BaseOptions& options,
                                              IBackendClient::ErrorCallback onError,
                                              IBackendClient::ResponseCallback onSuccess,
                                              IBackendClient::ResponseCallback onCache) {
    const Request request = Build(options);
    // Options without a group id queue under the empty group name.
    const std::string group = options.requestGroupId.value_or(std::string());
    if (backend) {
        backend->QueueRequest(request, group, std::move(onError), std::move(onSuccess),
                              std::move(onCache), options.cacheTimeOut, RESPONSE_TIME_OUT);
        // The callbacks have been moved from by now, so falling through would queue the request a
        // second time with emptied callbacks.
        return;
    }
    // Without a client of its own the request goes through the service locator (nothing
    // happens while no backend client is registered).
    if (auto* access = TNCore::Revovavo::Instance().Server()) {
        access->AddRequest(request, group, std::move(onError), std::move(onSuccess),
                           std::move(onCache), options.cacheTimeOut, RESPONSE_TIME_OUT);
    }
}

}  // namespace TNServer::Requests
