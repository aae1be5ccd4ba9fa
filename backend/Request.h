#pragma once
// One backend call as data: what a feature's request builder fills in and hands to the backend
// client's queue. The queue derives the request's key, its freshness and its sending from this.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Utils/JsonValue.h"
#include "settings/ServerObjectBase.h"
#include "settings/ServerObjectDocument.h"

namespace TNServer {

/// A query of the document cache by document class (and optionally by key values).
struct CacheSearchCriteria {
    /// True when a document is of the searched class or derives from it.
    std::function<bool(const ServerObjectDocument&)> type;
    /// Key -> exact text the document's key table must hold under that key.
    std::vector<std::pair<std::string, std::string>> fieldData;
    bool includeInServerResponse = false;

    template <class T>
    static CacheSearchCriteria Of() {
        CacheSearchCriteria c;
        c.type = [](const ServerObjectDocument& d) {
            return dynamic_cast<const T*>(&d) != nullptr;
        };
        return c;
    }
};

class Request {
public:
    /// The request's arguments with their time stamp and, once signed, its URL.
    struct RequestData {
        TNCore::Utils::JsonTable args;
        std::int64_t time = 0;  // local UTC epoch milliseconds when the request was made
        Text uri;

        RequestData();
        /// {"args", "time", "uri"}.
        TNCore::Utils::JsonTable GenerateHashTable() const;
        /// The JSON text of GenerateHashTable; none when an argument cannot be written.
        std::optional<std::string> GetJson() const;
        /// Reads the three keys back; "args" that is not a table gives none.
        static std::optional<RequestData> FromHashtable(const TNCore::Utils::JsonTable& table);
    };

    std::string method = "GET";
    /// Path under the environment's base address ("games-settings").
    std::string endpoint;
    /// Optional object id appended as a path segment.
    Text uriObject;
    /// Optional action appended as a path segment.
    Text action;
    /// The signature, kept once computed so that every resend carries the same one.
    Text requestHash;
    /// Server clock offset in milliseconds, copied when the request is queued.
    std::int64_t utcOffset = 0;
    RequestData requestData;
    /// Entries copied over the signed payload when the request is sent.
    std::optional<TNCore::Utils::JsonTable> unAuthPayload;
    /// Ids of cached documents that can answer the request without sending it.
    std::vector<std::string> cacheObjectIDs;
    bool requireCacheDependencies = true;
    std::optional<CacheSearchCriteria> hitCacheSearch;
    std::vector<CacheSearchCriteria> helperCacheSearch;
    /// The answer's documents belong in the disk copy of the document cache.
    bool cacheToDisk = false;
    bool doHeadRequest = false;
    std::int64_t cachedTimestamp = 0;
    bool retryRequestFromDisk = false;
    /// Queue even before the backend player exists (player creation).
    bool forceDoRequest = false;
    /// Queue and answer even while requests are frozen.
    bool ignoreFrozenRequestsFlag = false;
};

}  // namespace TNServer
