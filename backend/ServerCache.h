#pragma once
// The backend client's memory of what the backend sent: documents by object id and whole
// answers by the queue key of the request that produced them. Requests ask it before anything
// is sent; every network answer is stored in it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/OrderedMap.h"
#include "backend/Request.h"
#include "backend/ResponseObjectHandler.h"
#include "core/Utils/JsonValue.h"
#include "settings/RecordResult.h"
#include "settings/ServerObjectDocument.h"

namespace TNServer {

struct QueueItem;

struct CacheItem {
    std::shared_ptr<ServerObjectDocument> objectData;
    bool isImportant = false;
    std::int64_t createdTime = 0;  // local epoch ms when made or last refreshed
};

class ServerCache {
public:
    using Document = std::shared_ptr<ServerObjectDocument>;
    using Answer = std::shared_ptr<ResponseObjectHandler>;

    /// `serverNow` gives server-adjusted epoch milliseconds (local now plus the server offset).
    explicit ServerCache(std::function<std::int64_t()> serverNow);

    std::shared_ptr<CacheItem> GetObject(const std::optional<std::string>& id) const;
    /// Wraps the document in a new item and stores it under the replacement rule; returns the
    /// new item whether or not the cache kept it.
    std::shared_ptr<CacheItem> SetObject(const std::string& id, Document document);
    /// Adds an id not yet cached; replaces a cached one only by a strictly newer document (which
    /// takes over the old item's important mark), else refreshes the old item's time.
    void SetCacheItem(const std::string& id, std::shared_ptr<CacheItem> item);
    void SetCacheItemImportant(const std::string& id, bool flag);
    void RemoveObject(const std::string& id);
    void AddRequest(const std::string& queueKey, Answer answer);
    Answer GetRequest(const std::string& queueKey) const;

    /// The answer the cache can give a request before it is sent, or none.
    Answer GetCachedObjectHandler(const QueueItem& item);
    /// Stores a network answer under the request's queue key; none (and `error`) when its
    /// resources cannot be read.
    Answer CreateObjectHandler(const TNCore::Utils::JsonTable& resources, const QueueItem& item,
                               RecordResult* error);
    /// Documents of the criteria's class (or derived) whose key tables match its field values,
    /// in cache order.
    std::vector<Document> SearchCache(const CacheSearchCriteria& criteria) const;

    /// Empties both maps.
    void NukeLocalCache();

    std::int64_t ServerNow() const { return m_serverNow(); }
    const OrderedMap<std::shared_ptr<CacheItem>>& Objects() const { return m_cachedObjects; }
    const OrderedMap<Answer>& Requests() const { return m_requestCache; }
    std::int32_t FileToLoad() const { return m_fileToLoad; }
    void SetFileToLoad(std::int32_t generation) { m_fileToLoad = generation; }

    /// Do nothing: the callbacks of requests restored from disk.
    void CachedRequestFailed(const TNCore::Utils::JsonTable&) {}
    void CachedRequestSuccess(const ResponseObjectHandler&) {}

private:
    Answer CheckForCachedObjects(const QueueItem& item);
    Answer CheckForCachedRequest(const QueueItem& item);

    std::function<std::int64_t()> m_serverNow;
    OrderedMap<std::shared_ptr<CacheItem>> m_cachedObjects;
    OrderedMap<Answer> m_requestCache;
    std::int32_t m_fileToLoad = 1;
};

}  // namespace TNServer
