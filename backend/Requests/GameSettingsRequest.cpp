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

void GameSettingsRequest::RequestGameSettings(const BaseOptions& options,
                                              IServer::ErrorCallback onError,
                                              IServer::ResponseCallback onSuccess,
                                              IServer::ResponseCallback onCache) {
    auto* server = TNCore::Revovavo::Instance().Server();
    if (!server) return;
    Request request = Build(options);
    server->AddRequest(request, options.requestGroupId.value_or(std::string()), std::move(onError),
                       std::move(onSuccess), std::move(onCache), options.cacheTimeOut,
                       RESPONSE_TIME_OUT);
}

}  // namespace TNServer::Requests
