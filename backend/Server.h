#pragma once
// The backend client: the one queue every backend call goes through, the document cache in front
// of it, and the document type registry. A request is answered from the cache when a fresh
// enough copy exists; otherwise a stale copy goes to its cache callback and the request is
// queued, sharing one entry with identical requests in flight. Main thread only.
//
// Its parts: the queue (ServerQueue.cpp), the answers (ServerAnswers.cpp), the identity and
// signing (RequestSigner), the environments (ServerEnvironments) and the cache across app
// versions (CacheVersioning).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/AuthDetails.h"
#include "backend/CacheVersioning.h"
#include "backend/HTTP/HTTPRequest.h"
#include "backend/OrderedMap.h"
#include "backend/QueueItem.h"
#include "backend/RequestSigner.h"
#include "backend/ServerCache.h"
#include "backend/ServerEnvironments.h"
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
    static constexpr const char* INSTALLED_ON_VERSION_KEY =
        CacheVersioning::INSTALLED_ON_VERSION_KEY;
    static constexpr const char* TIMEOUT_MESSAGE = "Max specified timeout reached";
    static constexpr const char* RETRIES_MESSAGE = "Max retries exceeded";
    /// The default base address; the environments' addresses are settings (ServerSettings).
    static constexpr const char* DEFAULT_BASE_URI = ServerEnvironments::DEFAULT_BASE_URI;
    static constexpr const char* GAME_ID = RequestSigner::GAME_ID;
    static constexpr const char* ENVIRONMENT_PREFERENCE =
        ServerEnvironments::ENVIRONMENT_PREFERENCE;
    static constexpr float PROCESSING_PAUSE_TIME = 30.f;
    static constexpr const char* TRANSPORT_TIMEOUT_MESSAGE = "Transport time-out reached";

    using ServerEnviromentID = TNServer::ServerEnviromentID;

    Server();
    ~Server() override;

    // IServer
    void Initialise(IDelegate* serverDelegate) override;
    void TryInitialiseForceABSystem() override {}
    /// This client never runs in forced A/B test mode.
    bool IsForceABTestMode() const override { return false; }
    std::string GetAuthPlayerId() const override { return m_signer.Identity().authPlayerId; }
    bool IsAuthIdentityKnown() const override { return m_signer.Identity().identityKnown; }
    std::string QueueRequest(const Request& request, const std::string& requestGroupId,
                             ErrorCallback onError, ResponseCallback onFinished,
                             ResponseCallback onCache, std::int64_t cacheTimeOut,
                             float responseTimeOut) override;
    void WriteOutCache() override { WriteOutCache(false); }
    void WriteOutCache(bool threaded) override;
    bool IsCurrentEnvironmentLive() const override { return m_environments.IsLive(); }
    /// Paused: writes the cache and runs one pass over the queue unless the queue is paused.
    void DoOnApplicationPause(bool paused) override;
    void DoOnApplicationQuit() override {}

    // --- Parts ---
    ServerEnvironments& Environments() { return m_environments; }
    RequestSigner& Signer() { return m_signer; }
    CacheVersioning& CacheVersions() { return m_cacheVersioning; }
    ServerEnviromentID GetEnvironment() const { return m_environments.Current(); }
    /// The player creation's new-user hook: keeps and stores the new identity.
    void SaveNewPlayerCreatedAuthDetails(const ResponseObjectHandler& answer) {
        m_signer.SaveNewPlayer(answer);
    }

    // --- Queue ---
    /// Starts the ticker (once).
    void StartQueue();
    /// One pass over the queue: sends what waits; empties the map once everything has ended.
    void CheckQueue();
    /// Sends one entry.
    void AuthRequest(const std::string& queueKey);
    void FlushQueue() {
        if (!m_queuePaused) CheckQueue();
    }
    void PauseQueue() { m_queuePaused = true; }
    void UnPauseQueue() { m_queuePaused = false; }
    bool IsQueuePaused() const { return m_queuePaused; }
    bool IsNetworkLoss() const { return m_networkLoss; }

    // --- Answers ---
    /// Ends or resends the entry by the HTTP status, or decodes the answer.
    void HandleResponse(const std::string& queueKey, std::shared_ptr<HTTP::Request> http);
    /// Status codes the queue handles itself; true when handled (no callback then).
    bool CheckServerKnownErrors(const HTTP::Request& http, const std::string& queueKey);
    /// Resends the entry at the next pass, or ends it with -101 once its retries are used up.
    void RetryQueueItem(const std::string& queueKey, bool forced);
    /// Sets the freeze flag from an answer's "extra_data": the key "freeze_requests" freezes
    /// whatever its value, except a literal false.
    bool ShouldFreezeRequests(const TNCore::Utils::JsonValue* extraData);
    static bool CheckStatusCodeSuccess(std::int32_t code) {
        return code == REQUEST_SUCCESS || code == CREATE_SUCCESS || code == UPDATE_SUCCESS ||
               code == AUTH_SUCCESS;
    }
    /// The inner answer object's handling once decoded (status, time, freeze, callbacks).
    void HandleInnerAnswer(const std::string& queueKey, const TNCore::Utils::JsonTable& inner);

    /// Registers the game's document types (through the delegate) and then the framework's.
    void RegisterServerObjects();

    // --- Cache across app versions (CacheVersioning) ---
    /// Loads the disk copy, or runs the version change to `runningVersion`.
    void InitialiseCache(const std::string& runningVersion) {
        m_cacheVersioning.InitialiseCache(runningVersion, m_signer.Identity(), m_serverCache);
    }
    /// The same for the running app version.
    void InitialiseCache();
    bool IsNewVersion() const { return m_cacheVersioning.IsNewVersion(); }
    bool IsNewInstallation() const { return m_cacheVersioning.IsNewInstallation(); }

    bool KeyExistsAndIsActive(const std::string& queueKey) const;
    /// Base address + endpoint (+ "/" object) (+ "/" action).
    std::string CreateAuthURLPrefix(const std::string& endpoint, const Text& object,
                                    const Text& action) const;
    /// HMAC of the argument JSON keyed by the URL (by method and URL for writes); none when the
    /// arguments cannot be written.
    std::optional<std::string> CreateQueueKey(const QueueItem& item) const;
    void UnqueueRequest(const std::string& queueKey);
    void CancelGroupRequest(const std::string& groupId);
    void MarkRequestAsTrashable(const std::string& queueKey, bool trashable);

    /// A successful answer's "resources" for the entry: stored in the cache and handed to every
    /// caller's finished callback in joining order (one that throws is logged, and the next still
    /// runs). A malformed answer goes to the error callbacks instead. Returns whether the entry
    /// was active.
    bool HandleAnswer(const std::string& queueKey, const TNCore::Utils::JsonTable& resources);
    /// Ends the entry with the error table, to every caller's error callback in joining order.
    bool HandleError(const std::string& queueKey, const TNCore::Utils::JsonTable& error,
                     QueueStatus status);
    /// The error table {"code", "status"[, "resources"]}.
    static TNCore::Utils::JsonTable MakeError(std::int32_t code,
                                              const std::optional<std::string>& status,
                                              const TNCore::Utils::JsonValue* resources = nullptr);

    std::int64_t GetServerAdjustedEpochTimeMills() const;
    std::int64_t GetUTCOffset() const { return m_lastServerTimeOffset; }
    void SetServerTimeOffset(std::int64_t offset) { m_lastServerTimeOffset = offset; }
    bool GetRequestsFrozen() const { return m_signer.Identity().freezeRequests; }
    AuthDetails& GetAuthDetails() { return m_signer.Identity(); }
    ServerCache& GetServerCache() { return m_serverCache; }
    OrderedMap<QueueItem>& GetRequestQueue() { return m_requestQueue; }
    const std::string& GetBaseURI() const { return m_environments.BaseURI(); }
    void SetBaseURI(std::string uri) { m_environments.SetBaseURI(std::move(uri)); }
    IDelegate* GetDelegate() const { return m_delegate; }

private:
    Engine::Routine QueueTicker();
    Engine::Routine ProcessResponseRecieved(std::shared_ptr<HTTP::Request> http,
                                            std::string queueKey);
    Engine::Routine TimeoutRequest(std::string queueKey, float seconds, std::int32_t code,
                                   std::string message);
    Engine::Routine ProcessingPauseTicker();
    void ProcessRedirect();
    void ProcessUpdateAvailable();
    Engine::RoutineHandle Run(Engine::Routine routine);
    void StopRoutine(const Engine::RoutineHandle& handle);

    OrderedMap<QueueItem> m_requestQueue;
    /// The exchange of each entry in flight, by queue key.
    std::vector<std::pair<std::string, std::shared_ptr<HTTP::Request>>> m_inFlight;
    std::vector<Engine::RoutineHandle> m_routines;
    Engine::RoutineHandle m_tickerRoutine;
    bool m_queueActive = false;
    ServerEnvironments m_environments;
    ServerCache m_serverCache;
    bool m_networkLoss = false;
    bool m_queuePaused = false;
    std::int64_t m_lastServerTimeOffset = 0;
    RequestSigner m_signer;
    IDelegate* m_delegate = nullptr;
    /// The client whose new-user hook the player requests call.
    static inline Server* s_newUserHookOwner = nullptr;
    CacheVersioning m_cacheVersioning;
};

}  // namespace TNServer
