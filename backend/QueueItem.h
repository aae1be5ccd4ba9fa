#pragma once
// A queued backend request with the callbacks of every caller waiting on it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/IBackendClient.h"
#include "backend/Request.h"
#include "engine/scene/Routine.h"

namespace TNServer {

class ServerObjectDocument;

enum class QueueStatus : std::int32_t {
    NEW_REQUEST = 0,
    IN_PROGRESS = 1,
    CANCELED = 2,
    TIMEOUT = 3,
    ERROR = 4,
    REPEAT = 5,
    FINISHED = 6,
    REFRESH = 7,
};

/// An entry is active until it finished, failed, was cancelled or timed out.
inline bool IsActive(QueueStatus s) {
    return s != QueueStatus::FINISHED && s != QueueStatus::ERROR && s != QueueStatus::CANCELED &&
           s != QueueStatus::TIMEOUT;
}

/// One caller's callbacks; any may be absent.
struct QueueCallbacks {
    IBackendClient::ErrorCallback error;
    IBackendClient::ResponseCallback finished;
    IBackendClient::ResponseCallback cache;
    std::string group;
};

struct QueueItem {
    std::int64_t creationTimeStamp = 0;
    QueueStatus status = QueueStatus::NEW_REQUEST;
    /// The full URL (while in flight also its query).
    std::string uri;
    Request request;
    std::shared_ptr<ServerObjectDocument> dependantObject;
    /// Seconds; above 0 starts the response time-out.
    float responseTimeout = -1.f;
    /// Milliseconds below which a cached answer counts as fresh.
    std::int64_t cacheTimeout = 0;
    std::vector<QueueCallbacks> callbacks;
    std::string cacheKey;
    bool ditchRequestIfCanceled = false;
    std::int32_t numRetries = 0;
    Engine::RoutineHandle timeoutRoutine;
};

}  // namespace TNServer
