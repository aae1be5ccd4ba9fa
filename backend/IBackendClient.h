#pragma once
// What the framework's services use of the backend client: queueing a request and writing the
// document cache to disk. The backend client implements it; services that find no client do
// nothing (the game then runs on its defaults).

#include <cstdint>
#include <functional>
#include <string>

#include "core/Utils/JsonValue.h"

namespace TNServer {

class Request;
class ResponseObjectHandler;

class IBackendClient {
public:
    /// Receives the error table {"code", "status"[, "resources"]}.
    using ErrorCallback = std::function<void(const TNCore::Utils::JsonTable&)>;
    using ResponseCallback = std::function<void(const ResponseObjectHandler&)>;

    virtual ~IBackendClient() = default;

    /// Queues `request`. A cached answer younger than `cacheTimeOut` (milliseconds) goes to
    /// `onFinished` before this returns and nothing is sent; an older cached answer goes to
    /// `onCache` at once and the request is sent. Every request that is sent ends in exactly one
    /// of `onFinished` or `onError` — an answer whose documents cannot be read ends in `onError`.
    /// `responseTimeOut` is in seconds, -1 for none. Returns the request's queue key.
    virtual std::string QueueRequest(const Request& request, const std::string& requestGroupId,
                                     ErrorCallback onError, ResponseCallback onFinished,
                                     ResponseCallback onCache, std::int64_t cacheTimeOut,
                                     float responseTimeOut) = 0;
    /// Writes the document cache file now, on the calling thread.
    virtual void WriteOutCache() = 0;
};

}  // namespace TNServer
