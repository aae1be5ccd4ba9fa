#pragma once
// The backend client's memory of what the backend sent: documents by object id and whole
// answers by the queue key of the request that produced them. Requests ask it before anything
// is sent; every network answer is stored in it. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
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
class Server;

struct CacheItem {
    std::shared_ptr<ServerObjectDocument> objectData;
    bool isImportant = false;
    std::int64_t createdTime = 0;  // local epoch ms when made or last refreshed
};

class ServerCache {
public:
    using Document = std::shared_ptr<ServerObjectDocument>;
    using Answer = std::shared_ptr<ResponseObjectHandler>;

    // --- Disk copy: file names in the persistent data folder and packaged resource paths ---
    static constexpr const char* GZIP_BASE_NAME = "pelto_cache.dat.gz";
    static constexpr const char* CURRENT_GENERATION = "pelto_cache.dat.gz1";
    static constexpr const char* PREVIOUS_GENERATION = "pelto_cache.dat.gz2";
    static constexpr const char* OLD_GZIP_FILE = "pelto_cache.dat.bz";
    static constexpr const char* OLD_BINARY_FILE = "pelto_cache.dat";
    static constexpr const char* OLD_JSON_FILE = "pelto_cache.txt";
    static constexpr const char* PACKAGED_SERIALIZED = "Configs/pelto_cache_serialized";
    static constexpr const char* PACKAGED_JSON = "Configs/pelto_cache";
    static constexpr const char* DIFF_FOLDER = "Configs/Diffs/";
    static constexpr const char* DIFF_VERSIONS = "Configs/Diffs/DiffVersions";
    static constexpr const char* FILE_TO_LOAD_PREFERENCE = "FILE_TO_LOAD";
    static constexpr const char* SAVED_REQUEST_PREFIX = "saved_request_";
    /// Class names in the serialised root.
    static constexpr const char* ROOT_CLASS = "TNServer.ServerCache.CacheSerializer";
    static constexpr const char* ANSWER_CLASS = "TNServer.ResponseObjectHandler";
    static constexpr const char* REQUEST_CLASS = "TNServer.Request";

    /// The root of the disk copy: the documents, the answers and the unsent requests to retry,
    /// sharing their objects with the live cache.
    struct CacheSerializer {
        OrderedMap<Document> cacheObjects;
        OrderedMap<Answer> cacheRequests;
        OrderedMap<Request> localCache;
    };

    /// `serverNow` gives server-adjusted epoch milliseconds (local now plus the server offset);
    /// `server` is the owner whose queue the disk copy saves and refills (none in bare tests).
    explicit ServerCache(std::function<std::int64_t()> serverNow, Server* server = nullptr);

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

    /// Empties both maps and deletes the disk copy (both generations and the two older
    /// formats; the JSON file stays).
    void NukeLocalCache();
    /// Empties both maps and touches no file.
    void ClearMaps();

    // --- Disk copy (main thread) ---
    /// The folder of the disk copy; the persistent data folder unless set (tests).
    std::filesystem::path Folder() const;
    void SetFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    /// Snapshot of what belongs on disk: the unsent requests marked for retry, the answers
    /// marked for disk (whose documents are marked too) and the documents marked for disk
    /// whose class is registered.
    CacheSerializer Snapshot();
    /// The snapshot in the serialiser's encoding.
    std::vector<std::uint8_t> SerializeSnapshot();
    /// Writes the disk copy: the snapshot now, the file on the calling thread, or on a worker
    /// thread when `threaded` and a routine host exists. True when the file was written (a
    /// threaded write reports true once started).
    bool WriteOutSerializeCache(bool threaded);
    /// Writes `content` as the current generation: the new file is complete and flushed before
    /// the generations rotate, so a failure or a kill never loses the last good copy. False
    /// (and logged) on failure; the files on disk are then as they were.
    bool ProcessFileCacheWrite(const std::filesystem::path& folder,
                               std::span<const std::uint8_t> content);
    /// Start-up load: the newest readable disk copy, else the packaged copy.
    void LoadCache();
    void LoadCacheSerialized();
    void LoadCacheJSON();
    /// The copy packaged with the game: the serialised one, else the JSON copy.
    void LoadPackagedCopy();
    /// The content of the first sound generation file (at most two tries from `m_fileToLoad`,
    /// which grows by one per failed try); none when neither gives a readable root.
    std::optional<std::vector<std::uint8_t>> GetStreamForGZip(const std::string& baseName);
    /// The content of one prefixed gzip file; none on any failure.
    std::optional<std::vector<std::uint8_t>> GetStreamForBZip(const std::string& fileName);
    /// The bytes of one file as they are; none on any failure.
    std::optional<std::vector<std::uint8_t>> GetStreamForBinary(const std::string& fileName);
    /// `baseName` followed by the generation to read, after taking a "FILE_TO_LOAD" override.
    std::string GetFileToLoad(const std::string& baseName);
    void FailedLoad() { ++m_fileToLoad; }

    /// Restores a decoded root: documents, then saved requests, then answers. False when the
    /// bytes do not hold a readable root (nothing is restored then); a root of another class
    /// restores nothing and counts as read.
    bool RestoreSerialized(std::span<const std::uint8_t> content);
    /// Restores the sections of a JSON copy; false when it is not a JSON table.
    bool RestoreJSON(const std::string& text);

    // --- Across app versions ---
    /// The version change: the cache is kept and patched by the listed diffs while requests are
    /// frozen; otherwise it is rebuilt from the packaged copy, keeping only the documents of the
    /// kept types and the unsent requests of the old disk copy. Ends with a disk write; the old
    /// disk copy is deleted only once the new one is written. False when the write failed.
    bool CleanAndLoadCache(const std::vector<std::string>& keptTypes,
                           const std::vector<std::string>& diffVersions);
    /// Applies the packaged diff "Configs/Diffs/<version>" to the cache.
    void LoadAndApplyDiff(const std::string& version);
    /// Stores each kept document under its key, marked for disk, over any loaded copy.
    void SaveObjectsKeptFromCache(const OrderedMap<Document>& kept);

    /// Restored requests the queue did not take (no player yet, or frozen); they stay in the
    /// disk copy until a later start can queue them.
    const std::vector<Request>& HeldRequests() const { return m_heldRequests; }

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
    /// Queues a request restored from disk; keeps it held when the queue does not take it.
    void RequeueSavedRequest(Request request);
    std::optional<std::vector<std::uint8_t>> ReadPrefixedFile(const std::filesystem::path& path);
    /// Kept documents and unsent requests of one old disk copy, for a version change.
    bool GatherFromOldCopy(std::span<const std::uint8_t> content,
                           const std::vector<std::string>& keptTypes, OrderedMap<Document>& kept,
                           std::vector<Request>& requests);

    /// Shared with a threaded write, which may outlive nothing it does not own.
    struct WriteState {
        std::mutex lock;  // serialises disk writes
        /// The current generation on disk was found unreadable: the next write replaces it
        /// instead of rotating it over the previous, sound generation.
        bool currentGenerationBad = false;
    };
    static bool WriteGeneration(WriteState& state, const std::filesystem::path& folder,
                                std::span<const std::uint8_t> content);

    std::function<std::int64_t()> m_serverNow;
    Server* m_server = nullptr;
    OrderedMap<std::shared_ptr<CacheItem>> m_cachedObjects;
    OrderedMap<Answer> m_requestCache;
    std::shared_ptr<WriteState> m_writeState = std::make_shared<WriteState>();
    std::int32_t m_fileToLoad = 1;
    std::filesystem::path m_folder;
    std::vector<Request> m_heldRequests;
};

}  // namespace TNServer
