#include "backend/Requests/GameSettingsRequest.h"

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
    if (!backend) return;
    backend->QueueRequest(Build(options), options.requestGroupId.value_or(std::string()),
                          std::move(onError), std::move(onSuccess), std::move(onCache),
                          options.cacheTimeOut, RESPONSE_TIME_OUT);
}

}  // namespace TNServer::Requests
