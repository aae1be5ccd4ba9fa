/*
 * Gathers analytics events into batches in memory and sends each batch to the backend or, while no
 * user id is known, to a numbered page file. A logged event becomes a record in m_eventCache,
 * which is emptied when it reaches 30 records and whenever a session starts or is flushed. When
 * the game settings update and a user id is present, the stored pages are read in ascending order,
 * handed to the upload request and then removed. The files on disk are the page state, so numbers
 * and counts come from a directory scan.
 */
#include "monetisation/Analytics/PeltoProvider.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "backend/Requests/ServerAnalytics.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"
#include "core/Stats/UseStatsManager.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/TimeUtils.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "settings/GameSettingsEvents.h"

namespace TNAnalytics {

using TNCore::Utils::JsonList;
using TNCore::Utils::JsonSerializer;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

namespace {

/// The page number of a page file name, none for any other name.
std::optional<std::int32_t> PageNumberOf(const std::string& fileName) {
    const std::string prefix = AnalyticLocalStorage::SAVE_FILE;
    // The bare prefix is refused too: it would leave no digits, and std::stol throws on an empty
    // text.
    if (fileName.size() <= prefix.size() || fileName.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::string digits = fileName.substr(prefix.size());
    // Nine digits give at most 999,999,999, which fits an int32. "cached_analytics_12" yields 12,
    // while "cached_analytics_12.writing" yields none, and that keeps unfinished pages out of the
    // scan.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(),
                                          [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return static_cast<std::int32_t>(std::stol(digits));
}

// Returns true with an empty text for an empty file, since only the string stream fails when
// nothing is copied. SendPages relies on this to tell an empty page, which it deletes, from an
// unreadable one, which it keeps.
bool ReadWhole(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

/// The records of a page text, none when it is not a JSON list of tables.
std::optional<std::vector<JsonTable>> DecodePage(const std::string& text) {
    bool success = false;
    JsonValue value = JsonSerializer::JsonDecode(text, success);
    const JsonList* list = success ? value.GetList() : nullptr;
    if (!list) return std::nullopt;
    std::vector<JsonTable> events;
    events.reserve(list->size());
    for (const JsonValue& record : *list) {
        const JsonTable* table = record.GetTable();
        // One record that is not a table rejects the whole page, so a page is never uploaded in
        // part.
        if (!table) return std::nullopt;
        events.push_back(*table);
    }
    return events;
}

}  // namespace

AnalyticLocalStorage::AnalyticLocalStorage(std::filesystem::path folder)
    : m_folder(folder.empty() ? Engine::Paths::PersistentDataPath() : std::move(folder)) {}

std::filesystem::path AnalyticLocalStorage::PagePath(std::int32_t page) const {
    return m_folder / (std::string(SAVE_FILE) + std::to_string(page));
}

std::vector<std::int32_t> AnalyticLocalStorage::PageNumbers() const {
    std::vector<std::int32_t> pages;
    std::error_code ec;
    // A folder that does not exist sets ec and ends the loop at once, so it counts as having no
    // pages. An error part way through ends the scan with the pages found so far.
    for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (auto page = PageNumberOf(it->path().filename().string())) pages.push_back(*page);
    }
    // Directory order is unspecified. SaveEvents and StoreCount take back() as the highest number,
    // and SendPages needs the oldest page first.
    std::sort(pages.begin(), pages.end());
    return pages;
}

void AnalyticLocalStorage::Init() {
    // A page still under its temporary name was never counted: its writer was killed.
    std::error_code ec;
    const std::string prefix = SAVE_FILE;
    for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test comes with the prefix test so that only names longer than the prefix,
        // with the temporary suffix at their end, are removed; whole pages and other files in the
        // folder stay.
        if (name.compare(0, prefix.size(), prefix) == 0 && name.size() > prefix.size() &&
            name.ends_with(TEMP_SUFFIX)) {
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
        }
    }
    m_numPages = static_cast<std::int32_t>(PageNumbers().size());
    StoreCount();
}

void AnalyticLocalStorage::StoreCount() {
    // The next free number, so a reader walking 0 .. count - 1 meets every page present.
    const std::vector<std::int32_t> pages = PageNumbers();
    // This can differ from m_numPages, which is the number of files: with pages 0 and 2 present,
    // m_numPages is 2 and the stored value is 3.
    Engine::Preferences::Default().SetInt(PREFS_KEY, pages.empty() ? 0 : pages.back() + 1);
}

bool AnalyticLocalStorage::SaveEvents(const std::vector<JsonTable>& events) {
    JsonList list;
    list.reserve(events.size());
    for (const JsonTable& e : events) list.emplace_back(e);
    const std::optional<std::string> text = JsonSerializer::JsonEncode(JsonValue(std::move(list)));
    if (!text) {
        Engine::Log::Error("analytics: a batch of " + std::to_string(events.size()) +
                           " events could not be encoded; it is dropped");
        return false;
    }
    const std::vector<std::int32_t> present = PageNumbers();
    // One past the highest number, so gaps are not refilled: with pages 0 and 3 present the new
    // page is 4. This keeps ascending numbers in order of age.
    const std::int32_t page = present.empty() ? 0 : present.back() + 1;
    const std::filesystem::path target = PagePath(page);
    std::filesystem::path temporary = target;
    temporary += TEMP_SUFFIX;
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text->data(), static_cast<std::streamsize>(text->size()));
        // Closing flushes the buffer, so a failure such as a full disk may show only now. The
        // stream is therefore tested after the close, and before the rename.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            Engine::Log::Error("analytics: offline page " + target.string() +
                               " could not be written; its events are dropped");
            return false;
        }
    }
    // The rename is the moment the page exists: before it there is no page, after it a whole one.
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::error_code removeError;
        std::filesystem::remove(temporary, removeError);
        Engine::Log::Error("analytics: offline page " + target.string() +
                           " could not be stored: " + ec.message());
        return false;
    }
    m_numPages = static_cast<std::int32_t>(present.size()) + 1;
    StoreCount();
    return true;
}

// Works in two passes: upload all readable pages, then delete them. Say page 0 holds events, page
// 1 is empty and page 2 cannot be opened: one upload is made, pages 0 and 1 are removed, page 2
// stays, and the stored preference becomes 3.
void AnalyticLocalStorage::SendPages(const Uploader& upload,
                                     const std::function<void()>& beforeRemoving) {
    const std::vector<std::int32_t> pages = PageNumbers();
    if (pages.empty()) return;
    std::vector<std::filesystem::path> handled;
    std::size_t uploaded = 0;
    for (const std::int32_t page : pages) {
        const std::filesystem::path file = PagePath(page);
        std::string text;
        if (!ReadWhole(file, text)) continue;  // gone meanwhile, or unreadable: left for later
        // From here on the page will be deleted whatever its content, so a damaged page cannot
        // come back at each settings update.
        handled.push_back(file);
        if (text.empty()) continue;
        std::optional<std::vector<JsonTable>> events = DecodePage(text);
        if (!events) {
            Engine::Log::Error("analytics: offline page " + file.string() +
                               " is not a list of events; it is deleted");
            continue;
        }
        if (events->empty()) continue;
        if (upload) upload(std::move(*events));
        ++uploaded;
    }
    // Must stay ahead of the removal loop: until this call has run, the page files are still there
    // as the copy on disk. It is skipped when nothing was uploaded.
    if (uploaded > 0 && beforeRemoving) beforeRemoving();
    for (const auto& file : handled) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    m_numPages = static_cast<std::int32_t>(PageNumbers().size());
    StoreCount();
}

PeltoProvider::PeltoProvider(std::filesystem::path pageFolder)
    : Provider(NAME), m_localStorage(std::move(pageFolder)) {
    // Runs before the handler is registered, so leftovers are gone and the count is set before a
    // settings update can start SendPages.
    m_localStorage.Init();
    TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Add(this, &PeltoProvider::GotUserID);
}

PeltoProvider::~PeltoProvider() {
    // The registration holds this object's address, so it has to end with the object.
    TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Remove(this, &PeltoProvider::GotUserID);
}

// Reached through Provider::LogEvent, so the white and black lists have already been applied.
// Names on the mandatory list are recorded even when SetRecordAnalytics(false) has turned general
// recording off; with no mandatory list, m_logEvents alone decides.
void PeltoProvider::LogEventInternal(const std::string& eventName, const ParamTable* parameters) {
    const bool mandatory = m_peltoList && std::find(m_peltoList->begin(), m_peltoList->end(),
                                                    eventName) != m_peltoList->end();
    if (m_logEvents || mandatory) CacheEvent(eventName, parameters);
}

JsonTable PeltoProvider::CreateEvent(const std::string& eventName, const ParamTable* parameters) {
    std::int64_t sessionSeconds = 0;
    // Session time stays 0 when the core or its use statistics are not available, so the record is
    // still made.
    if (auto* core = TNCore::Revovavo::Instance().Core()) {
        if (auto* stats = core->GetUseStats())
            sessionSeconds = stats->GetAccumulativeSessionTimeSeconds();
    }
    JsonTable record;
    record.Reserve(5);
    record.Set("cumulative_session_time", JsonValue(sessionSeconds));
    record.Set("event_type", JsonValue(eventName));
    record.Set("parameters", parameters ? JsonValue(*parameters) : JsonValue());
    record.Set("device_time_ms", JsonValue(TNCore::Utils::TimeUtils::GetEpochTimeMills()));
    // The number rises by one per record across batches and starts at 0 for each provider object,
    // which gives an order to records that share the same millisecond.
    record.Set("order", JsonValue(m_order));
    ++m_order;
    return record;
}

void PeltoProvider::CacheEvent(const std::string& eventName, const ParamTable* parameters) {
    m_eventCache.push_back(CreateEvent(eventName, parameters));
    // The record is added first, so the 30th one goes out with its own batch and the cache holds
    // at most 29 records between calls.
    if (m_eventCache.size() >= MAX_CACHE_ENTRY_COUNT) FlushCache();
}

// The user id is looked at only now, not when the events were logged: events gathered before the
// id arrived are uploaded directly if it is known by the time of the flush.
void PeltoProvider::FlushCache() {
    if (m_eventCache.empty()) return;
    if (!m_userId || m_userId->empty()) {
        m_localStorage.SaveEvents(m_eventCache);
    } else {
        // Upload takes its vector by value, so it gets a copy and the cache can be cleared right
        // after.
        Upload(m_eventCache);
    }
    m_eventCache.clear();
}

// Static, so that GotUserID can pass it to SendPages as a plain function.
void PeltoProvider::Upload(std::vector<JsonTable> events) {
    TNServer::Requests::ServerAnalytics::Send(
        TNServer::Requests::ServerAnalytics::AnalyticsOptions(std::move(events), false), nullptr,
        nullptr);
}

void PeltoProvider::GotUserID() {
    // Before the player exists an upload would only wait in the queue's memory; the pages stay
    // on disk until one can go.
    if (!m_userId || m_userId->empty()) return;
    m_localStorage.SendPages(&PeltoProvider::Upload, [] {
        // The uploads wait in the queue; its disk copy keeps them before their pages go.
        if (auto* server = TNCore::Revovavo::Instance().Server()) server->WriteOutCache();
    });
}

}  // namespace TNAnalytics
