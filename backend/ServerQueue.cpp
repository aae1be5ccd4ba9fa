// The queue: entries keyed by request, callers joining an entry in flight, the cache in front of
// it, the ticker that sends what waits, and the bounds on each exchange's wait.
#include <cmath>
#include <limits>

#include "backend/Server.h"
#include "backend/ServerSettings.h"
#include "core/Utils/Crypto.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/TimeUtils.h"
#include "engine/io/Log.h"

namespace TNServer {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

namespace {
// Any method other than these two exact upper-case names counts as a write, so it is never
// answered from the cache alone.
bool IsWrite(const std::string& method) {
    return method != "GET" && method != "HEAD";
}
}  // namespace

// Tries the cache first, then joins an active entry with the same key or stores a new one for
// CheckQueue to send. The key is returned even when nothing was queued, as after a fresh cache
// hit; only a failed key gives an empty string.
std::string Server::QueueRequest(const Request& requestIn, const std::string& requestGroupId,
                                 ErrorCallback onError, ResponseCallback onFinished,
                                 ResponseCallback onCache, std::int64_t cacheTimeOut,
                                 float responseTimeOut) {
    QueueItem item;
    item.request = requestIn;
    item.request.utcOffset = m_lastServerTimeOffset;
    // Without a player id only forced requests may be sent; the others can still be answered from
    // the cache below.
    const bool maySend = item.request.forceDoRequest || !m_signer.Identity().authPlayerId.empty();
    item.creationTimeStamp = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    item.uri =
        CreateAuthURLPrefix(item.request.endpoint, item.request.uriObject, item.request.action);
    item.callbacks.push_back(QueueCallbacks{onError, onFinished, onCache, requestGroupId});
    item.cacheTimeout = cacheTimeOut;
    item.responseTimeout = responseTimeOut;
    item.status = QueueStatus::NEW_REQUEST;
    auto key = CreateQueueKey(item);
    if (!key) {
        // An empty key would merge unrelated requests: this one gets an outcome of its own.
        Engine::Log::Error("backend request to '" + item.uri.substr(0, item.uri.find('?')) +
                           "' not queued: its arguments cannot be written as JSON");
        if (onError)
            onError(MakeError(NO_CODE_RETURNED,
                              std::string("Request arguments cannot be written as JSON")));
        return {};
    }
    item.cacheKey = *key;
    const bool write = IsWrite(item.request.method);

    if (auto answer = m_serverCache.GetCachedObjectHandler(item)) {
        item.request.cachedTimestamp = answer->GetCreationTime();
        answer->SetWriteToDisk(item.request.cacheToDisk);
        // The age saturates: a creation time from a garbage "updated_on" must not wrap into
        // "fresh for ever".
        std::int64_t age = 0;
        if (__builtin_sub_overflow(GetServerAdjustedEpochTimeMills(), answer->GetCreationTime(),
                                   &age))
            age = answer->GetCreationTime() < 0 ? std::numeric_limits<std::int64_t>::max()
                                                : std::numeric_limits<std::int64_t>::min();
        // The comparison is strict: an answer 5000 ms old is stale for a cacheTimeOut of 5000 and
        // fresh for 5001. A creation time ahead of the server clock gives a negative age, which is
        // fresh even for 0.
        bool fresh = age < cacheTimeOut;
        if (m_signer.Identity().freezeRequests && !item.request.ignoreFrozenRequestsFlag)
            fresh = true;
        // A write is only done by sending it: a cached copy never stands in for its success.
        if (write) fresh = false;
        if (fresh) {
            // Runs before QueueRequest returns, so the caller does not have its key yet.
            if (onFinished) onFinished(*answer);
            return item.cacheKey;
        }
        // A stale copy is only a preview and the request goes on. Exceptions are swallowed so that
        // a failing preview cannot stop the send.
        if (onCache) {
            try {
                onCache(*answer);
            } catch (const std::exception& e) {
                Engine::Log::Warning(std::string("a cache callback threw: ") + e.what());
            } catch (...) {
                Engine::Log::Warning("a cache callback threw");
            }
        }
    }
    if (!maySend) return item.cacheKey;
    if (m_signer.Identity().freezeRequests && !item.request.ignoreFrozenRequestsFlag)
        return item.cacheKey;

    // Copied out first, because the item that holds the key is moved into the queue below.
    const std::string queueKey = item.cacheKey;
    if (QueueItem* existing = m_requestQueue.Find(queueKey);
        existing && IsActive(existing->status)) {
        // Only the callbacks join. The exchange keeps the first caller's time-outs: with 10 s
        // there and 3 s here, it still runs for up to 10 s.
        existing->callbacks.push_back(item.callbacks.front());
    } else {
        m_requestQueue.Set(queueKey, std::move(item));
    }
    return queueKey;
}

// Combines URL and arguments, so the same URL with other arguments gets its own entry, while GET
// and HEAD with equal arguments share one.
std::optional<std::string> Server::CreateQueueKey(const QueueItem& item) const {
    auto json = TNCore::Utils::JsonSerializer::JsonEncode(JsonValue(item.request.requestData.args));
    if (!json || json->empty()) return std::nullopt;
    // A write must never share an entry or a cached answer with a read of the same URL, so its
    // method is part of the key; reads keep the plain key.
    const std::string key =
        IsWrite(item.request.method) ? item.request.method + " " + item.uri : item.uri;
    return TNCore::Utils::Crypto::GetHMAC(key, *json);
}

std::string Server::CreateAuthURLPrefix(const std::string& endpoint, const Text& object,
                                        const Text& action) const {
    // The base ends in "/", so none is added before the endpoint. Endpoint "players", object "42"
    // and action "sync" give "players/42/sync"; without the object it is "players/sync".
    std::string url = m_environments.BaseURI() + endpoint;
    if (object && !object->empty()) url += "/" + *object;
    if (action && !action->empty()) url += "/" + *action;
    return url;
}

bool Server::KeyExistsAndIsActive(const std::string& queueKey) const {
    const QueueItem* item = m_requestQueue.Find(queueKey);
    return item && IsActive(item->status);
}

// Drops the callbacks of every caller that joined the entry, not just one. Unless marked
// trashable, the entry itself stays and its exchange goes on with nobody listening.
void Server::UnqueueRequest(const std::string& queueKey) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item || !IsActive(item->status)) return;
    item->callbacks.clear();
    if (item->ditchRequestIfCanceled) item->status = QueueStatus::CANCELED;
}

void Server::CancelGroupRequest(const std::string& groupId) {
    for (const std::string& key : m_requestQueue.Keys()) {
        QueueItem* item = m_requestQueue.Find(key);
        // Walks backwards so that an erase does not shift the callbacks still to be visited.
        // Callbacks of other groups stay and keep a shared entry alive.
        for (std::size_t i = item->callbacks.size(); i-- > 0;) {
            if (item->callbacks[i].group == groupId)
                item->callbacks.erase(item->callbacks.begin() + static_cast<long>(i));
        }
        if (item->ditchRequestIfCanceled && item->callbacks.empty())
            item->status = QueueStatus::CANCELED;
    }
}

void Server::MarkRequestAsTrashable(const std::string& queueKey, bool trashable) {
    if (QueueItem* item = m_requestQueue.Find(queueKey)) item->ditchRequestIfCanceled = trashable;
}

void Server::StartQueue() {
    // A second call must not start a second ticker, which would check the queue twice per
    // interval.
    if (m_queueActive) return;
    m_queueActive = true;
    m_tickerRoutine = Run(QueueTicker());
}

Engine::Routine Server::QueueTicker() {
    while (m_queueActive) {
        // The interval is chosen anew each round, so a change in network state counts from the
        // next wait. Pausing skips the check but keeps the loop running.
        co_await Engine::WaitRealSeconds{m_networkLoss ? QUEUE_REFRESH_TIME_NO_NETWORK
                                                       : QUEUE_REFRESH_TIME};
        if (!m_queuePaused) CheckQueue();
    }
}

void Server::CheckQueue() {
    if (m_requestQueue.Empty()) return;
    bool sent = false;
    bool inProgress = false;
    for (const std::string& key : m_requestQueue.Keys()) {
        QueueItem* item = m_requestQueue.Find(key);
        if (!item) continue;
        if (item->status == QueueStatus::NEW_REQUEST || item->status == QueueStatus::REPEAT ||
            item->status == QueueStatus::REFRESH) {
            try {
                AuthRequest(key);
                sent = true;
            } catch (const std::exception& e) {
                Engine::Log::Warning("backend request to '" +
                                     item->uri.substr(0, item->uri.find('?')) +
                                     "' could not be sent: " + e.what());
            } catch (...) {
                Engine::Log::Warning("backend request to '" +
                                     item->uri.substr(0, item->uri.find('?')) +
                                     "' could not be sent");
            }
        }
        // Looked up afresh after the send attempt, to read the status it left without relying on
        // the earlier pointer.
        item = m_requestQueue.Find(key);
        if (item && item->status == QueueStatus::IN_PROGRESS) inProgress = true;
    }
    // Ended entries are not removed one by one here: while one exchange is in progress, the whole
    // queue stays.
    if (!sent && !inProgress) m_requestQueue.Clear();
}

void Server::AuthRequest(const std::string& queueKey) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item) return;
    Request& request = item->request;
    // Rebuilt at each send, because a redirect may have changed the base address since queueing.
    // The queue key is not recomputed, so keys held by callers stay valid.
    const std::string url =
        CreateAuthURLPrefix(request.endpoint, request.uriObject, request.action);
    item->uri = url;
    const RequestSigner::SignedSend send = m_signer.Sign(request, url);
    item->uri = send.uri;
    std::shared_ptr<HTTP::Request> http =
        send.hasBody ? std::make_shared<HTTP::Request>(send.method, item->uri, send.payload)
                     : std::make_shared<HTTP::Request>(send.method, item->uri);
    item->status = QueueStatus::IN_PROGRESS;
    // Keeps at most one exchange per key in the list, so a repeat replaces the earlier one.
    std::erase_if(m_inFlight, [&](const auto& p) { return p.first == queueKey; });
    m_inFlight.emplace_back(queueKey, http);

    // Every exchange ends: the transport time-out (a setting) bounds the wait for an answer, and a
    // shorter response time-out of the request wins.
    const float transport = ServerSettings::Current().transportTimeoutSeconds;
    // With a transport limit of 30 s, a response time-out of 10 gives 10 and one of 45 gives 30.
    // With transport 0 the response time-out applies alone; if both are 0, no timer starts.
    float limit = transport > 0.f ? transport : 0.f;
    if (item->responseTimeout > 0.f && (limit <= 0.f || item->responseTimeout < limit))
        limit = item->responseTimeout;
    // A timer left from an earlier send would otherwise cut off this exchange early.
    StopRoutine(item->timeoutRoutine);
    if (limit > 0.f)
        item->timeoutRoutine =
            Run(TimeoutRequest(queueKey, limit, REQUEST_TIMEOUT, TIMEOUT_MESSAGE));

    // Five seconds longer than the timer, so the timer normally fires first: 30 s gives 35000 ms.
    // Zero is passed on when no transport limit is set.
    const long transportMs =
        transport > 0.f ? static_cast<long>(std::ceil(transport * 1000.f)) + 5000 : 0;
    // Captures the key, not the entry pointer, since the entry may be replaced or cleared before
    // the answer arrives.
    http->Send([this, queueKey](
                   HTTP::Request& done) { HandleResponse(queueKey, done.shared_from_this()); },
               transportMs);
}

// Takes its strings by value, because the coroutine outlives the call that started it.
Engine::Routine Server::TimeoutRequest(std::string queueKey, float seconds, std::int32_t code,
                                       std::string message) {
    co_await Engine::WaitRealSeconds{seconds};
    // During the wait the entry may have been answered, canceled or cleared; then there is nothing
    // to time out.
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item || item->status != QueueStatus::IN_PROGRESS) co_return;
    for (auto& [key, http] : m_inFlight) {
        if (key == queueKey && http) http->Abort();
    }
    std::erase_if(m_inFlight, [&](const auto& p) { return p.first == queueKey; });
    // This routine is the one running, so its handle is dropped before the error is handled; a
    // resend then has no old timer to stop.
    item->timeoutRoutine = {};
    HandleError(queueKey, MakeError(code, message), QueueStatus::TIMEOUT);
}

}  // namespace TNServer
