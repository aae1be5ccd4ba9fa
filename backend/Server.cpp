#include "backend/Server.h"

#include "backend/ServerObjectFactory.h"
#include "core/Utils/Crypto.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/TimeUtils.h"
#include "engine/Log.h"
#include "settings/GameSettings.h"

namespace TNServer {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

namespace {
bool IsWrite(const std::string& method) { return method != "GET" && method != "HEAD"; }
}  // namespace

Server::Server() : m_serverCache([this] { return GetServerAdjustedEpochTimeMills(); }) {}

void Server::Initialise(IDelegate* serverDelegate) {
    m_delegate = serverDelegate;
    RegisterServerObjects();
}

void Server::RegisterServerObjects() {
    // The game's types first: the first registration of a name wins.
    if (m_delegate) m_delegate->RegisterServerObjects();
    ServerObjectFactory::RegisterType<TNGameSettings::GameSettings>("game");
}

void Server::SetBaseURI(std::string uri) {
    if (!uri.empty() && uri.back() != '/') uri += '/';
    m_baseURI = std::move(uri);
}

std::int64_t Server::GetServerAdjustedEpochTimeMills() const {
    return TNCore::Utils::TimeUtils::GetEpochTimeMills() + m_lastServerTimeOffset;
}

std::string Server::CreateAuthURLPrefix(const std::string& endpoint, const Text& object, const Text& action) const {
    std::string url = m_baseURI + endpoint;
    if (object && !object->empty()) url += "/" + *object;
    if (action && !action->empty()) url += "/" + *action;
    return url;
}

std::optional<std::string> Server::CreateQueueKey(const QueueItem& item) const {
    auto json = TNCore::Utils::JsonSerializer::JsonEncode(JsonValue(item.request.requestData.args));
    if (!json || json->empty()) return std::nullopt;
    // A write must never share an entry or a cached answer with a read of the same URL, so its
    // method is part of the key; reads keep the plain key.
    const std::string key = IsWrite(item.request.method) ? item.request.method + " " + item.uri : item.uri;
    return TNCore::Utils::Crypto::GetHMAC(key, *json);
}

JsonTable Server::MakeError(std::int32_t code, const std::optional<std::string>& status, const JsonValue* resources) {
    JsonTable t;
    t.Set("code", JsonValue(code));
    t.Set("status", status ? JsonValue(*status) : JsonValue());
    if (resources) t.Set("resources", *resources);
    return t;
}

std::string Server::QueueRequest(const Request& requestIn, const std::string& requestGroupId, ErrorCallback onError,
                                 ResponseCallback onFinished, ResponseCallback onCache, std::int64_t cacheTimeOut,
                                 float responseTimeOut) {
    QueueItem item;
    item.request = requestIn;
    item.request.utcOffset = m_lastServerTimeOffset;
    const bool maySend = item.request.forceDoRequest || !m_authDetails.authPlayerId.empty();
    item.creationTimeStamp = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    item.uri = CreateAuthURLPrefix(item.request.endpoint, item.request.uriObject, item.request.action);
    item.callbacks.push_back(QueueCallbacks{onError, onFinished, onCache, requestGroupId});
    item.cacheTimeout = cacheTimeOut;
    item.responseTimeout = responseTimeOut;
    item.status = QueueStatus::NEW_REQUEST;
    auto key = CreateQueueKey(item);
    if (!key) {
        // An empty key would merge unrelated requests: this one gets an outcome of its own.
        Engine::Log::Error("backend request to '" + item.uri + "' not queued: its arguments cannot be written as JSON");
        if (onError) onError(MakeError(NO_CODE_RETURNED, std::string("Request arguments cannot be written as JSON")));
        return {};
    }
    item.cacheKey = *key;
    const bool write = IsWrite(item.request.method);

    if (auto answer = m_serverCache.GetCachedObjectHandler(item)) {
        item.request.cachedTimestamp = answer->GetCreationTime();
        answer->SetWriteToDisk(item.request.cacheToDisk);
        bool fresh = GetServerAdjustedEpochTimeMills() - answer->GetCreationTime() < cacheTimeOut;
        if (m_authDetails.freezeRequests && !item.request.ignoreFrozenRequestsFlag) fresh = true;
        // A write is only done by sending it: a cached copy never stands in for its success.
        if (write) fresh = false;
        if (fresh) {
            if (onFinished) onFinished(*answer);
            return item.cacheKey;
        }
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
    if (m_authDetails.freezeRequests && !item.request.ignoreFrozenRequestsFlag) return item.cacheKey;

    const std::string queueKey = item.cacheKey;
    if (QueueItem* existing = m_requestQueue.Find(queueKey); existing && IsActive(existing->status)) {
        existing->callbacks.push_back(item.callbacks.front());
    } else {
        m_requestQueue.Set(queueKey, std::move(item));
    }
    return queueKey;
}

bool Server::KeyExistsAndIsActive(const std::string& queueKey) const {
    const QueueItem* item = m_requestQueue.Find(queueKey);
    return item && IsActive(item->status);
}

void Server::UnqueueRequest(const std::string& queueKey) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item || !IsActive(item->status)) return;
    item->callbacks.clear();
    if (item->ditchRequestIfCanceled) item->status = QueueStatus::CANCELED;
}

void Server::CancelGroupRequest(const std::string& groupId) {
    for (const std::string& key : m_requestQueue.Keys()) {
        QueueItem* item = m_requestQueue.Find(key);
        for (std::size_t i = item->callbacks.size(); i-- > 0;) {
            if (item->callbacks[i].group == groupId) item->callbacks.erase(item->callbacks.begin() + static_cast<long>(i));
        }
        if (item->ditchRequestIfCanceled && item->callbacks.empty()) item->status = QueueStatus::CANCELED;
    }
}

void Server::MarkRequestAsTrashable(const std::string& queueKey, bool trashable) {
    if (QueueItem* item = m_requestQueue.Find(queueKey)) item->ditchRequestIfCanceled = trashable;
}

bool Server::HandleAnswer(const std::string& queueKey, const JsonTable& resources) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item || !IsActive(item->status)) return false;
    RecordResult error = RecordResult::Ok();
    auto answer = m_serverCache.CreateObjectHandler(resources, *item, &error);
    if (!answer) {
        Engine::Log::Warning("backend answer for '" + item->uri + "' cannot be read: " + error.Describe());
        return HandleError(queueKey, MakeError(NO_CODE_RETURNED, "Malformed answer: " + error.Describe()),
                           QueueStatus::ERROR);
    }
    item->status = QueueStatus::FINISHED;
    // Callbacks may queue new requests: work on a copy.
    const std::vector<QueueCallbacks> callbacks = item->callbacks;
    for (const QueueCallbacks& c : callbacks) {
        if (c.finished) c.finished(*answer);
    }
    return true;
}

bool Server::HandleError(const std::string& queueKey, const JsonTable& error, QueueStatus status) {
    QueueItem* item = m_requestQueue.Find(queueKey);
    if (!item || !IsActive(item->status)) return false;
    item->status = status;
    const std::vector<QueueCallbacks> callbacks = item->callbacks;
    for (const QueueCallbacks& c : callbacks) {
        if (c.error) c.error(error);
    }
    return true;
}

void Server::WriteOutCache(bool threaded) {
    // The document cache's disk copy is not kept by this client yet; answers stay in memory for
    // the process.
    (void)threaded;
}

}  // namespace TNServer
