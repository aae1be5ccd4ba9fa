#pragma once
// One answer of the backend, as every finished and cache callback receives it. It holds ids
// only — the hit ids in server order and the helper ids — and resolves each through the
// document cache at every read, so a newer copy stored later by any answer is what all answers
// naming that id return. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Utils/JsonValue.h"
#include "settings/RecordResult.h"
#include "settings/ServerObjectDocument.h"

namespace TNServer {

class ServerCache;
struct CacheItem;

class ResponseObjectHandler {
public:
    using Document = std::shared_ptr<ServerObjectDocument>;

    /// An empty answer bound to `cache` (before reading the JSON form).
    explicit ResponseObjectHandler(ServerCache* cache);
    /// An answer bound to no cache, holding its documents itself (built by code and tests).
    ResponseObjectHandler() : ResponseObjectHandler(nullptr) {}
    /// Appends a hit (to the order too) or a helper held by this answer's own reference.
    void AddHit(Document document);
    void AddHelperObject(Document document);

    /// Reads a network answer's "resources" table: its documents enter the cache. Resources of
    /// the wrong JSON kind cannot be read: none, with the reason in `error`.
    static std::shared_ptr<ResponseObjectHandler> FromResources(
        const TNCore::Utils::JsonTable& resources, ServerCache& cache, RecordResult* error);
    /// An answer made of documents the cache already holds.
    static std::shared_ptr<ResponseObjectHandler> FromCache(const std::vector<Document>& hits,
                                                            const std::vector<Document>& helpers,
                                                            ServerCache& cache,
                                                            std::int64_t creationTime);

    /// The hit document of `id`, none when `id` is not a hit with a document.
    Document GetHit(const std::string& id) const;
    template <class T>
    std::shared_ptr<T> GetHit(std::string_view id) const {
        return std::dynamic_pointer_cast<T>(GetHit(std::string(id)));
    }
    /// The hit at `index` of the server order; none outside it or without a document.
    Document GetHitFromIndex(int index) const;
    template <class T>
    std::shared_ptr<T> GetHitFromIndex(int index) const {
        return std::dynamic_pointer_cast<T>(GetHitFromIndex(index));
    }
    Document GetHelperObject(const std::string& id) const;
    template <class T>
    std::shared_ptr<T> GetHelperObject(std::string_view id) const {
        return std::dynamic_pointer_cast<T>(GetHelperObject(std::string(id)));
    }
    /// The first helper whose cached document is a T; none when there is none.
    template <class T>
    std::shared_ptr<T> GetHelperObject() const {
        for (const std::string& id : m_helperOrder) {
            if (IsCachedAs(id, [](const ServerObjectDocument& d) {
                    return dynamic_cast<const T*>(&d) != nullptr;
                }))
                return std::dynamic_pointer_cast<T>(GetHelperObject(id));
        }
        return nullptr;
    }
    /// Every helper whose cached document is a T, in helper order.
    template <class T>
    std::vector<std::shared_ptr<T>> GetHelperObjects() const {
        std::vector<std::shared_ptr<T>> out;
        for (const std::string& id : m_helperOrder) {
            if (IsCachedAs(id, [](const ServerObjectDocument& d) {
                    return dynamic_cast<const T*>(&d) != nullptr;
                })) {
                if (auto t = std::dynamic_pointer_cast<T>(GetHelperObject(id)))
                    out.push_back(std::move(t));
            }
        }
        return out;
    }

    const std::vector<std::string>& GetOrder() const { return m_order; }
    /// Length of the order (ids without a document count).
    std::int32_t GetNumHits() const { return static_cast<std::int32_t>(m_order.size()); }
    std::int32_t GetNumHitIDs() const { return static_cast<std::int32_t>(m_hitOrder.size()); }
    /// The first id of the order; none when the order is empty.
    std::optional<std::string> GetObjectId() const;
    const std::optional<std::string>& GetCreationKey() const { return m_creationKey; }
    std::int64_t GetCreationTime() const { return m_creationTime; }
    const std::vector<std::string>& HitIDs() const { return m_hitOrder; }
    const std::vector<std::string>& HelperIDs() const { return m_helperOrder; }

    void SetWriteToDisk(bool flag);
    bool ShouldWriteToDisk() const { return m_writeToDisk; }
    void SetImportant(bool flag);
    bool IsImportant() const { return m_important; }
    /// Sets the important mark of the cache item of every hit, then every helper.
    void SetObjectsAsImportant(bool flag);
    const std::optional<std::string>& DeletedDependantObjectID() const {
        return m_deletedDependantObjectID;
    }
    void SetDeletedDependantObjectID(std::optional<std::string> id) {
        m_deletedDependantObjectID = std::move(id);
    }
    /// References become the cache's current items wherever the cache holds the id.
    void UpdateFromCacheFallback();

    /// Puts the documents this answer holds by reference back into the cache (where a newer
    /// copy is not already there), marked for disk, so that writing the answer keeps them.
    void StuffCache();

    /// {"creation_time", "creation_key", "order", "hit_ids", "helper_object_ids"}; also marks
    /// every document of the answer that the cache holds for disk.
    TNCore::Utils::JsonTable GenerateHashTable();
    void LoadFromHashtable(const TNCore::Utils::JsonTable& table);
    std::string ToString() const;

private:
    void AddHitId(const std::string& id, std::shared_ptr<CacheItem> item);
    void AddHelperId(const std::string& id, std::shared_ptr<CacheItem> item);
    Document Resolve(const std::string& id) const;
    bool IsCachedAs(const std::string& id, bool (*test)(const ServerObjectDocument&)) const;
    RecordResult Parse(TNCore::Utils::JsonTable resources);

    ServerCache* m_cache;
    std::int64_t m_creationTime = 0;
    std::optional<std::string> m_creationKey;
    std::vector<std::string> m_order;
    std::vector<std::string> m_hitOrder;
    std::unordered_set<std::string> m_hitIds;
    std::vector<std::string> m_helperOrder;
    std::unordered_set<std::string> m_helperIds;
    std::unordered_map<std::string, std::shared_ptr<CacheItem>> m_cacheFallback;
    std::optional<std::string> m_deletedDependantObjectID;
    bool m_writeToDisk = false;
    bool m_important = false;
};

}  // namespace TNServer
