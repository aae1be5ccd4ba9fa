#pragma once
// The backend analytics provider "Pelto": every named event that passes its gate becomes an event
// record ("cumulative_session_time", "event_type", "parameters", "device_time_ms", "order") in a
// batch; a batch of 30, or whatever has gathered at a pause or quit, is uploaded through the
// analytics upload request. Without a backend user id the batch goes to an offline page instead,
// and the pages are uploaded, one request each, at the first settings update at which a user id
// is known. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Utils/JsonValue.h"
#include "monetisation/Analytics/Provider.h"

namespace TNAnalytics {

/// The offline pages: one file per batch, "cached_analytics_" plus the page number, in the
/// persistent data folder, holding the JSON list of the batch's records.
///
/// A page is written to a temporary name and then renamed into place, and the pages are counted
/// from the files present, so a process killed at any moment leaves each page either whole and
/// counted or absent; a new page never takes the number of one still present.
/// "num_analytics_pages" is still written after each change for anything that reads it.
class AnalyticLocalStorage {
public:
    static constexpr const char* PREFS_KEY = "num_analytics_pages";
    static constexpr const char* SAVE_FILE = "cached_analytics_";
    static constexpr const char* TEMP_SUFFIX = ".writing";

    using Uploader = std::function<void(std::vector<TNCore::Utils::JsonTable> events)>;

    /// Pages in `folder` (the persistent data folder when empty).
    explicit AnalyticLocalStorage(std::filesystem::path folder = {});

    /// Removes pages left half-written by a killed process and counts the whole ones.
    void Init();
    /// Writes the batch as the next page; false (logged, nothing counted) when it cannot.
    bool SaveEvents(const std::vector<TNCore::Utils::JsonTable>& events);
    /// Uploads every page, oldest first, one request each, and removes it. A page that is empty,
    /// truncated or not a JSON list of records is logged and removed without an upload.
    /// `beforeRemoving` runs once after the uploads are queued and before any page is removed
    /// (it makes the queued uploads durable).
    void SendPages(const Uploader& upload, const std::function<void()>& beforeRemoving = nullptr);

    /// The page numbers present, ascending.
    std::vector<std::int32_t> PageNumbers() const;
    std::int32_t NumPages() const { return m_numPages; }
    std::filesystem::path PagePath(std::int32_t page) const;
    const std::filesystem::path& Folder() const { return m_folder; }

private:
    void StoreCount();

    std::filesystem::path m_folder;
    std::int32_t m_numPages = 0;
};

class PeltoProvider : public Provider {
public:
    static constexpr const char* NAME = "Pelto";
    static constexpr const char* CACHE_KEY = "PeltoAnalyticsProviderCache";
    static constexpr std::size_t MAX_CACHE_ENTRY_COUNT = 30;

    /// Pages in `pageFolder` (the persistent data folder when empty).
    explicit PeltoProvider(std::filesystem::path pageFolder = {});
    ~PeltoProvider() override;

    void StartSession() override { FlushCache(); }
    void FlushSession() override { FlushCache(); }
    void LogAdEventInternal(const std::string&) override {}
    void LogEventInternal(const std::string& eventName, const ParamTable* parameters) override;
    void LogErrorEventInternal(const std::string&, const std::string&) override {}
    void StartTimedEventInternal(const std::string&, const ParamTable*) override {}
    void StopTimedEventInternal(const std::string&) override {}
    virtual void SetMandatoryList(std::optional<std::vector<std::string>> events) {
        m_peltoList = std::move(events);
    }
    void SetRecordAnalytics(bool recordEvents) { m_logEvents = recordEvents; }

    /// Uploads the offline pages when a user id is known (the settings-updated handler).
    void GotUserID();

    bool RecordsAll() const { return m_logEvents; }
    const std::optional<std::vector<std::string>>& MandatoryList() const { return m_peltoList; }
    std::size_t BatchSize() const { return m_eventCache.size(); }
    AnalyticLocalStorage& LocalStorage() { return m_localStorage; }

    /// One upload request of these records (force flag false, no callbacks).
    static void Upload(std::vector<TNCore::Utils::JsonTable> events);

private:
    void CacheEvent(const std::string& eventName, const ParamTable* parameters);
    TNCore::Utils::JsonTable CreateEvent(const std::string& eventName,
                                         const ParamTable* parameters);
    void FlushCache();

    AnalyticLocalStorage m_localStorage;
    std::vector<TNCore::Utils::JsonTable> m_eventCache;
    std::int32_t m_order = 0;
    bool m_logEvents = true;
    std::optional<std::vector<std::string>> m_peltoList;
};

}  // namespace TNAnalytics
