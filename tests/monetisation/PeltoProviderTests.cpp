// The backend analytics provider: batches of 30 and the flush at a pause, offline pages while no
// backend user id exists and their upload at the next settings update, bad pages, the mandatory
// list with recording off, and pages that survive a kill at any moment.

#include <gtest/gtest.h>

#include <fstream>

#include "AnalyticsFixture.h"
#include "monetisation/Analytics/AnalyticsHandler.h"
#include "monetisation/Analytics/PeltoProvider.h"
#include "settings/GameSettingsEvents.h"
#include "support/LogCapture.h"

namespace {

using TNAnalytics::AnalyticLocalStorage;
using TNAnalytics::AnalyticsHandler;
using TNAnalytics::PeltoProvider;
using TNCore::Utils::JsonTable;

// The upload sequence of the order numbers, so that one comparison with Range finds gaps, repeats
// and swaps together. Each record must hold an integer "order", since both lookups are
// dereferenced unchecked.
std::vector<std::int32_t> Orders(const std::vector<JsonTable>& events) {
    std::vector<std::int32_t> orders;
    for (const auto& e : events) orders.push_back(*e.Find("order")->GetInt());
    return orders;
}

// Half-open: Range(30, 37) gives the seven numbers 30 to 36, and equal ends give an empty list.
std::vector<std::int32_t> Range(std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> out;
    for (std::int32_t i = from; i < to; ++i) out.push_back(i);
    return out;
}

class PeltoTest : public AnalyticsTests::AnalyticsFixture {
protected:
    // Logs with a null parameter table, which is why the record's "parameters" value is expected
    // to be absent further down.
    void Log(PeltoProvider& pelto, int count, const std::string& name = "e") {
        for (int i = 0; i < count; ++i) pelto.LogEvent(name, nullptr);
    }
    // Puts a page into the data folder behind the provider's back: the stored page count does not
    // change. The temporary stream closes at the end of the statement, so the file is complete
    // when this returns.
    void WritePage(const std::string& name, const std::string& text) {
        std::ofstream(m_data / name, std::ios::binary) << text;
    }
    // The default of -1 tells a count that was never stored from a stored count of 0.
    int PagePreference() {
        return Engine::Preferences::Default().GetInt(AnalyticLocalStorage::PREFS_KEY, -1);
    }
};

TEST_F(PeltoTest, ThirtyRecordsGoUpTogetherAndAPauseSendsWhatHasGathered) {
    PeltoProvider pelto;
    pelto.SetUserId("player-1");
    Log(pelto, 29);
    // 29 records are one short of a batch, so the next one triggers the upload without a flush.
    EXPECT_TRUE(m_server.Uploads().empty());
    Log(pelto, 1);
    ASSERT_EQ(m_server.Uploads().size(), 1u);
    EXPECT_EQ(Orders(m_server.Uploads()[0]), Range(0, 30));
    Log(pelto, 7);
    EXPECT_EQ(pelto.BatchSize(), 7u) << "the 31st record starts a new batch";
    pelto.FlushSession();
    pelto.FlushSession();
    ASSERT_EQ(m_server.Uploads().size(), 2u) << "an empty batch sends nothing";
    // Numbering runs on across batches: the first 30 records took 0 to 29, so these seven take 30
    // to 36.
    EXPECT_EQ(Orders(m_server.Uploads()[1]), Range(30, 37));

    const JsonTable record = m_server.Uploads()[1][0];
    std::vector<std::string> keys;
    for (const auto& m : record) keys.push_back(m.key);
    // Comparing vectors fixes the sequence of the keys as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"cumulative_session_time", "event_type", "parameters",
                                              "device_time_ms", "order"}));
    EXPECT_TRUE(record.Find("parameters")->IsAbsent());
    EXPECT_TRUE(record.Find("device_time_ms")->IsLong());
    const auto& request = m_server.requests.back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_FALSE(request.requestData.args.Contains("force_record_analytics"));
    EXPECT_TRUE(request.ignoreFrozenRequestsFlag);
    EXPECT_TRUE(request.retryRequestFromDisk);
}

TEST_F(PeltoTest, WithoutAUserIdPagesAreWrittenAndGoUpAtTheNextSettingsUpdateWithAnId) {
    {
        // This provider lives only in the inner block, so the one built after it can learn of the
        // pages only from what was stored, as after a restart.
        PeltoProvider offline;
        Log(offline, 3);
        offline.FlushSession();
        // Nothing has gathered since the first flush, so no page is written; otherwise the pages
        // below would be 0, 1 and 2.
        offline.FlushSession();
        Log(offline, 2);
        offline.FlushSession();
        EXPECT_EQ(offline.LocalStorage().PageNumbers(), (std::vector<std::int32_t>{0, 1}));
        // The preference holds the number of pages, 2, and not the last page's number, 1.
        EXPECT_EQ(PagePreference(), 2);
        TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
        EXPECT_TRUE(m_server.Uploads().empty()) << "no user id yet: the pages wait";
        EXPECT_EQ(offline.LocalStorage().NumPages(), 2);
    }
    // The next start: the player exists now.
    PeltoProvider pelto;
    EXPECT_EQ(pelto.LocalStorage().NumPages(), 2);
    pelto.SetUserId("player-1");
    EXPECT_TRUE(m_server.Uploads().empty()) << "setting the id does not upload by itself";
    // Forgets earlier calls, so that the last call checked below belongs to this settings update.
    m_calls.clear();
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    ASSERT_EQ(m_server.Uploads().size(), 2u);
    EXPECT_EQ(Orders(m_server.Uploads()[0]), Range(0, 3));
    // Each page goes up as its own batch: three events with orders 0 to 2, then two with 3 and 4.
    EXPECT_EQ(Orders(m_server.Uploads()[1]), Range(3, 5));
    EXPECT_EQ(m_calls.back(), "Server.WriteOutCache(false)")
        << "the queued uploads reach the disk copy of the queue before the pages go";
    EXPECT_TRUE(pelto.LocalStorage().PageNumbers().empty());
    EXPECT_EQ(PagePreference(), 0);
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_EQ(m_server.Uploads().size(), 2u) << "each page goes once";
}

TEST_F(PeltoTest, BadPagesAreLoggedAndDeletedAndTheGoodOnesStillGoUp) {
    TestSupport::LogCapture log;
    const std::string good = R"([{"event_type": "a", "order": 0}])";
    WritePage("cached_analytics_0", good);
    WritePage("cached_analytics_1", R"([{"event_type": "b", "ord)");  // truncated
    WritePage("cached_analytics_2", "not json at all");
    WritePage("cached_analytics_3", "");
    WritePage("cached_analytics_4", R"({"event_type": "c"})");
    WritePage("cached_analytics_5", R"([1, 2])");
    // With no page 6 and no count stored by this test, page 7 is reached only if pages are found
    // by their file names and not by counting up to the first gap.
    WritePage("cached_analytics_7", R"([{"event_type": "d", "order": 1}])");
    WritePage("cached_analytics_x", good);  // not a page name: left alone
    PeltoProvider pelto;
    pelto.SetUserId("player-1");
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    ASSERT_EQ(m_server.Uploads().size(), 2u);
    EXPECT_EQ(*m_server.Uploads()[0][0].Find("event_type")->GetString(), "a");
    EXPECT_EQ(*m_server.Uploads()[1][0].Find("event_type")->GetString(), "d");
    // Pages 1 to 5 are all bad but this text is expected four times, so one of them is dropped
    // without it.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "is not a list of events"), 4);
    EXPECT_TRUE(pelto.LocalStorage().PageNumbers().empty());
    EXPECT_TRUE(std::filesystem::exists(m_data / "cached_analytics_x"));
}

TEST_F(PeltoTest, APageIsNeverOverwrittenAndAHalfWrittenOneIsNeverCounted) {
    // A killed writer leaves its temporary file; a wrong count in the preferences (written after
    // the page) must not make the next page reuse a number.
    WritePage("cached_analytics_0", R"([{"order": 0}])");
    WritePage("cached_analytics_1", R"([{"order": 1}])");
    WritePage("cached_analytics_2.writing", R"([{"ord)");
    // The count says 1 while pages 0 and 1 both exist. Taken at its word it would give the next
    // page number 1 and replace a page not yet uploaded; Init corrects it to 2 from the files.
    Engine::Preferences::Default().SetInt(AnalyticLocalStorage::PREFS_KEY, 1);
    AnalyticLocalStorage storage;
    storage.Init();
    // Init removes the leftover temporary file, and its number stays free for the next real page.
    EXPECT_FALSE(std::filesystem::exists(m_data / "cached_analytics_2.writing"));
    EXPECT_EQ(storage.NumPages(), 2);
    EXPECT_EQ(PagePreference(), 2);
    JsonTable record;
    record.Set("order", TNCore::Utils::JsonValue(7));
    ASSERT_TRUE(storage.SaveEvents({record}));
    EXPECT_EQ(storage.PageNumbers(), (std::vector<std::int32_t>{0, 1, 2}));
    // Page 0 is compared as raw text, so even a rewrite with equal content but other spacing would
    // fail.
    std::ifstream first(m_data / "cached_analytics_0");
    std::string text((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"([{"order": 0}])");
}

TEST_F(PeltoTest, WithRecordingOffOnlyTheMandatoryEventsAreRecordedWithoutGapsInOrder) {
    Engine::Preferences::Default().SetInt(AnalyticsHandler::PREF_RECORDANALYTICS, 0);
    m_settings.settings = AnalyticsTests::SettingsFrom(
        R"({"analyticsSampling": {"peltoMandatoryEvents": ["session_length"]}})");
    // The switch and the mandatory list are both set before the handler exists, so they hold from
    // its first event.
    AnalyticsHandler handler;
    handler.Initialize(std::string("player-1"));
    // Three of the five events are on the list. The dropped ones must not use up a number: the
    // orders are 0, 1, 2 and not 0, 2, 4.
    for (const char* name : {"session_length", "rate_us_pressed", "session_length",
                             "cosmetic_unlocked", "session_length"})
        handler.SendEvent(name);
    handler.DoOnApplicationPause(true);
    ASSERT_EQ(m_server.Uploads().size(), 1u);
    const auto events = m_server.Uploads()[0];
    EXPECT_EQ(Orders(events), Range(0, 3));
    for (const auto& e : events) EXPECT_EQ(*e.Find("event_type")->GetString(), "session_length");
    // The default here is 1, so reading 0 proves that the stored choice is still there and not
    // merely missing.
    EXPECT_EQ(Engine::Preferences::Default().GetInt(AnalyticsHandler::PREF_RECORDANALYTICS, 1), 0);

    // Recording on again: every event, and the order goes on from the same provider.
    handler.SetPlayerRecordPeltoAnalytics(true);
    handler.SendEvent("rate_us_pressed");
    // Quitting flushes as a pause does, so a single event goes up, with order 3.
    handler.DoOnApplicationQuit();
    ASSERT_EQ(m_server.Uploads().size(), 2u);
    EXPECT_EQ(Orders(m_server.Uploads()[1]), Range(3, 4));
}

}  // namespace
