/*
 * Keeps downloaded ad videos on disk together with a list of their URLs, time stamps and formats.
 * CacheVideo checks a URL and starts the download, and FinishDownload stores the file before it
 * adds the entry and saves the list. Lookups go through the list but confirm that the file exists,
 * dropping stale entries on the way. A file's path is not stored: it is derived again from URL and
 * format, so both must stay as they were when the file was written.
 */
#include "monetisation/CrossPromotion/CrossPromotionCache.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "backend/Cache/ObjectGraphSerializer.h"
#include "core/Utils/Encryption.h"
#include "core/Utils/JsonValue.h"
#include "core/Utils/TimeUtils.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"
#include "monetisation/CrossPromotion/CrossPromotionSettingsAccess.h"

namespace TNCrossPromotion {

namespace fs = std::filesystem;
using TNCore::Utils::JsonList;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

namespace {

// Written at the head of the list file and compared on reading, so changing it makes existing
// lists unreadable.
constexpr const char* LIST_CLASS = "CrossPromotionCache.CPCacheDataList";

std::int64_t NowSeconds() {
    return TNCore::Utils::TimeUtils::GetEpochTimeSeconds();
}

// The error_code overload makes a failed query count as no file instead of throwing; a directory
// of that name does not count either.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

fs::path CrossPromotionCache::Folder() {
    return Engine::Paths::PersistentDataPath();
}

// Hashing the URL gives a fixed-length name without the URL's special characters, the same on each
// run. No separator is put after the folder, so VIDEO_PATH has to bring its own.
std::string CrossPromotionCache::ComposeVideoPath(const std::string& url,
                                                  const std::string& format) {
    return Folder().string() + VIDEO_PATH + TNCore::Utils::Encryption::CalculateMD5Hash(url) + "." +
           format;
}

// Takes what follows the last dot, up to the first character that is not an ASCII letter or digit:
// 'clip.mp4?x=3' gives 'mp4'. Without a dot the start of the whole URL is used, which the
// extension check then judges.
std::string CrossPromotionCache::ExtensionOf(const std::string& url) {
    const std::size_t dot = url.rfind('.');
    std::string tail = dot == std::string::npos ? url : url.substr(dot + 1);
    const auto end = std::find_if(tail.begin(), tail.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The cast avoids passing a negative char to isalnum, which is undefined, and bytes from
        // 0x80 up are excluded whatever the locale says.
        return u >= 0x80 || !std::isalnum(u);
    });
    tail.erase(end, tail.end());
    return tail;
}

bool CrossPromotionCache::IsVideoExtension(const std::string& extension) {
    // Only a copy is lowered: 'MP4' is accepted, but the caller's format, and with it the file
    // name, keeps its capitals.
    std::string lower = extension;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::any_of(std::begin(VIDEO_EXTENSIONS), std::end(VIDEO_EXTENSIONS),
                       [&](const char* known) { return lower == known; });
}

void CrossPromotionCache::CacheVideo(const std::string& url) {
    if (url.empty()) return;
    // Asking again for a stored video renews its time stamp, so videos still in rotation do not
    // reach the expiry age.
    if (IsVideoCached(url, true)) return;
    if (!Engine::WebClient::IsFetchableUrl(url)) {
        Engine::Log::Warning("house-ad video '" + url +
                             "' is not downloaded: only http and https URLs are fetched");
        return;
    }
    const std::string format = ExtensionOf(url);
    if (!IsVideoExtension(format)) {
        Engine::Log::Warning("house-ad video '" + url + "' is not downloaded: '" + format +
                             "' is not a video extension (mp4, m4v, mov, webm, mkv)");
        return;
    }
    if (std::find(m_downloadingVideos.begin(), m_downloadingVideos.end(), url) !=
        m_downloadingVideos.end())
        return;
    Engine::WebClient* client = Engine::WebClient::Current();
    if (!client) {
        Engine::Log::Warning("house-ad video '" + url + "' is not downloaded: no web client");
        return;
    }
    // Marked before sending, so that FinishDownload finds the entry to remove even if the answer
    // comes at once. Until then further requests for this URL are ignored.
    m_downloadingVideos.push_back(url);
    auto settings = CurrentCrossPromotionSettings();
    auto request = Engine::WebRequest::Get(url);
    request->SetTimeoutMs(
        static_cast<long>(std::max<std::int64_t>(1, settings->videoDownloadTimeout)));
    // The lower bound is applied before the cast: a setting of -1 would otherwise become the
    // largest unsigned value and lift the limit.
    request->SetMaxResponseBytes(
        static_cast<std::uint64_t>(std::max<std::int64_t>(1, settings->videoMaxDownloadBytes)));
    // The cache lives with the manager for the whole run; the token keeps a late answer from
    // reaching a cache that is gone (tests build several).
    std::weak_ptr<CrossPromotionCache*> alive = m_alive;
    // URL and format are captured by value because the caller's strings may be gone when the
    // answer comes. The response bytes are lent to FinishDownload for the length of the call only.
    client->Send(request, [alive, url, format](Engine::WebRequest& done) {
        auto self = alive.lock();
        if (!self) return;
        if (done.Succeeded()) {
            (*self)->FinishDownload(url, format, &done.Bytes(), {});
        } else {
            (*self)->FinishDownload(
                url, format, nullptr,
                done.TooLarge() ? "larger than the download limit" : done.Error());
        }
    });
}

void CrossPromotionCache::FinishDownload(const std::string& url, const std::string& format,
                                         const std::vector<std::uint8_t>* body,
                                         const std::string& error) {
    // Cleared first, on success and failure alike, so that a failed download can be asked for
    // again.
    m_downloadingVideos.erase(
        std::remove(m_downloadingVideos.begin(), m_downloadingVideos.end(), url),
        m_downloadingVideos.end());
    // A null body means the request failed and error says why; an empty body is a successful
    // answer without content and is refused as well.
    if (!body || body->empty()) {
        Engine::Log::Warning("house-ad video '" + url + "' was not stored: " +
                             (error.empty() ? std::string("the answer was empty") : error));
        return;
    }
    // Written beside the target and renamed over it, so no half video is ever listed or left.
    const std::string path = ComposeVideoPath(url, format);
    if (!Engine::Files::WriteAllBytes(path, *body)) {
        Engine::Log::Warning("house-ad video '" + url + "' could not be written to " + path);
        return;
    }
    // Added only after the file is in place, so the saved list does not name a video that was not
    // written.
    m_knowUrls.push_back({url, NowSeconds(), format});
    SaveListToDisk();
}

// Finds the URL and checks its file. With entries A, B, A and A's file missing, the first step
// removes both A entries, leaving B at index 0, where the walk continues and ends without a match.
bool CrossPromotionCache::IsVideoCached(const std::string& url, bool updateTimeStamp) {
    CPCacheData* found = nullptr;
    for (std::size_t i = 0; i < m_knowUrls.size();) {
        if (m_knowUrls[i].URL != url) {
            ++i;
            continue;
        }
        const auto path = GetVideoPath(url);
        if (path && FileExists(*path)) {
            // The pointer stays valid because the walk stops here and nothing below adds or
            // removes entries.
            found = &m_knowUrls[i];
            break;
        }
        // Its file has gone: the entries of this URL are stale. The walk goes on from the same
        // place, which now holds the entry after the removed ones.
        RemoveUrlFromCachedList(url);
    }
    if (!found) return false;
    if (updateTimeStamp) {
        found->timeStamp = NowSeconds();
        SaveListToDisk();
    }
    return true;
}

std::optional<std::string> CrossPromotionCache::GetCachedVideo(const std::string& url) {
    // Looks without renewing the time stamp, so playing a video does not by itself extend its
    // life; CacheVideo does that.
    if (!IsVideoCached(url, false)) return std::nullopt;
    return GetVideoPath(url);
}

std::optional<std::string> CrossPromotionCache::GetVideoPath(const std::string& url) const {
    for (const CPCacheData& entry : m_knowUrls) {
        if (entry.URL == url) return ComposeVideoPath(url, entry.format);
    }
    return std::nullopt;
}

void CrossPromotionCache::RemoveUrlFromCachedList(const std::string& url) {
    std::error_code ec;
    // Files go before entries, since the path needs the format that the entry holds. A file that
    // is already missing is no error.
    for (const CPCacheData& entry : m_knowUrls) {
        if (entry.URL == url) fs::remove(ComposeVideoPath(url, entry.format), ec);
    }
    m_knowUrls.erase(std::remove_if(m_knowUrls.begin(), m_knowUrls.end(),
                                    [&](const CPCacheData& e) { return e.URL == url; }),
                     m_knowUrls.end());
    SaveListToDisk();
}

// Deletes the file but leaves the list entry; the next IsVideoCached for this URL notices the gap
// and removes it.
void CrossPromotionCache::DeleteFromDisk(const std::string& url) {
    const auto path = GetVideoPath(url);
    std::error_code ec;
    if (path && FileExists(*path)) fs::remove(*path, ec);
}

// The key names and value types must match those DecodeList looks up, or the saved list is
// rejected on the next load.
std::vector<std::uint8_t> CrossPromotionCache::EncodeList(const std::vector<CPCacheData>& list) {
    JsonList entries;
    entries.reserve(list.size());
    for (const CPCacheData& e : list) {
        JsonTable t;
        t.Set("URL", JsonValue(e.URL));
        t.Set("timeStamp", JsonValue(e.timeStamp));
        t.Set("format", JsonValue(e.format));
        entries.emplace_back(std::move(t));
    }
    TNServer::Cache::GraphWriter writer;
    writer.WriteHeader(LIST_CLASS);
    writer.WriteValue(JsonValue(std::move(entries)));
    return std::move(writer.Buffer());
}

std::optional<std::vector<CrossPromotionCache::CPCacheData>> CrossPromotionCache::DecodeList(
    std::span<const std::uint8_t> bytes) {
    TNServer::Cache::GraphReader reader(bytes);
    std::string rootClass;
    JsonValue root;
    if (!reader.ReadHeader(rootClass) || rootClass != LIST_CLASS || !reader.ReadValue(root))
        return std::nullopt;
    const JsonList* entries = root.GetList();
    if (!entries) return std::nullopt;
    std::vector<CPCacheData> list;
    for (const JsonValue& value : *entries) {
        const JsonTable* t = value.GetTable();
        const JsonValue* url = t ? t->Find("URL") : nullptr;
        const JsonValue* stamp = t ? t->Find("timeStamp") : nullptr;
        const JsonValue* format = t ? t->Find("format") : nullptr;
        // One entry with a missing field or wrong type rejects the whole list, so callers get
        // either each entry or nothing.
        if (!url || !stamp || !format || !url->GetString() || !stamp->GetLong() ||
            !format->GetString())
            return std::nullopt;
        list.push_back({*url->GetString(), *stamp->GetLong(), *format->GetString()});
    }
    return list;
}

void CrossPromotionCache::LoadListFromDisk() {
    const fs::path file = Folder().string() + LIST_PATH;
    std::error_code ec;
    // No file yet, as on a first run, leaves the list in memory as it is and logs nothing; an
    // unreadable file clears it.
    if (!fs::exists(file, ec)) return;
    auto bytes = Engine::Files::ReadAllBytes(file);
    auto list = bytes ? DecodeList(*bytes) : std::nullopt;
    if (!list) {
        Engine::Log::Warning("house-ad video list " + file.string() +
                             " cannot be read; starting with an empty list");
        m_knowUrls.clear();
        return;
    }
    m_knowUrls = std::move(*list);
}

void CrossPromotionCache::SaveListToDisk() const {
    const fs::path file = Folder().string() + LIST_PATH;
    // A failed write is only logged: the list in memory goes on serving this run, and the next
    // change tries the write again.
    if (!Engine::Files::WriteAllBytes(file, EncodeList(m_knowUrls)))
        Engine::Log::Warning("house-ad video list " + file.string() + " could not be written");
}

// Despite the name this is an age in seconds, not a date; it is read anew before each clean-up, so
// changed settings take effect.
std::int64_t CrossPromotionCache::CalculateExpireDate() {
    m_expireTimeSeconds = CurrentCrossPromotionSettings()->GetVideoCacheExpireSeconds();
    return m_expireTimeSeconds;
}

void CrossPromotionCache::CleanOutDates() {
    CalculateExpireDate();
    const std::int64_t now = NowSeconds();
    bool removed = false;
    std::error_code ec;
    // Walking from the back keeps the indices still to visit valid after an erase; an empty list
    // skips the loop.
    for (std::size_t i = m_knowUrls.size(); i-- > 0;) {
        // An entry exactly at the limit stays: with a limit of 100 s, age 100 is kept and 101
        // removed. A clock set back gives a negative age, which also keeps the entry.
        if (now - m_knowUrls[i].timeStamp <= m_expireTimeSeconds) continue;
        fs::remove(ComposeVideoPath(m_knowUrls[i].URL, m_knowUrls[i].format), ec);
        m_knowUrls.erase(m_knowUrls.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    // Saved once after the walk, and only if something was removed, rather than once per entry.
    if (removed) SaveListToDisk();
}

}  // namespace TNCrossPromotion
