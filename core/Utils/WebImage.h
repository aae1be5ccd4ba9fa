#pragma once
// Pictures from the network (cross-promotion tiles, special offers) in three layers: an
// in-memory table of textures held weakly (it never keeps an image alive), a disk cache of the
// downloaded files ("/CACHE" + URL key under the temporary folder) used while younger than the
// cache time-out, and the download. Requests are grouped under a cancel key so a component can
// cancel all it asked for; a cancelled request never calls back, though a texture that arrives
// later still enters the in-memory table. Disk reads and writes are limited to
// MAX_IO_OPERATIONS_PER_FRAME started per frame; the disk cache is kept under
// MAX_DISK_CACHE_BYTES by removing its oldest files. All work runs as routines on the shared
// RoutineHelper. Main thread only.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Routine.h"

namespace Engine {
class WebRequest;
}

namespace TNCore::Utils {

struct ProgressResponse {
    float progress = 0.f;  ///< 0 to 1
    bool isDone = false;
};

class WebImage {
public:
    struct ServerImage {
        std::shared_ptr<Engine::Texture2D> texture;
        bool isCached = false;  ///< true only when answered from the in-memory table
    };
    struct CacheImage {
        std::weak_ptr<Engine::Texture2D> weakReference;
        bool isCached = false;
        std::chrono::system_clock::time_point timeStamp;
    };

    using Success = std::function<void(const ServerImage&)>;
    using Failure = std::function<void(const std::string&)>;
    using Progress = std::function<void(const ProgressResponse&)>;

    static constexpr double DEFAULT_CACHE_TIMEOUT = 4320.0;
    static constexpr int ANALYTICS_TRIGGER_SIZE_DEFAULT = 204800;
    static constexpr int MAX_SIZE_BYTES = 1048576;
    static constexpr int MAX_IO_OPERATIONS_PER_FRAME = 5;
    static constexpr const char* DEFAULT_URL_CANCEL_KEY = "default_url";
    static constexpr const char* DEFAULT_DISK_CANCEL_KEY = "default_disk";
    static constexpr const char* ORIENTATION_SUBSTRING = "?ori";
    static constexpr const char* CACHE_FILE_PREFIX = "/CACHE";
    /// Total size of the disk cache past which its oldest files are removed.
    static constexpr std::uintmax_t MAX_DISK_CACHE_BYTES = 64ull * 1024 * 1024;
    /// Failure text of a download that exceeded its time-out.
    static constexpr const char* TIMEOUT_ERROR = "timeout";

    /// Asks for the picture at `url`. Without a cancel key nothing happens at all. A time-out
    /// in seconds applies to the download; -1 means none.
    static void Request(const std::string& url, Success onSuccess, Failure onFailure,
                        Progress onProgress, const std::string& cancelKey,
                        float timeoutSeconds = -1.f);
    /// Cancels every unfinished request under the key: none of them calls back any more.
    static void CancelRequest(const std::string& cancelKey);
    /// Loads a picture file ("file://" prefix allowed) as a disk-cache hit would.
    static void LoadImageFromDisk(const std::string& filePath, Success onSuccess, Failure onFailure,
                                  Progress onProgress, const std::string& cancelKey);
    static void SetPrefixURL(const std::string& prefix) { s_prefixURL = prefix; }
    /// Empties the in-memory table.
    static void ClearCache() { s_cachedImages.clear(); }

    /// The URL key: a 32-bit hash of the first half of the text in the upper bits, of the
    /// second half in the lower bits. Stable across runs (disk file names depend on it).
    static std::int64_t GetHashCodeInt64(const std::string& url);
    /// FNV-1a of the text's bytes.
    static std::uint32_t TextHash32(std::string_view text);
    /// Cache file of a URL key.
    static std::filesystem::path CacheFilePath(std::int64_t urlKey);
    /// The age limit of disk-cache files: DEFAULT_CACHE_TIMEOUT, or the settings value when
    /// larger.
    static double CacheTimeoutSeconds();
    /// Removes the oldest cache files until the cache holds at most `maxBytes`.
    static void TrimDiskCache(std::uintmax_t maxBytes = MAX_DISK_CACHE_BYTES);

    static bool AddRequest(const std::string& cancelKey, std::int64_t urlKey,
                           std::shared_ptr<Engine::WebRequest> request);
    /// True when the pair was still registered (the request was not cancelled).
    static bool RemoveRequest(const std::string& cancelKey, std::int64_t urlKey);
    static bool IsRequestRegistered(const std::string& cancelKey, std::int64_t urlKey);
    static void AddImageToCache(const CacheImage& entry, std::int64_t urlKey);
    static void FinaliseTexture(const std::string& url, std::int64_t urlKey,
                                const std::shared_ptr<Engine::Texture2D>& texture,
                                const Success& onSuccess, const std::string& cancelKey);

    /// Disk operations started and not yet released.
    static int IOOperations() { return s_IO_OperationsCounter; }
    /// Forgets every table (tests: each is a new process).
    static void ResetForTesting();

private:
    static Engine::Routine GetImage(std::string url, std::int64_t urlKey, Success onSuccess,
                                    Progress onProgress, Failure onFailure, std::string cancelKey,
                                    bool imageOnDisk, float timeoutSeconds);
    static Engine::Routine LoadImageFromDiskInternal(std::filesystem::path path,
                                                     std::int64_t urlKey, std::string url,
                                                     Success onSuccess, Progress onProgress,
                                                     Failure onFailure, std::string cancelKey,
                                                     bool downloadOnFailure);
    static Engine::Routine SaveImage(std::vector<std::uint8_t> bytes, std::int64_t urlKey);
    static Engine::Routine WaitForDiskSlot();
    static void Run(Engine::Routine routine);

    static inline std::map<std::int64_t, CacheImage> s_cachedImages;
    struct PendingRequest {
        std::shared_ptr<Engine::WebRequest> request;  ///< none for the routines' own entries
        int count = 0;
    };
    static inline std::map<std::string, std::map<std::int64_t, PendingRequest>> s_onGoingRequests;
    static inline int s_IO_OperationsCounter = 0;
    static inline std::optional<std::string> s_prefixURL;
};

}  // namespace TNCore::Utils
