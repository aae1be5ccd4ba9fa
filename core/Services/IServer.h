#pragma once
// What the framework core relies on of the backend client (built with the backend issues): the
// start-up steps, the pause and quit hooks and the operations the server access object forwards.
// The concrete `Server` derives from this, so `Server::IDelegate` is the name the game implements.

#include <cstdint>
#include <functional>
#include <string>

#include "core/Utils/JsonValue.h"

namespace TNServer {

class Request;
class ResponseObjectHandler;

class IServer {
public:
    /// The game's hooks into the backend client, implemented by the scene's `ServerInterface`.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
    };

    /// Receives the error table {"code", "status"[, "resources"]} of a failed request.
    using ErrorCallback = std::function<void(const TNCore::Utils::JsonTable&)>;
    /// Receives the answer of a finished request or a cached copy.
    using ResponseCallback = std::function<void(ResponseObjectHandler&)>;

    virtual ~IServer() = default;

    /// Start-up: keeps the delegate (may be null), loads identity and cache, starts the ticker.
    virtual void Initialise(IDelegate* serverDelegate) = 0;
    virtual void TryInitialiseForceABSystem() = 0;
    virtual bool IsForceABTestMode() const = 0;
    /// `AuthDetails.authPlayerId`: the backend player id, empty before the player exists.
    virtual std::string GetAuthPlayerId() const = 0;

    /// Queues (or answers from the cache) one backend request; returns its queue key.
    /// Cache time-out in milliseconds, response time-out in seconds (-1 for none). A request that
    /// is sent ends in exactly one of `onFinished` or `onError`; an answer whose documents cannot
    /// be parsed ends in `onError`, so the caller is never left waiting.
    virtual std::string QueueRequest(Request& request, const std::string& requestGroupId,
                                     ErrorCallback onError, ResponseCallback onFinished,
                                     ResponseCallback onCache, std::int64_t cacheTimeOutMs,
                                     float responseTimeOutSeconds) = 0;
    /// Writes the document cache file; on the calling thread unless `threaded`.
    virtual void WriteOutCache(bool threaded) = 0;
    virtual bool IsCurrentEnvironmentLive() const = 0;

    virtual void DoOnApplicationPause(bool paused) = 0;
    virtual void DoOnApplicationQuit() = 0;
};

}  // namespace TNServer
