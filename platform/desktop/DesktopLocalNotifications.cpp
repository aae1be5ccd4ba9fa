/*
 * Keeps the notification schedule in a JSON file and shows nothing itself. Each operation loads
 * the file afresh, and those that change the schedule write it back whole, so no copy is held in
 * memory between calls. Entries whose time has passed are filtered out on saving and on listing.
 * The id counter is stored with the list, so ids are not handed out again after a cancel.
 */
#include "platform/desktop/DesktopLocalNotifications.h"

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "engine/io/Log.h"

namespace Platform {

using Json = nlohmann::ordered_json;

DesktopLocalNotifications::DesktopLocalNotifications(std::filesystem::path dataFolder, Clock clock)
    : m_file(std::move(dataFolder) / FILE_NAME), m_clock(std::move(clock)) {
    // The default clock counts whole seconds since the epoch, the unit of the stored times.
    if (!m_clock) {
        m_clock = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
}

DesktopLocalNotifications::Document DesktopLocalNotifications::Load() const {
    Document doc;
    auto text = Engine::Files::ReadAllText(m_file);
    if (!text) return doc;
    // Parsing with exceptions off gives a discarded value for broken text, which the next check
    // turns into an empty schedule.
    const Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("notifications") ||
        !j["notifications"].is_array()) {
        Engine::Log::Warning("local notifications: " + m_file.string() +
                             " is not a notification list; starting with none");
        return doc;
    }
    if (j.contains("nextId") && j["nextId"].is_number_integer()) {
        doc.nextId = std::max(1, j["nextId"].get<int>());
    }
    for (const Json& n : j["notifications"]) {
        if (!n.is_object() || !n.contains("id") || !n["id"].is_number_integer()) continue;
        ScheduledNotification s;
        // A missing field takes its default, but one of the wrong type makes value() throw.
        try {
            s.id = n["id"].get<int>();
            s.fireAtEpochSeconds = n.value("fireAt", std::int64_t{0});
            s.title = n.value("title", std::string());
            s.body = n.value("body", std::string());
            s.silent = n.value("silent", true);
        } catch (const Json::exception&) {
            continue;  // an entry of the wrong shape is dropped, the others kept
        }
        // With no stored counter, entries with ids 3 and 7 move nextId to 8.
        doc.items.push_back(std::move(s));
        // Ids stay unique even if the counter was lost.
        if (doc.items.back().id >= doc.nextId) doc.nextId = doc.items.back().id + 1;
    }
    return doc;
}

bool DesktopLocalNotifications::Save(const Document& doc) const {
    // A notification whose time has passed has fired (a desktop shows nothing): it leaves the
    // schedule, as it does on a phone.
    const std::int64_t now = m_clock();
    Json j = Json::object();
    j["nextId"] = doc.nextId;
    j["notifications"] = Json::array();
    for (const auto& s : doc.items) {
        // Strictly earlier: at time 100 an entry for 99 is dropped and one for 100 stays.
        if (s.fireAtEpochSeconds < now) continue;
        j["notifications"].push_back(Json{{"id", s.id},
                                          {"fireAt", s.fireAtEpochSeconds},
                                          {"title", s.title},
                                          {"body", s.body},
                                          {"silent", s.silent}});
    }
    Engine::Files::CreateDirectories(m_file.parent_path());
    // Invalid UTF-8 in a title or body is replaced; the default handler would throw here.
    const std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace);
    if (!Engine::Files::WriteAllText(m_file, text)) {
        Engine::Log::Error("local notifications: cannot write " + m_file.string());
        return false;
    }
    return true;
}

// Returns the new id, or -1 when the file could not be written and nothing was scheduled.
int DesktopLocalNotifications::Schedule(const NotificationRequest& request) {
    Document doc = Load();
    if (doc.nextId == std::numeric_limits<int>::max()) doc.nextId = 1;
    ScheduledNotification s;
    s.id = doc.nextId++;
    const std::int64_t delay = request.delaySeconds < 0 ? 0 : request.delaySeconds;
    const std::int64_t now = m_clock();
    // Comparing with the room left avoids signed overflow: at time 1000 a delay of 60 gives 1060,
    // and a huge delay is held at the maximum.
    s.fireAtEpochSeconds = delay > std::numeric_limits<std::int64_t>::max() - now
                               ? std::numeric_limits<std::int64_t>::max()
                               : now + delay;
    s.title = request.title;
    s.body = request.body;
    s.silent = request.silent;
    doc.items.push_back(s);
    return Save(doc) ? s.id : -1;
}

void DesktopLocalNotifications::Cancel(int id) {
    Document doc = Load();
    const auto before = doc.items.size();
    std::erase_if(doc.items, [id](const ScheduledNotification& s) { return s.id == id; });
    // An unknown id leaves the file untouched.
    if (doc.items.size() != before) Save(doc);
}

void DesktopLocalNotifications::CancelAll() {
    Document doc = Load();
    // With no file there is nothing to clear, so none is created. Otherwise the emptied list is
    // saved with its counter.
    if (doc.items.empty() && !Engine::Files::Exists(m_file)) return;
    doc.items.clear();
    Save(doc);
}

// Filters only the loaded copy; expired entries stay in the file until the next save.
std::vector<ScheduledNotification> DesktopLocalNotifications::Scheduled() {
    auto items = Load().items;
    const std::int64_t now = m_clock();
    std::erase_if(items,
                  [now](const ScheduledNotification& s) { return s.fireAtEpochSeconds < now; });
    return items;
}

}  // namespace Platform
