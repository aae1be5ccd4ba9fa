// Desktop bridges that keep files in the data folder: notifications, the advertising id and the
// SDK call log of the analytics stand-ins.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/io/Files.h"
#include "platform/SdkCallLog.h"
#include "platform/desktop/DesktopAdvertisingId.h"
#include "platform/desktop/DesktopAttributionSdk.h"
#include "platform/desktop/DesktopGameAnalyticsSdk.h"
#include "platform/desktop/DesktopLocalNotifications.h"
#include "platform/desktop/DesktopSocialSdk.h"

using namespace Platform;
using Json = nlohmann::ordered_json;

namespace {

class StoredBridgesTest : public PlatformTest::WorldFixture {
protected:
    // Reads the log afresh on each call, one JSON value per line. A missing file gives an empty
    // list, and a line that is not JSON throws and so fails the test. The ordered JSON type keeps
    // keys as written, which the exact dump() comparisons depend on.
    std::vector<Json> LogLines() {
        std::vector<Json> lines;
        auto text = Engine::Files::ReadAllText(m_data / SdkCallLog::FILE_NAME);
        if (!text) return lines;
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) lines.push_back(Json::parse(line));
        return lines;
    }
    // Built from m_data, a base class member that already exists at this point, and on the same
    // path that LogLines reads.
    std::shared_ptr<SdkCallLog> m_sdkLog =
        std::make_shared<SdkCallLog>(m_data / SdkCallLog::FILE_NAME);
    // The clock for notification tests, in seconds. The lambdas read it through this, so a change
    // takes effect on a bridge that already exists.
    std::int64_t m_now = 1'700'000'000;
};

// --- Local notifications ------------------------------------------------------------------

TEST_F(StoredBridgesTest, NotificationsAreKeptInAJsonFileWithUniqueIdsAcrossRuns) {
    auto clock = [this] { return m_now; };
    int first = 0, second = 0;
    {
        // The scope ends this instance before the file is reopened, leaving the file as the only
        // carrier of ids and entries.
        DesktopLocalNotifications notes(m_data.Path(), clock);
        first = notes.Schedule({3600, "Come back", "Your cannon misses you"});
        // A negative delay counts as zero: fireAt becomes 1,700,000,000, not 1,699,999,995. The
        // first entry's 3600 gives 1,700,003,600.
        second = notes.Schedule({-5, "Now", "negative delays fire at once"});
        EXPECT_GT(first, 0);
        EXPECT_NE(first, second);
    }
    const Json file = Json::parse(*Engine::Files::ReadAllText(m_data / "local_notifications.json"));
    ASSERT_EQ(file["notifications"].size(), 2u);
    EXPECT_EQ(file["notifications"][0]["title"], "Come back");
    EXPECT_EQ(file["notifications"][0]["fireAt"], m_now + 3600);
    EXPECT_EQ(file["notifications"][1]["fireAt"], m_now);

    DesktopLocalNotifications reopened(m_data.Path(), clock);
    const int third = reopened.Schedule({10, "t", "b"});
    // The new instance continues numbering after the stored ids, so an id kept from an earlier run
    // cannot come to mean another notification.
    EXPECT_GT(third, second);
    reopened.Cancel(first);
    reopened.Cancel(9999);  // unknown: ignored
    // With the first one cancelled, the rest keep the order in which they were scheduled.
    auto left = reopened.Scheduled();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].id, second);
    EXPECT_EQ(left[1].id, third);
    reopened.CancelAll();
    EXPECT_TRUE(reopened.Scheduled().empty());
    // Ids are not reused after a cancel-all.
    EXPECT_GT(reopened.Schedule({1, "a", "b"}), third);
}

TEST_F(StoredBridgesTest, NotificationsWhoseTimeHasPassedLeaveTheSchedule) {
    DesktopLocalNotifications notes(m_data.Path(), [this] { return m_now; });
    const int soon = notes.Schedule({10, "soon", "b"});
    const int later = notes.Schedule({100, "later", "b"});
    // The clock is now 50 seconds on: the 10-second entry is past, while the 100-second one has 50
    // left.
    m_now += 50;
    auto left = notes.Scheduled();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, later);
    notes.Cancel(soon);  // already fired: nothing to cancel, nothing breaks
    EXPECT_EQ(notes.Scheduled().size(), 1u);
}

// Covers text that does not parse, a root that is not an object, a list of the wrong type, and a
// list with bad entries. In the last, the first entry has a text id and no time, the second has a
// text time, and only id 7 is usable; its time lies far beyond m_now, so it is still pending.
TEST_F(StoredBridgesTest, ADamagedNotificationFileCountsAsEmptyAndIsReplaced) {
    for (
        const char* damage :
        {"{not json", "[]", R"({"notifications": 3})",
         R"({"notifications": [{"id": "x"}, {"id": 4, "fireAt": "soon"}, {"id": 7, "fireAt": 9999999999}]})"}) {
        Engine::Files::WriteAllText(m_data / "local_notifications.json", damage);
        DesktopLocalNotifications notes(m_data.Path(), [this] { return m_now; });
        const auto before = notes.Scheduled();
        for (const auto& s : before) EXPECT_EQ(s.id, 7) << damage;  // only the sound entry
        if (std::string(damage).find("\"id\": 7") != std::string::npos) {
            EXPECT_EQ(before.size(), 1u);
        }
        const int id = notes.Schedule({1, "t", "b"});
        EXPECT_GT(id, 0) << damage;
        // Scheduling works on top of whatever was kept: 0 + 1 entries for the first three files, 1
        // + 1 for the last.
        EXPECT_EQ(notes.Scheduled().size(), before.size() + 1) << damage;
    }
}

// --- Advertising id -----------------------------------------------------------------------

TEST_F(StoredBridgesTest, AdvertisingIdAnswersInTheNextFrameWithAStablePerInstallId) {
    DesktopAdvertisingId ids(m_data.Path());
    std::vector<std::string> answers;
    bool tracking = false;
    ids.RequestAdvertisingId([&](const std::string& id, bool t, const std::string& error) {
        EXPECT_EQ(error, "");
        answers.push_back(id);
        tracking = t;
    });
    EXPECT_TRUE(answers.empty()) << "the answer is asynchronous";
    Step();
    ASSERT_EQ(answers.size(), 1u);
    // A UUID in text form is 32 hex digits and 4 hyphens. Index 14 follows 8 digits, a hyphen, 4
    // digits and a hyphen, and holds the version, here 4 for a random one.
    EXPECT_EQ(answers[0].size(), 36u);
    EXPECT_EQ(answers[0][14], '4');
    EXPECT_TRUE(tracking);

    // A second instance on the same folder must give the stored id again, which makes the id
    // belong to the install and not to the object.
    DesktopAdvertisingId again(m_data.Path());
    again.RequestAdvertisingId(
        [&](const std::string& id, bool, const std::string&) { answers.push_back(id); });
    Step();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], answers[0]);

    Engine::Files::WriteAllText(m_data / DesktopAdvertisingId::FILE_NAME, "garbage");
    std::string error;
    // The same instance has already answered with the old id, so getting a new one shows that the
    // file is read again and unusable content is replaced.
    const std::string replaced = again.ReadOrCreate(&error);
    EXPECT_EQ(replaced.size(), 36u);
    EXPECT_NE(replaced, answers[0]);
}

// Destroying the bridge must cancel its pending answer; otherwise the next frame would run a
// callback for an object that is gone.
TEST_F(StoredBridgesTest, AnAdvertisingIdRequesterThatIsGoneBeforeTheFrameGetsNoCrash) {
    std::vector<std::string> answers;
    {
        DesktopAdvertisingId ids(m_data.Path());
        ids.RequestAdvertisingId(
            [&](const std::string& id, bool, const std::string&) { answers.push_back(id); });
    }
    Step(2);
    EXPECT_TRUE(answers.empty());
}

// --- SDK stand-ins ------------------------------------------------------------------------

TEST_F(StoredBridgesTest, GameAnalyticsCallsAreAppendedAsJsonLines) {
    DesktopGameAnalyticsSdk sdk(m_sdkLog);
    sdk.Initialize();
    sdk.AddProgressionEvent(ProgressionStatus::Complete, "Level_4", "Stage_0", "Level_Progress", 0);
    sdk.AddProgressionEvent(ProgressionStatus::Fail, "Level_5", "Stage_1", "Fight_With_Boss");
    sdk.AddDesignEvent("ad_event");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    // The whole line is compared as text, so key order counts: sdk, call, then the call's own
    // fields.
    EXPECT_EQ(lines[0].dump(), R"({"sdk":"gameAnalytics","call":"Initialize"})");
    EXPECT_EQ(lines[1].dump(),
              R"({"sdk":"gameAnalytics","call":"AddProgressionEvent","status":"Complete",)"
              R"("progression":["Level_4","Stage_0","Level_Progress"],"score":0})");
    EXPECT_FALSE(lines[2].contains("score")) << "no score means the call without one";
    EXPECT_EQ(lines[2]["status"], "Fail");
    EXPECT_EQ(lines[3]["eventName"], "ad_event");
}

TEST_F(StoredBridgesTest, AttributionRecordsTheCallsButNotTheKey) {
    DesktopAttributionSdk sdk(m_sdkLog);
    sdk.GetInstance("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    sdk.Connect();
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], "GetInstance");
    // Only the length is logged: 26 letters and 6 digits make 32.
    EXPECT_EQ(lines[0]["apiKeyLength"], 32);
    EXPECT_EQ(lines[1]["call"], "Connect");
    EXPECT_EQ(lines[1]["connected"], true);
    EXPECT_EQ(Engine::Files::ReadAllText(m_data / SdkCallLog::FILE_NAME)->find("ABCDEFGH"),
              std::string::npos);
}

TEST_F(StoredBridgesTest, SocialSdkCompletesInitNextFrameAndDropsEarlierEvents) {
    DesktopSocialSdk sdk(m_sdkLog);
    int completions = 0;
    sdk.Init([&] { ++completions; });
    EXPECT_FALSE(sdk.IsInitialized());
    // Sent before initialization completes, so it is dropped without a log line; the search for
    // "too_early" at the end confirms this.
    sdk.LogAppEvent("too_early", std::nullopt, std::nullopt);
    Step();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(completions, 1);
    sdk.ActivateApp();
    sdk.LogAppEvent(
        "level_complete", std::nullopt,
        SdkParameters{
            {"level", std::int64_t{4}}, {"won", true}, {"name", std::string("x")}, {"ratio", 0.5}});
    sdk.LogAppEvent("plain", std::nullopt, std::nullopt);
    // The repeat logs another "Init" but no second "InitComplete", although its callback still
    // runs in the next frame.
    sdk.Init([&] { ++completions; });  // a second init is tolerated and completes too
    Step();
    EXPECT_EQ(completions, 2);

    std::vector<std::string> calls;
    for (const auto& l : LogLines()) calls.push_back(l["call"]);
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "InitComplete", "ActivateApp", "LogAppEvent",
                                               "LogAppEvent", "Init"}));
    const auto lines = LogLines();
    // Index 3 is the event with parameters, after Init, InitComplete and ActivateApp. Numbers,
    // booleans and text keep their JSON types and their given order.
    EXPECT_EQ(lines[3]["parameters"].dump(), R"({"level":4,"won":true,"name":"x","ratio":0.5})");
    EXPECT_FALSE(lines[4].contains("parameters"));
    EXPECT_EQ(Engine::Files::ReadAllText(m_data / SdkCallLog::FILE_NAME)->find("too_early"),
              std::string::npos);
}

TEST_F(StoredBridgesTest, AFullCallLogStartsAgainKeepingOnePreviousGeneration) {
    const auto file = m_data / SdkCallLog::FILE_NAME;
    // One byte over the limit makes the next Append move the old content to the ".1" file and
    // start a new log. Had the filler stayed, LogLines would throw on it.
    ASSERT_TRUE(Engine::Files::WriteAllText(file, std::string(SdkCallLog::MAX_BYTES + 1, 'x')));
    ASSERT_TRUE(m_sdkLog->Append("sdk", "call"));
    EXPECT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(Engine::Files::FileSize(file.string() + ".1"), SdkCallLog::MAX_BYTES + 1);
}

TEST_F(StoredBridgesTest, AnUnwritableCallLogIsReportedNotThrown) {
    // The log is created before its parent name is taken by a plain file, so the failure comes at
    // Append, which returns false and logs an error.
    SdkCallLog log(m_data / "not-a-folder" / "x");
    Engine::Files::WriteAllText(m_data / "not-a-folder", "a file in the way");
    EXPECT_FALSE(log.Append("sdk", "call"));
    EXPECT_FALSE(m_log.Errors().empty());
}

}  // namespace
