// The level table: its fallback row, the wrap past the end, the rebuild from the level list
// answer (in the order document's order), refused answers, refetches and the request itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "backend/ServerEvents.h"
#include "backend/ServerObjectFactory.h"
#include "gameplay/Levels/GameRequests.h"
#include "gameplay/Levels/GameServerInterface.h"
#include "gameplay/Levels/LevelData.h"
#include "gameplay/Levels/LevelManager.h"

using GameplayTest::LevelDocument;
using GameplayTest::OrderDocument;

namespace {

// Drives LevelData from both ends: constructing a table queues a fetch in the fixture's m_backend,
// and a test then either finishes that request through Succeed or hands an answer straight to
// GetLevelsSuccess. Answer builds hits and an order document from the same ids, so its rows can be
// recognised by scene name: Answer(2) gives S0 and S1 at indexes 0 and 1. The tests read the
// result back through GetLevel and GetLevels. A cached answer has to be placed in m_backend before
// the table is constructed, because it is delivered during construction. The last two tests cover
// the manager that owns a table and the registration of the document types.
class LevelTableTest : public GameplayTest::GameplayFixture {
protected:
    /// An answer with `count` levels "L0".."Ln" (scene "S<i>", shots i) in order.
    static std::shared_ptr<TNServer::ResponseObjectHandler> Answer(int count) {
        auto answer = std::make_shared<TNServer::ResponseObjectHandler>();
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back("L" + std::to_string(i));
            answer->AddHit(
                LevelDocument(ids.back(), "{\"client_id\": \"S" + std::to_string(i) +
                                              "\", \"shot_count\": " + std::to_string(i) + "}"));
        }
        answer->AddHelperObject(OrderDocument(ids));
        return answer;
    }
    void Succeed(const TNServer::ResponseObjectHandler& answer, std::size_t request = 0) {
        // A fatal assertion in a helper returns from the helper only, so after a bad index the
        // calling test still runs on to its own checks.
        ASSERT_LT(request, m_backend.queued.size());
        m_backend.queued[request].onFinished(answer);
    }
    static std::string Scene(const LevelData& table, int index) {
        return table.GetLevel(index).scene;
    }
};

TEST_F(LevelTableTest, BeforeAnyAnswerEveryIndexGivesTheFallbackRow) {
    LevelData table;
    // Written out instead of taken from FallbackLevel(), so a changed default fails here; the
    // tests that compare with FallbackLevel() would follow the change unnoticed.
    const LevelData::Level expected{"B01", 0.9f, 1, 5.0f, 0.85f};
    for (int index : {0, 1, 57, -3}) EXPECT_EQ(table.GetLevel(index), expected) << index;
}

// Past the end, the expected row is rows - repeat + (index - rows) % repeat. With 40 rows and a
// repeat of 30, index 40 gives 10 + 0 = 10, index 69 gives 10 + 29 = 39, and index 70 starts again
// at 10.
TEST_F(LevelTableTest, IndexesPastTheEndRepeatTheLastRowsOfTheSettingsStep) {
    struct Case {
        int repeat;
        int rows;
        std::vector<std::pair<int, int>> indexToRow;
    };
    // The later cases fix the limits. A repeat of zero or less acts as one, so the last row
    // repeats. A repeat larger than the table is not cut to its size: with 5 rows and a repeat of
    // 100, index 7 works out as -95 + 2 = -93, which is raised to row 0, where a repeat cut to 5
    // would give row 2. Negative indexes also give row 0.
    const Case cases[] = {
        {30, 40, {{0, 0}, {39, 39}, {40, 10}, {69, 39}, {70, 10}, {-5, 0}}},
        {30, 100, {{100, 70}, {129, 99}, {130, 70}}},
        {0, 40, {{40, 39}, {1000, 39}}},
        {-4, 40, {{41, 39}}},
        {100, 5, {{5, 0}, {7, 0}}},
        {1, 1, {{2000000000, 0}}},
    };
    for (const Case& c : cases) {
        UseSettings("{\"gameplaySettings\": {\"repeatLastXLevels\": " + std::to_string(c.repeat) +
                    "}}");
        LevelData table;
        table.GetLevelsSuccess(*Answer(c.rows));
        for (auto [index, row] : c.indexToRow)
            EXPECT_EQ(Scene(table, index), "S" + std::to_string(row))
                << "repeat " << c.repeat << ", " << c.rows << " rows, index " << index;
    }
}

TEST_F(LevelTableTest, RowsFollowTheOrderDocumentNotTheOrderOfTheHits) {
    LevelData table;
    TNServer::ResponseObjectHandler answer;
    // This hit comes first but its id is second in the order document, so it must end up at index
    // 1. It sets all five fields to values that differ from the fallback row, which shows that
    // each JSON key reaches its own field.
    answer.AddHit(LevelDocument("b", R"({"client_id": "B04", "min_completion_percentage": 0.85,
        "shot_count": 3, "max_indicator_size": 7.5, "indicator_sensitivity": 1.25})"));
    answer.AddHit(LevelDocument("a", R"({"client_id": "B31", "shot_count": 2})"));
    answer.AddHit(LevelDocument("c", R"({"client_id": "B03"})"));
    answer.AddHelperObject(OrderDocument({"a", "b", "c"}));
    table.GetLevelsSuccess(answer);
    ASSERT_EQ(table.GetLevels().size(), 3u);
    EXPECT_EQ(table.GetLevel(0).scene, "B31");
    EXPECT_EQ(table.GetLevel(1), (LevelData::Level{"B04", 0.85f, 3, 7.5f, 1.25f}));
    EXPECT_EQ(table.GetLevel(2).scene, "B03");
}

TEST_F(LevelTableTest, ACachedAnswerHoldingMoreLevelsThanItsOrderPlaysTheOrderedOnes) {
    // A served list of two cached beside the packaged levels: the cache's answer holds them all.
    LevelData table;
    TNServer::ResponseObjectHandler answer;
    for (int i = 1; i <= 40; ++i) {
        // Pads to two digits, so 9 becomes B09 and 10 becomes B10.
        const std::string scene = (i < 10 ? "B0" : "B") + std::to_string(i);
        answer.AddHit(LevelDocument("vantro_level_" + scene,
                                    "{\"client_id\": \"" + scene + "\", \"shot_count\": 2}"));
    }
    // The order runs against that of the hits on purpose. Taking the first two hits would give B01
    // and B02, and filtering the hits in their own sequence would give B01 and B31; only following
    // this list gives B31 and then B01.
    answer.AddHelperObject(OrderDocument({"vantro_level_B31", "vantro_level_B01"}));
    table.GetLevelsSuccess(answer);
    ASSERT_EQ(table.GetLevels().size(), 2u);
    EXPECT_EQ(Scene(table, 0), "B31");
    EXPECT_EQ(Scene(table, 1), "B01");
    // Surplus hits are no reason to refuse an answer. The reverse, an ordered id without a hit, is
    // refused, as the next test shows.
    EXPECT_EQ(m_log.Count(Engine::LogLevel::Warning, "level list answer refused"), 0);
}

TEST_F(LevelTableTest, AnswersThatCannotBeReadWholeLeaveTheTableAsItWas) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> hits;
        // Unset means the answer carries no order document at all; an empty vector means it
        // carries one that names no levels. Both must be refused.
        std::optional<std::vector<std::string>> order;
    };
    const Case cases[] = {
        {"no levels", {}, std::vector<std::string>{}},
        {"no order document", {{"a", R"({"client_id": "X"})"}}, std::nullopt},
        {"an order naming no levels", {{"a", R"({"client_id": "X"})"}}, std::vector<std::string>{}},
        {"order names a level it lacks",
         {{"a", R"({"client_id": "X"})"}},
         std::vector<std::string>{"zz"}},
        {"a level that cannot be parsed",
         {{"a", R"({"client_id": "X", "shot_count": "many"})"}},
         std::vector<std::string>{"a"}},
    };
    for (const Case& c : cases) {
        LevelData table;
        // Fills the table with known rows first, so a refusal that cleared it or fell back to the
        // built-in row would show up as a missing S0 or S1.
        table.GetLevelsSuccess(*Answer(2));
        TNServer::ResponseObjectHandler answer;
        for (const auto& [id, json] : c.hits) answer.AddHit(LevelDocument(id, json));
        if (c.order) answer.AddHelperObject(OrderDocument(*c.order));
        table.GetLevelsSuccess(answer);
        ASSERT_EQ(table.GetLevels().size(), 2u) << c.what;
        EXPECT_EQ(Scene(table, 0), "S0") << c.what;
        EXPECT_EQ(Scene(table, 1), "S1") << c.what;
    }
    // The log is counted once over the whole loop, so five is one warning for each case; a new
    // case should raise this number.
    EXPECT_GE(m_log.Count(Engine::LogLevel::Warning, "level list answer refused"), 5);
}

TEST_F(LevelTableTest, AFailedFetchKeepsTheRows) {
    LevelData table;
    ASSERT_EQ(m_backend.queued.size(), 1u);
    TNCore::Utils::JsonTable error;
    error.Set("code", -101);
    error.Set("status", "Max retries exceeded");
    m_backend.queued[0].onError(error);
    EXPECT_EQ(table.GetLevel(0), LevelData::FallbackLevel());
}

TEST_F(LevelTableTest, TheFetchAsksForTheLevelListWithItsCacheSearches) {
    LevelData table;
    ASSERT_EQ(m_backend.queued.size(), 1u);
    const auto& q = m_backend.queued[0];
    EXPECT_EQ(q.request.method, "GET");
    EXPECT_EQ(q.request.endpoint, "vantro/levels");
    EXPECT_TRUE(q.request.cacheToDisk);
    EXPECT_EQ(q.cacheTimeOut, 5000);
    EXPECT_EQ(q.responseTimeOut, -1.f);
    // rfind with position 0 matches only at the start, so this is a prefix test. The rest of the
    // group name is left open because it differs between servers.
    EXPECT_EQ(q.group.rfind("GameRequests.LevelServer", 0), 0u) << q.group;
    ASSERT_NE(q.request.requestData.args.Find("limit"), nullptr);
    EXPECT_EQ(*q.request.requestData.args.Find("limit")->GetInt(), 1000);
    ASSERT_NE(q.request.requestData.args.Find("sort_by"), nullptr);
    EXPECT_EQ(*q.request.requestData.args.Find("sort_by")->GetString(), "new");
    ASSERT_TRUE(q.request.hitCacheSearch.has_value());
    ASSERT_EQ(q.request.helperCacheSearch.size(), 1u);
    GameRequests::Level level;
    GameRequests::LevelOrder order;
    // The two cache searches must tell the document types apart: levels are looked up as hits and
    // the order as a helper object. A hit search that also accepted LevelOrder would return the
    // order document among the levels.
    EXPECT_TRUE(q.request.hitCacheSearch->type(level));
    EXPECT_FALSE(q.request.hitCacheSearch->type(order));
    EXPECT_TRUE(q.request.helperCacheSearch[0].type(order));
}

TEST_F(LevelTableTest, ACachedAnswerReplacesTheFallbackAtOnceAndTheFetchedOneReplacesItAgain) {
    m_backend.cachedAnswer = Answer(2);
    LevelData table;
    EXPECT_EQ(table.GetLevels().size(), 2u);
    // The cached answer does not use up the request: it is still queued and can be finished,
    // taking the table from two rows to five.
    Succeed(*Answer(5));
    EXPECT_EQ(table.GetLevels().size(), 5u);
}

TEST_F(LevelTableTest, ANewPlayerStartsAFetchWithANewServerWhoseAnswerReplacesTheTable) {
    LevelData table;
    Succeed(*Answer(3));
    TNServer::ServerEvents::SendNewPlayer(nullptr);
    ASSERT_EQ(m_backend.queued.size(), 2u);
    EXPECT_NE(m_backend.queued[0].group, m_backend.queued[1].group);
    Succeed(*Answer(7), 1);
    EXPECT_EQ(table.GetLevels().size(), 7u);
    // The first server's late answer still reaches the table.
    Succeed(*Answer(4), 0);
    EXPECT_EQ(table.GetLevels().size(), 4u);
}

// The queued callback outlives the table, so finishing it must not touch the destroyed object. The
// queue staying at one request after the new player event shows that the table's event handler
// went away with it.
TEST_F(LevelTableTest, AnAnswerAfterTheTableIsGoneReachesNobody) {
    auto table = std::make_unique<LevelData>();
    table.reset();
    Succeed(*Answer(3));
    TNServer::ServerEvents::SendNewPlayer(nullptr);
    EXPECT_EQ(m_backend.queued.size(), 1u);
}

TEST_F(LevelTableTest, TheManagerMakesItsTableAtTheFirstRead) {
    Engine::GameObject* host = Engine::GameObject::Create("Levels");
    auto* manager = host->AddComponent<LevelManager>();
    EXPECT_EQ(manager->GetLevelData(), nullptr);
    EXPECT_TRUE(m_backend.queued.empty());
    // This read creates the table, whose construction queues the fetch. No answer has arrived yet,
    // so index 4 gives the fallback row; the read after it must reuse the table, which keeps the
    // queue at one.
    EXPECT_EQ(manager->GetDataForLevel(4), LevelData::FallbackLevel());
    EXPECT_EQ(m_backend.queued.size(), 1u);
    manager->GetDataForLevel(5);
    EXPECT_EQ(m_backend.queued.size(), 1u);
}

TEST_F(LevelTableTest, TheServerInterfaceRegistersTheLevelDocumentsFirst) {
    Engine::GameObject* host = Engine::GameObject::Create("ServerInterface");
    auto* hook = host->AddComponent<GameServerInterface>();
    TNServer::IServer::IDelegate* asDelegate = hook;
    asDelegate->RegisterServerObjects();
    // Compares the complete list in sequence, so an extra name or a swapped pair fails as well as
    // a missing one.
    EXPECT_EQ(TNServer::ServerObjectFactory::RegisteredNames(),
              (std::vector<std::string>{"vantro_level", "level_order"}));
    EXPECT_NE(std::dynamic_pointer_cast<GameRequests::Level>(
                  TNServer::ServerObjectFactory::CreateInstance(std::string("vantro_level"))),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<GameRequests::LevelOrder>(
                  TNServer::ServerObjectFactory::CreateInstance(std::string("level_order"))),
              nullptr);
}

}  // namespace
