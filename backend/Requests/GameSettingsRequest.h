#pragma once
// The settings request: GET "games-settings", answerable from the cached settings document.

#include "backend/IBackendClient.h"
#include "backend/Request.h"
#include "backend/Requests/BaseOptions.h"

namespace TNServer::Requests {

class GameSettingsRequest {
public:
    static inline const char* const ENDPOINT = "games-settings";
    /// Object id of the cached settings document that can answer the request.
    static inline const char* const CACHE_OBJECT_ID = "settings";
    /// Every request of the system is queued without a response time-out.
    static constexpr float RESPONSE_TIME_OUT = -1.f;

    /// The request as sent: method, endpoint, cache fields and the options' arguments.
    static Request Build(const BaseOptions& options);
    /// Builds the request and queues it with the options' group id and cache time-out. Without a
    /// backend client nothing happens and no callback runs.
    static void RequestGameSettings(IBackendClient* backend, const BaseOptions& options,
                                    IBackendClient::ErrorCallback onError,
                                    IBackendClient::ResponseCallback onSuccess,
                                    IBackendClient::ResponseCallback onCache);
};

}  // namespace TNServer::Requests
