// Analytics of the real game against the loopback backend: a fresh install plays its first
// levels offline, so its events wait in offline pages; the next start reaches the backend, the
// player is created, and at the settings update every page goes up. Every event arrives once,
// and within each run "order" counts up without gaps.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>

#include "BackendGameTest.h"
#include "LoopbackBackend.h"
#include "engine/input/Input.h"
#include "monetisation/Analytics/PeltoProvider.h"

namespace {

using nlohmann::json;

/// Wins the first level of a fresh install, then twice starts the next one from the start screen
/// with a shot that misses (its only shot: out of shots, and the level starts again).
constexpr const char* FIRST_LEVELS = R"(
30   drag 360 400 460 400 20
600  down 200 640
602  up 200 640
1000 down 200 640
1002 up 200 640
)";
/// One more miss from the start screen.
constexpr const char* ONE_MORE_LEVEL = R"(
30 down 200 640
32 up 200 640
)";
constexpr long FIRST_LEVELS_FRAMES = 1400;

class AnalyticsAgainstBackend : public TestSupport::BackendGameTest {
protected:
    /// The records of the offline pages in the data folder, oldest page first.
    std::vector<json> PagedRecords() const {
        std::vector<json> records;
        TNAnalytics::AnalyticLocalStorage pages(m_data.Path());
        for (std::int32_t page : pages.PageNumbers()) {
            std::ifstream in(pages.PagePath(page));
            const json list = json::parse(in, nullptr, false);
            EXPECT_TRUE(list.is_array()) << "page " << page << " is whole";
            if (!list.is_array()) continue;
            for (const json& r : list) records.push_back(r);
        }
        return records;
    }
};

using RecordKey = std::tuple<std::string, std::int64_t, std::int32_t>;

RecordKey KeyOf(const json& record) {
    return {record.value("event_type", ""), record.value("device_time_ms", std::int64_t(0)),
            record.value("order", -1)};
}

/// True when the orders are 0, 1, 2, ... in some arrangement, each once.
bool OrdersWithoutGaps(std::vector<std::int32_t> orders) {
    std::sort(orders.begin(), orders.end());
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (orders[i] != static_cast<std::int32_t>(i)) return false;
    }
    return true;
}

TEST_F(AnalyticsAgainstBackend, OfflinePagesOfAFreshInstallGoUpOnceAtTheFirstReachableStart) {
    // A fresh install with no reachable backend: port 1 refuses every connection.
    UseBackend("https://127.0.0.1:1/");
    StartGame();
    std::string error;
    const auto script = Engine::InputScript::Parse(FIRST_LEVELS, &error);
    ASSERT_TRUE(script) << error;
    Play(*script, FIRST_LEVELS_FRAMES);
    StopGame();
    EXPECT_TRUE(m_backend->Players().empty());
    const std::vector<json> offline = PagedRecords();
    ASSERT_FALSE(offline.empty()) << "the offline run's events are paged";
    std::vector<std::int32_t> offlineOrders;
    for (const json& r : offline) offlineOrders.push_back(r.value("order", -1));
    EXPECT_TRUE(OrdersWithoutGaps(offlineOrders));
    EXPECT_GE(std::count_if(offline.begin(), offline.end(),
                            [](const json& r) {
                                return r.value("event_type", "") == "vantro3d_game_over_stats";
                            }),
              3)
        << "the won and the lost levels' events are paged";

    // The next start reaches the backend: player, settings, then every page.
    UseBackend(m_backend->BaseUrl());
    StartGame();
    const auto more = Engine::InputScript::Parse(ONE_MORE_LEVEL, &error);
    ASSERT_TRUE(more) << error;
    Play(*more, 300);
    ASSERT_TRUE(Pump([&] { return m_backend->AnalyticsEvents().size() >= offline.size(); }))
        << "events received: " << m_backend->AnalyticsEvents().size() << " of " << offline.size();

    m_world->SendApplicationPause(true);
    m_world->SendApplicationPause(false);
    ASSERT_TRUE(Pump([&] { return m_backend->AnalyticsEvents().size() > offline.size(); }))
        << "the second run's own events go up at its pause";
    // Let anything still queued arrive before counting.
    Pump([] { return false; }, 120);
    EXPECT_TRUE(PagedRecords().empty()) << "the uploaded pages are removed";

    std::map<RecordKey, int> received;
    for (const json& r : m_backend->AnalyticsEvents()) ++received[KeyOf(r)];
    for (const json& r : offline)
        EXPECT_EQ(received[KeyOf(r)], 1) << "offline record sent once: " << r.dump();
    std::vector<std::int32_t> onlineOrders;
    std::set<RecordKey> offlineKeys;
    for (const json& r : offline) offlineKeys.insert(KeyOf(r));
    for (const auto& [key, count] : received) {
        EXPECT_EQ(count, 1) << std::get<0>(key) << " order " << std::get<2>(key);
        if (!offlineKeys.count(key)) onlineOrders.push_back(std::get<2>(key));
    }
    EXPECT_FALSE(onlineOrders.empty());
    EXPECT_TRUE(OrdersWithoutGaps(onlineOrders));
    for (const auto& r : m_backend->Requests()) {
        if (r.path == "/analytics_events") {
            EXPECT_TRUE(r.signatureValid);
        }
    }
}

}  // namespace
