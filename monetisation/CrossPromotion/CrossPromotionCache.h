#pragma once
// The house-ad video cache: each video is downloaded once per URL, before it is needed, into the
// persistent data folder ("/crossPromoCachedVideo" + upper-case MD5 of the URL + "." + extension),
// and listed in "/crossPromoCachedList" beside it (URL, epoch seconds of the download or last use,
// extension). Only http(s) URLs with a video extension are fetched; a download has a time-out and
// a size limit (settings group "crossPromotionGlobalSettings"), and a failed, refused or partial
// download leaves neither a file nor an entry. Entries older than the expiry age are dropped with
// their files by the sweep, which the manager runs at start-up; dropping an entry always deletes
// its file. Downloads run on the web client and finish on the main thread, at most one per URL.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace TNCrossPromotion {

class CrossPromotionCache {
public:
    CrossPromotionCache() = default;
    // The alive token points at this object.
    CrossPromotionCache(const CrossPromotionCache&) = delete;
    CrossPromotionCache& operator=(const CrossPromotionCache&) = delete;

    struct CPCacheData {
        std::string URL;
        std::int64_t timeStamp = 0;  ///< epoch seconds
        std::string format;          ///< extension without the dot

        bool operator==(const CPCacheData&) const = default;
    };

    static constexpr const char* LIST_PATH = "/crossPromoCachedList";
    static constexpr const char* VIDEO_PATH = "/crossPromoCachedVideo";
    static constexpr std::int64_t MIN_EXPIRE_TIME_SECONDS = 259200;
    /// The extensions a video file may have; any other is not downloaded.
    static constexpr const char* VIDEO_EXTENSIONS[] = {"mp4", "m4v", "mov", "webm", "mkv"};

    /// Makes sure the video of `url` gets stored: refreshes a stored one's time stamp, otherwise
    /// starts its download (none when one is running). An empty URL, one that is not http(s) or
    /// one without a video extension is skipped (logged).
    void CacheVideo(const std::string& url);
    /// Whether `url` is listed with its file on disk; entries whose file has gone are dropped.
    bool IsVideoCached(const std::string& url, bool updateTimeStamp);
    /// The stored file of `url`, none while it is not stored.
    std::optional<std::string> GetCachedVideo(const std::string& url);
    /// The file path of the first entry of `url`, none when it is not listed.
    std::optional<std::string> GetVideoPath(const std::string& url) const;
    static std::string ComposeVideoPath(const std::string& url, const std::string& format);
    /// The text after the URL's last ".", cut at its first character that is not an ASCII letter
    /// or digit (the whole URL when it has no dot).
    static std::string ExtensionOf(const std::string& url);
    static bool IsVideoExtension(const std::string& extension);

    /// Drops the entries of `url` and deletes their file, then saves the list.
    void RemoveUrlFromCachedList(const std::string& url);
    /// Deletes the file of a listed `url` (the entry stays).
    void DeleteFromDisk(const std::string& url);
    /// Reads the list file when there is one; a file that cannot be read counts as an empty list
    /// (logged). Without a file the list in memory stays.
    void LoadListFromDisk();
    void Init() { LoadListFromDisk(); }
    /// Writes the whole list, replacing the file at once (never half written).
    void SaveListToDisk() const;
    /// The expiry sweep: entries older than CalculateExpireDate() lose their file and entry.
    void CleanOutDates();
    /// The sweep's age limit in seconds from the settings (never below three days).
    std::int64_t CalculateExpireDate();

    const std::vector<CPCacheData>& KnownUrls() const { return m_knowUrls; }
    const std::vector<std::string>& DownloadingVideos() const { return m_downloadingVideos; }

    /// The list file's bytes and their reader (exposed for the tests of the file form).
    static std::vector<std::uint8_t> EncodeList(const std::vector<CPCacheData>& list);
    static std::optional<std::vector<CPCacheData>> DecodeList(std::span<const std::uint8_t> bytes);

private:
    static std::filesystem::path Folder();
    void FinishDownload(const std::string& url, const std::string& format,
                        const std::vector<std::uint8_t>* body, const std::string& error);

    std::vector<CPCacheData> m_knowUrls;
    std::vector<std::string> m_downloadingVideos;
    std::int64_t m_expireTimeSeconds = MIN_EXPIRE_TIME_SECONDS;
    std::shared_ptr<CrossPromotionCache*> m_alive = std::make_shared<CrossPromotionCache*>(this);
};

}  // namespace TNCrossPromotion
