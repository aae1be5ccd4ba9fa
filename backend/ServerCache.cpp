/*
 * Keeps documents by id and whole answers by cache key, so that a request can be met without the
 * backend. A lookup tries the documents the request names, then the answer stored under its key,
 * then a search over the held documents. Answers built from documents or decoded from the backend
 * are stored under that same key, where a later lookup can find them. A held document gives way
 * only to a newer one.
 */
#include "backend/ServerCache.h"

#include <algorithm>

#include "backend/QueueItem.h"
#include "core/Utils/TimeUtils.h"

namespace TNServer {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

ServerCache::ServerCache(std::function<std::int64_t()> serverNow, Server* server)
    : m_serverNow(std::move(serverNow)), m_server(server) {
    // Without a server clock the device's own time serves, so the function is never empty.
    if (!m_serverNow) m_serverNow = [] { return TNCore::Utils::TimeUtils::GetEpochTimeMills(); };
}

std::shared_ptr<CacheItem> ServerCache::GetObject(const std::optional<std::string>& id) const {
    if (!id) return nullptr;
    const auto* item = m_cachedObjects.Find(*id);
    return item ? *item : nullptr;
}

// The new item is returned even when SetCacheItem keeps the held one and only refreshes its time.
std::shared_ptr<CacheItem> ServerCache::SetObject(const std::string& id, Document document) {
    auto item = std::make_shared<CacheItem>();
    item->objectData = std::move(document);
    item->createdTime = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    SetCacheItem(id, item);
    return item;
}

void ServerCache::SetCacheItem(const std::string& id, std::shared_ptr<CacheItem> item) {
    if (!item) return;
    auto* held = m_cachedObjects.Find(id);
    if (!held) {
        m_cachedObjects.Set(id, std::move(item));
        return;
    }
    std::shared_ptr<CacheItem>& old = *held;
    const bool newer =
        item->objectData && item->objectData->IsNewer(old ? old->objectData.get() : nullptr);
    if (newer) {
        // The importance mark belongs to the id, not to one version of the document, so it
        // survives the replacement.
        item->isImportant = old ? old->isImportant : item->isImportant;
        old = std::move(item);
    } else if (old) {
        // The same or an older document arrived: the held data stays, but its age counts from this
        // arrival.
        old->createdTime = item->createdTime;
    }
}

void ServerCache::SetCacheItemImportant(const std::string& id, bool flag) {
    if (auto* held = m_cachedObjects.Find(id); held && *held) (*held)->isImportant = flag;
}

void ServerCache::RemoveObject(const std::string& id) {
    m_cachedObjects.Erase(id);
}

void ServerCache::AddRequest(const std::string& queueKey, Answer answer) {
    m_requestCache.Set(queueKey, std::move(answer));
}

ServerCache::Answer ServerCache::GetRequest(const std::string& queueKey) const {
    const auto* a = m_requestCache.Find(queueKey);
    return a ? *a : nullptr;
}

// All or nothing: one id without a held document gives null, and the caller falls back to the
// stored answer.
ServerCache::Answer ServerCache::CheckForCachedObjects(const QueueItem& item) {
    const Request& r = item.request;
    std::vector<Document> hits;
    for (const std::string& id : r.cacheObjectIDs) {
        auto cached = GetObject(id);
        if (!cached || !cached->objectData) return nullptr;
        // Asking for dependencies also parses a document whose raw data is still pending; the
        // documents of this system list none.
        (void)cached->objectData->GetCacheDependecies();
        hits.push_back(cached->objectData);
    }
    // The answer is dated by its oldest document: at 1000, with documents updated at 700 and 900,
    // it gets 700.
    std::int64_t creation = ServerNow();
    for (const auto& d : hits) creation = std::min(creation, d->updatedOn);
    auto answer = ResponseObjectHandler::FromCache(hits, {}, *this, creation);
    AddRequest(item.cacheKey, answer);
    return answer;
}

ServerCache::Answer ServerCache::CheckForCachedRequest(const QueueItem& item) {
    Answer stored = GetRequest(item.cacheKey);
    if (stored) stored->UpdateFromCacheFallback();
    return stored;
}

ServerCache::Answer ServerCache::GetCachedObjectHandler(const QueueItem& item) {
    const Request& r = item.request;
    Answer answer;
    // An empty id list would pass the loop there and give an answer without documents, hence the
    // check.
    if (!r.cacheObjectIDs.empty()) answer = CheckForCachedObjects(item);
    if (!answer) answer = CheckForCachedRequest(item);
    if (answer) return answer;
    if (!r.hitCacheSearch) return nullptr;
    std::vector<Document> hits = SearchCache(*r.hitCacheSearch);
    if (hits.empty()) return nullptr;
    std::int64_t creation = ServerNow();
    for (const auto& d : hits) creation = std::min(creation, d->updatedOn);
    std::vector<Document> helpers;
    for (const CacheSearchCriteria& c : r.helperCacheSearch) {
        for (auto& d : SearchCache(c)) helpers.push_back(std::move(d));
    }
    // Helpers age the answer too, but finding none does not prevent it, unlike finding no hits.
    for (const auto& d : helpers) creation = std::min(creation, d->updatedOn);
    answer = ResponseObjectHandler::FromCache(hits, helpers, *this, creation);
    AddRequest(item.cacheKey, answer);
    return answer;
}

// On null nothing has been stored under the cache key, and HandleAnswer passes the error on to the
// callers.
ServerCache::Answer ServerCache::CreateObjectHandler(const JsonTable& resources,
                                                     const QueueItem& item, RecordResult* error) {
    Answer answer = ResponseObjectHandler::FromResources(resources, *this, error);
    if (!answer) return nullptr;
    if (item.request.cacheToDisk) answer->SetWriteToDisk(true);
    AddRequest(item.cacheKey, answer);
    if (item.dependantObject && item.dependantObject->objectID) {
        answer->SetDeletedDependantObjectID(item.dependantObject->objectID);
    }
    return answer;
}

std::vector<ServerCache::Document> ServerCache::SearchCache(
    const CacheSearchCriteria& criteria) const {
    std::vector<Document> out;
    if (!criteria.type) return out;
    m_cachedObjects.ForEach([&](const std::string&, const std::shared_ptr<CacheItem>& item) {
        if (!item || !item->objectData || !criteria.type(*item->objectData)) return;
        // The table is built only for documents of the right type, and only when there are fields
        // to compare.
        if (!criteria.fieldData.empty()) {
            const JsonTable table = item->objectData->GenerateHashTable(false);
            for (const auto& [key, text] : criteria.fieldData) {
                const JsonValue* v = table.Find(key);
                const std::string* s = v ? v->GetString() : nullptr;
                // Every field must be present as a string with exactly this text: a number 5 does
                // not match "5".
                if (!s || *s != text) return;
            }
        }
        out.push_back(item->objectData);
    });
    return out;
}

// Items handed out earlier live on with whoever still holds them.
void ServerCache::ClearMaps() {
    m_cachedObjects.Clear();
    m_requestCache.Clear();
}

}  // namespace TNServer
