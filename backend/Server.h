#pragma once
// The backend client: the one queue every backend call goes through, the document cache in front
// of it, and the document type registry. A request is answered from the cache when a fresh
// enough copy exists; otherwise a stale copy goes to its cache callback and the request is
// queued, sharing one entry with identical requests in flight. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/AuthDetails.h"
#include "backend/OrderedMap.h"
#include "backend/QueueItem.h"
#include "backend/ServerCache.h"
#include "core/Services/IServer.h"

namespace TNServer {

class Server : public IServer {
public:
    static constexpr std::int32_t NO_CODE_RETURNED = -1;
    static constexpr std::int32_t NOTHING = 0;
    static constexpr std::int32_t REQUEST_SUCCESS = 200;
    static constexpr std::int32_t CREATE_SUCCESS = 201;
    static constexpr std::int32_t PROCESSING = 202;
    static constexpr std::int32_t UPDATE_SUCCESS = 203;
    static constexpr std::int32_t AUTH_SUCCESS = 205;
    static constexpr std::int32_t UNAUTHORIZED = 401;
    static constexpr std::int32_t FORBIDDEN = 403;
    static constexpr std::int32_t NOT_FOUND = 404;
    static constexpr std::int32_t CONFLICT = 409;
    static constexpr std::int32_t LIVE_REDIRECT_ERROR = 421;
    static constexpr std::int32_t LOCKED = 423;
    static constexpr std::int32_t FAILED_DEPENDENCY = 424;
    static constexpr std::int32_t VERSION_ERROR = 426;
    static constexpr std::int32_t SOFT_SERVER_MAINTENANCE = 428;
    static constexpr std::int32_t MAINTENANCE_ERROR = 503;
    static constexpr std::int32_t MAX_RETRIES = 2;
    static constexpr std::int32_t REQUEST_TIMEOUT = -100;
    static constexpr std::int32_t NETWORK_LOSS = -101;
    static constexpr float QUEUE_REFRESH_TIME = 0.5f;
    static constexpr float QUEUE_REFRESH_TIME_NO_NETWORK = 5.0f;
    static constexpr const char* INSTALLED_ON_VERSION_KEY = "installed_on_version_key";
    static constexpr const char* TIMEOUT_MESSAGE = "Max specified timeout reached";
    static constexpr const char* RETRIES_MESSAGE = "Max retries exceeded";
    /// The default base address; the environments' addresses are settings.
    static constexpr const char* DEFAULT_BASE_URI = "https://api.vantro.invalid/";

    Server();

    // IServer
    void Initialise(IDelegate* serverDelegate) override;
    void TryInitialiseForceABSystem() override {}
    /// This client never runs in forced A/B test mode.
    bool IsForceABTestMode() const override { return false; }
    std::string GetAuthPlayerId() const override { return m_authDetails.authPlayerId; }
    std::string QueueRequest(const Request& request, const std::string& requestGroupId, ErrorCallback onError,
                             ResponseCallback onFinished, ResponseCallback onCache, std::int64_t cacheTimeOut,
                             float responseTimeOut) override;
    void WriteOutCache() override { WriteOutCache(false); }
    void WriteOutCache(bool threaded) override;
    bool IsCurrentEnvironmentLive() const override { return true; }
    void DoOnApplicationPause(bool paused) override {}
    void DoOnApplicationQuit() override {}

    /// Registers the game's document types (through the delegate) and then the framework's.
    void RegisterServerObjects();

    bool KeyExistsAndIsActive(const std::string& queueKey) const;
    /// Base address + endpoint (+ "/" object) (+ "/" action).
    std::string CreateAuthURLPrefix(const std::string& endpoint, const Text& object, const Text& action) const;
    /// HMAC of the argument JSON keyed by the URL (by method and URL for writes); none when the
    /// arguments cannot be written.
    std::optional<std::string> CreateQueueKey(const QueueItem& item) const;
    void UnqueueRequest(const std::string& queueKey);
    void CancelGroupRequest(const std::string& groupId);
    void MarkRequestAsTrashable(const std::string& queueKey, bool trashable);

    /// A successful answer's "resources" for the entry: stored in the cache and handed to every
    /// caller's finished callback in joining order. A malformed answer goes to the error
    /// callbacks instead. Returns whether the entry was active.
    bool HandleAnswer(const std::string& queueKey, const TNCore::Utils::JsonTable& resources);
    /// Ends the entry with the error table, to every caller's error callback in joining order.
    bool HandleError(const std::string& queueKey, const TNCore::Utils::JsonTable& error, QueueStatus status);
    /// The error table {"code", "status"[, "resources"]}.
    static TNCore::Utils::JsonTable MakeError(std::int32_t code, const std::optional<std::string>& status,
                                              const TNCore::Utils::JsonValue* resources = nullptr);

    std::int64_t GetServerAdjustedEpochTimeMills() const;
    std::int64_t GetUTCOffset() const { return m_lastServerTimeOffset; }
    void SetServerTimeOffset(std::int64_t offset) { m_lastServerTimeOffset = offset; }
    bool GetRequestsFrozen() const { return m_authDetails.freezeRequests; }
    AuthDetails& GetAuthDetails() { return m_authDetails; }
    ServerCache& GetServerCache() { return m_serverCache; }
    OrderedMap<QueueItem>& GetRequestQueue() { return m_requestQueue; }
    const std::string& GetBaseURI() const { return m_baseURI; }
    void SetBaseURI(std::string uri);
    IDelegate* GetDelegate() const { return m_delegate; }

private:
    OrderedMap<QueueItem> m_requestQueue;
    bool m_queueActive = false;
    std::string m_baseURI = DEFAULT_BASE_URI;
    ServerCache m_serverCache;
    bool m_networkLoss = false;
    bool m_queuePaused = false;
    std::int64_t m_lastServerTimeOffset = 0;
    AuthDetails m_authDetails;
    IDelegate* m_delegate = nullptr;
};

}  // namespace TNServer
