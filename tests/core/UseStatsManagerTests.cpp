/*
 * Runs the usage statistics through boots, pauses and resumes on a fake clock and checks the
 * counters, session times and events that result. The fixture chains a preferences file, a save
 * store and the statistics object, and rebuilds all three for a boot while the file, the clock and
 * the recorded events carry on. Tests move the clock, call the pause handler and then read either
 * the getters or the stored keys. The last test runs without the fixture to show what is answered
 * when there is no store.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/SaveData/SaveDataManager.h"
#include "core/Stats/UseStatsManager.h"
#include "engine/io/Preferences.h"
#include "support/FakeClock.h"
#include "support/TempFolder.h"

using TNCore::SaveData::SaveDataManager;
using TNCore::Stats::UseStatsManager;
using TNCore::Utils::JsonValue;
using CanvasChild = UseStatsManager::CanvasChild;

namespace {

constexpr std::int64_t T0 = 1577836800000;  // 2020-01-01 00:00 UTC

// One call of the sendEvent link, with its parameters kept in the order they were sent.
struct SentEvent {
    std::string name;
    UseStatsManager::EventParameters parameters;
};

// A boot of the application: save store, statistics and recording links, over one preferences
// file that outlives the boots. Boot() saves and ends the previous process first.
class UseStatsTest : public ::testing::Test {
protected:
    // The zone is pinned to UTC before the first boot, so that a local calendar date agrees with
    // the UTC times used here.
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
        Boot("1.0");
    }

    void Boot(const std::string& version) {
        // Saving comes first so that the next boot finds the values in the file. The objects are
        // then released in reverse order of creation, because each was given a raw pointer to the
        // one before. In the first call all three are null and only the creation below takes
        // effect.
        if (m_store) m_store->Save();
        m_stats.reset();
        m_store.reset();
        m_prefs.reset();
        m_prefs = std::make_unique<Engine::Preferences>(m_dir / "prefs.sqlite");
        m_store = std::make_unique<SaveDataManager>(version, m_prefs.get());
        m_store->Initialise(nullptr);
        m_stats = std::make_unique<UseStatsManager>(version);
        m_stats->Initialise(m_store.get());
        m_stats->SetLinks(RecordingLinks());
    }

    // The links read the fixture's fields when they are called, so a test may change m_adShowing
    // or m_canvas after the boot. Events pile up in m_events across boots, as Boot() does not
    // clear them.
    UseStatsManager::Links RecordingLinks() {
        UseStatsManager::Links links;
        links.isAdShowing = [this] { return m_adShowing; };
        links.rootCanvasChildren = [this] { return m_canvas; };
        links.sendEvent = [this](const std::string& name,
                                 const UseStatsManager::EventParameters& parameters) {
            m_events.push_back({name, parameters});
        };
        return links;
    }

    // The order is kept, so comparing this list checks the order of the parameters as well as
    // their presence.
    std::vector<std::string> ParameterNames(const SentEvent& e) const {
        std::vector<std::string> names;
        for (const auto& [name, value] : e.parameters) names.push_back(name);
        return names;
    }

    const JsonValue& Parameter(const SentEvent& e, const std::string& name) const {
        for (const auto& [n, value] : e.parameters) {
            if (n == name) return value;
        }
        // An absent name gives a default value. It is static because the method returns a
        // reference, which must stay valid after the return.
        static const JsonValue NONE;
        return NONE;
    }

    // Members are destroyed in reverse order, so the clock and the folder outlive the objects
    // declared below them, including the open preferences file.
    TestSupport::FakeClock m_clock{T0};
    TestSupport::TempFolder m_dir;
    std::unique_ptr<Engine::Preferences> m_prefs;
    std::unique_ptr<SaveDataManager> m_store;
    std::unique_ptr<UseStatsManager> m_stats;
    bool m_adShowing = false;
    std::vector<CanvasChild> m_canvas;
    std::vector<SentEvent> m_events;
};

}  // namespace

TEST_F(UseStatsTest, FirstBootRecordsTheInstall) {
    EXPECT_EQ(m_stats->GetInstallTime(), T0);
    EXPECT_EQ(m_stats->GetNumberOfBoots(), 1);
    EXPECT_EQ(m_stats->GetNumberOfBootsThisVersion(), 0);  // the version was new
    EXPECT_EQ(m_store->GetString("original_install_version", "", ""), "1.0");
    EXPECT_EQ(m_store->GetString("current_install_version", "", ""), "1.0");
    EXPECT_FALSE(m_stats->GetHasBeenUpdated());
    // A boot alone is not counted as a session; the count rises on a resume.
    EXPECT_EQ(m_stats->GetNumberOfSessions(), 0);
}

TEST_F(UseStatsTest, LaterBootsCountAndAnUpdateResetsTheVersionCounters) {
    // This resume gives the one session that both session counters show after the next boot.
    m_stats->DoOnApplicationPause(false);
    m_clock.Advance(5000);
    Boot("1.0");
    EXPECT_EQ(m_stats->GetNumberOfBoots(), 2);
    EXPECT_EQ(m_stats->GetNumberOfBootsThisVersion(), 1);
    EXPECT_EQ(m_stats->GetNumberOfSessionsThisVersion(), 1);
    EXPECT_EQ(m_stats->GetInstallTime(), T0);

    // A new version sets the two per-version counters back to 0, while the totals go on: boots
    // reach 3 and sessions stay at 1.
    Boot("1.1");
    EXPECT_EQ(m_stats->GetNumberOfBoots(), 3);
    EXPECT_EQ(m_stats->GetNumberOfBootsThisVersion(), 0);
    EXPECT_EQ(m_stats->GetNumberOfSessionsThisVersion(), 0);
    EXPECT_EQ(m_stats->GetNumberOfSessions(), 1);
    EXPECT_TRUE(m_stats->GetHasBeenUpdated());
    EXPECT_EQ(m_store->GetString("original_install_version", "", ""), "1.0");
    // The updated flag stays true on a second boot of 1.1, when the version did not change. The
    // per-version boot count now moves from 0 to 1.
    Boot("1.1");
    EXPECT_TRUE(m_stats->GetHasBeenUpdated());
    EXPECT_EQ(m_stats->GetNumberOfBootsThisVersion(), 1);
}

// The argument false means a resume. Two resumes with a pause between them make two sessions, so
// the pause itself adds nothing.
TEST_F(UseStatsTest, ResumesCountSessions) {
    m_stats->DoOnApplicationPause(false);
    m_stats->DoOnApplicationPause(true);
    m_stats->DoOnApplicationPause(false);
    EXPECT_EQ(m_stats->GetNumberOfSessions(), 2);
    EXPECT_EQ(m_stats->GetNumberOfSessionsThisVersion(), 2);
}

TEST_F(UseStatsTest, SessionLengthIsSentOnlyAboveOneSecond) {
    // Exactly 1000 ms is still too short; the limit is exclusive, and the 1001 ms session below is
    // sent.
    m_clock.Advance(1000);
    m_stats->DoOnApplicationPause(true);
    EXPECT_TRUE(m_events.empty());

    // The resume restarts the session at T0 + 1000, which is the start_time expected below.
    m_stats->DoOnApplicationPause(false);
    m_adShowing = true;
    m_clock.Advance(1001);
    m_stats->DoOnApplicationPause(true);
    ASSERT_EQ(m_events.size(), 1u);
    const SentEvent& e = m_events[0];
    EXPECT_EQ(e.name, "session_length");
    EXPECT_EQ(ParameterNames(e),
              (std::vector<std::string>{"start_time", "end_time", "session_length", "ad_showing"}));
    EXPECT_EQ(Parameter(e, "start_time"), JsonValue(T0 + 1000));
    EXPECT_EQ(Parameter(e, "end_time"), JsonValue(T0 + 2001));
    EXPECT_EQ(Parameter(e, "session_length"), JsonValue(std::int64_t{1001}));
    EXPECT_EQ(Parameter(e, "ad_showing"), JsonValue(true));
}

TEST_F(UseStatsTest, EachSessionIsAccumulatedAndReportedOnce) {
    m_clock.Advance(3000);
    m_stats->DoOnApplicationPause(true);
    // The boot itself opened this session, since no resume came before the pause.
    EXPECT_EQ(m_stats->GetLastSessionFinishedTimeStamp(), T0 + 3000);
    m_clock.Advance(60000);  // time spent paused does not count
    m_stats->DoOnApplicationPause(false);
    m_clock.Advance(2000);
    m_stats->DoOnApplicationPause(true);
    // 3000 ms from the first session and 2000 ms from the second; the 60000 ms between them are
    // left out.
    EXPECT_EQ(m_store->GetLong("accumulative_session_time", "", 0), 5000);
    EXPECT_EQ(m_events.size(), 2u);

    // A second pause without a resume ends nothing more.
    m_clock.Advance(7000);
    m_stats->DoOnApplicationPause(true);
    EXPECT_EQ(m_store->GetLong("accumulative_session_time", "", 0), 5000);
    // The finish time is still that of the second session: 3000 + 60000 + 2000 = 65000.
    EXPECT_EQ(m_stats->GetLastSessionFinishedTimeStamp(), T0 + 65000);
    EXPECT_EQ(m_events.size(), 2u);
    // Nothing is running after a pause, so the 7000 ms that went by add nothing to the stored
    // total.
    EXPECT_EQ(m_stats->GetAccumulativeSessionTime(), 5000);
}

// The stored 2000 ms and the 999 ms of the running session make 2999 ms. In seconds this is cut to
// 2, not rounded to 3.
TEST_F(UseStatsTest, AccumulatedTimeAddsTheRunningSessionInWholeSeconds) {
    m_store->SetLong("accumulative_session_time", "", 2000);
    m_clock.Advance(999);
    EXPECT_EQ(m_stats->GetAccumulativeSessionTime(), 2999);
    EXPECT_EQ(m_stats->GetAccumulativeSessionTimeSeconds(), 2);
    EXPECT_EQ(m_stats->GetTimeSinceSessionStartTime(), 999);
    EXPECT_EQ(m_stats->GetTimeSinceInstallTime(), 999);
}

TEST_F(UseStatsTest, AccumulatedTimeSurvivesARestart) {
    m_clock.Advance(4000);
    m_stats->DoOnApplicationPause(true);
    // Boot() saves the 4000 ms and opens a new session at the current time, so 1500 ms later the
    // total reads 5500.
    Boot("1.0");
    m_clock.Advance(1500);
    EXPECT_EQ(m_stats->GetAccumulativeSessionTime(), 5500);
}

// Each stored value is put at or near its maximum, and then each counter is given a reason to
// grow. One plain addition would overflow, so the sums have to stop at the limit.
TEST_F(UseStatsTest, CountersAtTheirLimitStayThereInsteadOfTurningNegative) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t LONGEST = std::numeric_limits<std::int64_t>::max();
    for (const char* key :
         {"stats_boot_count", "stats_boot_count_this_version", "stats_session_count",
          "stats_session_count_this_version", "total_number_of_plays"}) {
        m_store->SetInt(key, "", MAX);
    }
    m_store->SetLong("accumulative_session_time", "", LONGEST - 10);
    m_store->Save();
    // The version stays the same, as a new one would reset the per-version counters and hide what
    // is tested.
    Boot("1.0");
    m_stats->DoOnApplicationPause(false);
    m_stats->RecordANewPlay();
    // Only 10 ms of room is left in the total, so adding 5000 ms must end at the maximum.
    m_clock.Advance(5000);
    m_stats->DoOnApplicationPause(true);
    EXPECT_EQ(m_stats->GetNumberOfBoots(), MAX);
    EXPECT_EQ(m_stats->GetNumberOfBootsThisVersion(), MAX);
    EXPECT_EQ(m_stats->GetNumberOfSessions(), MAX);
    EXPECT_EQ(m_stats->GetNumberOfSessionsThisVersion(), MAX);
    EXPECT_EQ(m_stats->GetTotalNumberOfPlays(), MAX);
    EXPECT_EQ(m_store->GetLong("accumulative_session_time", "", 0), LONGEST);
    EXPECT_EQ(m_stats->GetAccumulativeSessionTime(), LONGEST);
}

TEST_F(UseStatsTest, SessionEventNamesTheTopmostPopUpAndScreen) {
    // The fields are: active in the hierarchy, has a canvas, layer value, order in the layer, is a
    // pop-up, name. PopupSettings on layer 2 beats PopupLowerLayer on layer 1 despite the latter's
    // order of 9. The last two rows have the highest layer and order, and would win if inactive
    // children or those without a canvas were not skipped.
    m_canvas = {
        {true, true, 0, 0, false, "StartScreen"},   {true, true, 0, 5, false, "GameScreen"},
        {true, true, 2, 0, true, "PopupSettings"},  {true, true, 1, 9, true, "PopupLowerLayer"},
        {false, true, 9, 9, true, "PopupInactive"}, {true, false, 9, 9, false, "NoCanvas"},
    };
    m_clock.Advance(5000);
    m_stats->DoOnApplicationPause(true);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(ParameterNames(m_events[0]),
              (std::vector<std::string>{"start_time", "end_time", "session_length", "ad_showing",
                                        "pop_up_name", "screen_name"}));
    EXPECT_EQ(Parameter(m_events[0], "pop_up_name"), JsonValue("PopupSettings"));
    EXPECT_EQ(Parameter(m_events[0], "screen_name"), JsonValue("GameScreen"));
}

// The layer decides first, so order -5 on layer 1 beats order 0 on layer 0. Within a layer the
// higher order wins, and on a full tie the later child does. An empty list or one with only
// inactive children gives no item.
TEST_F(UseStatsTest, BestItemRulesPreferLayerThenOrderThenTheLaterChild) {
    struct Case {
        std::vector<CanvasChild> children;
        const char* screen;
    } cases[] = {
        {{{true, true, 0, 0, false, "A"}, {true, true, 1, -5, false, "B"}}, "B"},
        {{{true, true, 3, 0, false, "A"}, {true, true, 1, 50, false, "B"}}, "A"},
        {{{true, true, 1, 7, false, "A"}, {true, true, 1, 6, false, "B"}}, "A"},
        {{{true, true, 1, 7, false, "A"}, {true, true, 1, 7, false, "B"}}, "B"},
        {{}, nullptr},
        {{{false, true, 1, 7, false, "A"}}, nullptr},
    };
    for (const Case& c : cases) {
        std::optional<UseStatsManager::VisibleAnalyticItem> popUp;
        std::optional<UseStatsManager::VisibleAnalyticItem> screen;
        UseStatsManager::FindBestItems(c.children, popUp, screen);
        EXPECT_FALSE(popUp.has_value());
        if (c.screen) {
            ASSERT_TRUE(screen.has_value());
            EXPECT_EQ(screen->itemName, c.screen);
        } else {
            EXPECT_FALSE(screen.has_value());
        }
    }
}

TEST_F(UseStatsTest, PlaysAreCountedThisBootAndSinceInstall) {
    m_stats->RecordANewPlay();
    m_stats->RecordANewPlay();
    EXPECT_EQ(m_stats->GetNumberOfPlaysThisBoot(), 2);
    EXPECT_EQ(m_stats->GetTotalNumberOfPlays(), 2);
    // The count for this boot starts again at 0, while the saved total of 2 goes on to 3.
    Boot("1.0");
    m_stats->RecordANewPlay();
    EXPECT_EQ(m_stats->GetNumberOfPlaysThisBoot(), 1);
    EXPECT_EQ(m_stats->GetTotalNumberOfPlays(), 3);
}

TEST_F(UseStatsTest, InterstitialsWatchedIsReadFromTheStore) {
    // The key is written after the boot, so the getter has to read the store when it is called.
    m_store->SetInt("interstitials_watched", "", 4);
    EXPECT_EQ(m_stats->GetInterstitialsWatched(), 4);
}

TEST_F(UseStatsTest, DaysSinceInstallCountWholeDaysAndCalendarDays) {
    const std::int64_t install = T0 + 20 * 3600000LL;  // 20:00 on the install day
    m_store->SetLong("stats_install_time", "", install);
    // 29 hours have passed, which is one whole day. The calendar date has changed twice, from the
    // 1st at 20:00 to the 3rd at 01:00, which gives 2.
    m_clock.Set(install + 86400000LL + 3600000LL * 5);  // 01:00 two days later
    EXPECT_EQ(m_stats->DateTimeSinceInstall().time_since_epoch().count(), install);
    EXPECT_EQ(m_stats->NumberOfDaysSinceInstall(), 1);
    EXPECT_EQ(m_stats->NumberOfDaysSinceInstallIgnoringTime(), 2);
}

TEST(UseStatsWithoutAStore, ReadersAnswerZeroAndTheEventIsStillComputed) {
    TestSupport::FakeClock clock(T0);
    UseStatsManager stats("1.0");
    stats.Initialise(nullptr);
    EXPECT_EQ(stats.GetNumberOfBoots(), 0);
    EXPECT_EQ(stats.GetNumberOfSessions(), 0);
    EXPECT_EQ(stats.GetInstallTime(), 0);
    EXPECT_TRUE(stats.GetHasBeenUpdated());
    stats.RecordANewPlay();
    // The count for this boot lives in memory and works without a store; the total has nowhere to
    // be kept and stays 0.
    EXPECT_EQ(stats.GetNumberOfPlaysThisBoot(), 1);
    EXPECT_EQ(stats.GetTotalNumberOfPlays(), 0);
    clock.Advance(2000);
    auto parameters = stats.SendSessionLengthAnalytic();  // no analytics link: dropped
    ASSERT_TRUE(parameters.has_value());
    // With no links set there are no canvas children to name, so only the two times, the length
    // and the ad flag remain.
    EXPECT_EQ(parameters->size(), 4u);
    // A pause and a resume must both get through without a store; there is no value to check
    // afterwards.
    stats.DoOnApplicationPause(true);
    stats.DoOnApplicationPause(false);
}
