// The scenario manager: additive loads and cleans by scenario index, with their callbacks one
// frame after the request, chunk placement, and the simple-level generator's bookkeeping.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/scene/Transform.h"
#include "gameplay/Scenario/Chunk.h"
#include "gameplay/Scenario/ScenarioManager.h"

using TNGameplay::Chunk;
using TNGameplay::ScenarioManager;

namespace {

class ScenarioManagerTest : public GameplayTest::GameplayFixture {
protected:
    ScenarioManager* Manager() { return ScenarioManager::Instance(); }
    // An index without an entry gives an empty list, the same as an entry without names. Tests
    // that care whether the entry itself is gone look at LoadedChunkNames() directly.
    std::vector<std::string> Names(int index) {
        auto it = Manager()->LoadedChunkNames().find(index);
        return it == Manager()->LoadedChunkNames().end() ? std::vector<std::string>{} : it->second;
    }
    int m_loaded = 0;
    int m_cleaned = 0;
};

TEST_F(ScenarioManagerTest, ALoadIsInPlaceAndCalledBackExactlyOneFrameLater) {
    // The last two arguments are the position reset and keepSamePos. With true and false, as in
    // most of these tests, the scenario starts at the origin.
    Manager()->GenerateSceneByName(
        3, "ChunkA", [this] { ++m_loaded; }, true, false);
    // The name is recorded by the request itself, a frame before the scene exists, so the record
    // runs ahead of the world until the next Step.
    EXPECT_EQ(Names(3), (std::vector<std::string>{"ChunkA"}));
    EXPECT_EQ(CountScenes("ChunkA"), 0);
    EXPECT_EQ(m_loaded, 0);
    Step();
    EXPECT_EQ(CountScenes("ChunkA"), 1);
    EXPECT_EQ(m_loaded, 1);
    // Three more frames show that the callback is dropped after its one run.
    Step(3);
    EXPECT_EQ(m_loaded, 1);

    const auto chunks = Manager()->GetChunksForLevel(3);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0]->transform()->position(), glm::vec3(0.f));
    // The one chunk starts at z = 0 and moves the next free place to z = 10, so ChunkA is 10 units
    // long.
    EXPECT_EQ(ScenarioManager::NextChunkPosition(), glm::vec3(0, 0, 10));
}

TEST_F(ScenarioManagerTest, ChunksOfOneScenarioAreLaidEndToEndAndAResetStartsAtTheOrigin) {
    Manager()->GenerateSceneByName(1, "ChunkA", nullptr, true, false);
    // Appends to scenario 1 before its first scene has arrived. Both requests are served by the
    // same Step and keep their order: ChunkA at z = 0, ChunkB at z = 10, next place z = 20.
    Manager()->LoadChunk("ChunkB", 1);
    Step();
    auto chunks = Manager()->GetChunksForLevel(1);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1]->transform()->position(), glm::vec3(0, 0, 10));
    EXPECT_EQ(ScenarioManager::NextChunkPosition(), glm::vec3(0, 0, 20));

    // Without a reset the next scenario starts where this one ended...
    Manager()->GenerateSceneByName(2, "ChunkA", nullptr, false, false);
    // Read before the Step: the start position is fixed when the request is made, not when the
    // scene arrives.
    EXPECT_EQ(ScenarioManager::CurrentChunkPosition(), glm::vec3(0, 0, 20));
    Step();
    EXPECT_EQ(Manager()->GetChunksForLevel(2).at(0)->transform()->position(), glm::vec3(0, 0, 20));
    // ...and keepSamePos starts it where the previous one started.
    Manager()->GenerateSceneByName(5, "ChunkB", nullptr, true, true);
    Step();
    EXPECT_EQ(Manager()->GetChunksForLevel(5).at(0)->transform()->position(), glm::vec3(0, 0, 20));
}

TEST_F(ScenarioManagerTest, ACleanRemovesTheChunksAndScenesAtOnceAndCallsBackOneFrameLater) {
    Manager()->GenerateSceneByName(3, "ChunkA", nullptr, true, false);
    Step();
    Chunk* chunk = Manager()->GetChunksForLevel(3).at(0);
    // The Ref turns false once the chunk is destroyed. The raw pointer could not show that and
    // must not be used after the clean.
    Engine::Ref<Chunk> chunkRef(chunk);

    Manager()->CleanScenario(3, [this] { ++m_cleaned; });
    EXPECT_TRUE(Names(3).empty());
    EXPECT_TRUE(Manager()->GetChunksForLevel(3).empty());
    EXPECT_EQ(m_cleaned, 0);
    Step();
    EXPECT_FALSE(chunkRef);
    EXPECT_EQ(CountScenes("ChunkA"), 0);
    EXPECT_EQ(m_cleaned, 1);
}

TEST_F(ScenarioManagerTest, CleaningAnIndexThatWasNeverLoadedUnloadsNothingAndStillCallsBack) {
    Manager()->GenerateSceneByName(1, "ChunkA", nullptr, true, false);
    Step();
    // Index 7 has no record. The callback still has to run, or a caller that waits for the clean
    // before loading the next scenario would wait for ever.
    Manager()->CleanScenario(7, [this] { ++m_cleaned; });
    Step();
    EXPECT_EQ(m_cleaned, 1);
    EXPECT_EQ(CountScenes("ChunkA"), 1);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"ChunkA"}));
}

TEST_F(ScenarioManagerTest, ASceneWithoutAChunkIsNeverUnloadedByItsIndex) {
    Manager()->GenerateSceneByName(4, "NoChunk", nullptr, true, false);
    Step();
    // The clean drops the name recorded for index 4, but the scene has no Chunk to tie it to the
    // index, so it stays loaded. The second frame leaves time for a late unload to show.
    Manager()->CleanScenario(4, [this] { ++m_cleaned; });
    Step(2);
    EXPECT_EQ(m_cleaned, 1);
    EXPECT_EQ(CountScenes("NoChunk"), 1);
    EXPECT_TRUE(Names(4).empty());
}

TEST_F(ScenarioManagerTest, AnIndexGeneratedTwiceUnloadsBothOfItsScenesInOneClean) {
    Manager()->GenerateSceneByName(2, "ChunkA", nullptr, true, false);
    Step();
    Manager()->GenerateSceneByName(2, "ChunkA", nullptr, true, false);
    Step();
    // The record keeps duplicates, one name per load, and the second load adds a second scene of
    // the same name instead of reusing the first.
    EXPECT_EQ(Names(2), (std::vector<std::string>{"ChunkA", "ChunkA"}));
    EXPECT_EQ(CountScenes("ChunkA"), 2);
    Manager()->CleanScenario(2, nullptr);
    Step();
    EXPECT_EQ(CountScenes("ChunkA"), 0);
}

TEST_F(ScenarioManagerTest, CleaningOneIndexLeavesAnotherIndexsSceneOfTheSameName) {
    Manager()->GenerateSceneByName(1, "ChunkA", nullptr, true, false);
    Step();
    Manager()->GenerateSceneByName(2, "ChunkA", nullptr, true, false);
    Step();
    Chunk* second = Manager()->GetChunksForLevel(2).at(0);
    // CountScenes alone would accept either scene as the survivor. This Ref proves that the one
    // left belongs to index 2.
    Engine::Ref<Chunk> secondRef(second);
    Manager()->CleanScenario(1, nullptr);
    Step();
    EXPECT_EQ(CountScenes("ChunkA"), 1);
    EXPECT_TRUE(secondRef);
}

TEST_F(ScenarioManagerTest, CleanAllUnloadsEveryIndex) {
    Manager()->GenerateSceneByName(1, "ChunkA", nullptr, true, false);
    Step();
    Manager()->GenerateSceneByName(2, "ChunkB", nullptr, true, false);
    Step();
    Manager()->CleanAll([this] { ++m_cleaned; });
    // The records of both indexes are gone before the frame ends. The scenes are checked after the
    // Step, and one callback serves the whole clean.
    EXPECT_TRUE(Manager()->LoadedChunkNames().empty());
    Step();
    EXPECT_EQ(m_cleaned, 1);
    EXPECT_EQ(CountScenes("ChunkA") + CountScenes("ChunkB"), 0);
}

TEST_F(ScenarioManagerTest, AnEmptySceneNameLoadsAndRecordsNothing) {
    Manager()->GenerateSceneByName(
        1, "", [this] { ++m_loaded; }, true, false);
    EXPECT_TRUE(Names(1).empty());
    Step();
    EXPECT_EQ(m_loaded, 1);
}

// Simple-level mode past the end of the list: every scene a scenario loads is unloaded by the
// clean of that scenario, however often the level is played again.
TEST_F(ScenarioManagerTest, SimpleLevelsPastTheEndKeepingTheLastLevelLeakNoScene) {
    Manager()->m_loader = ScenarioManager::Loader::LOAD_SIMPLE;
    Manager()->m_loopedLevelbuffer = -1;
    // Repeated because a leak adds up: a scene left over from one round would make the count after
    // the next load 2 instead of 1.
    for (int round = 0; round < 3; ++round) {
        Manager()->GenerateScenario(45, nullptr, true);
        EXPECT_EQ(Names(45), (std::vector<std::string>{"B08"}));
        Step();
        EXPECT_EQ(CountScenes("B08"), 1);
        Manager()->CleanScenario(45, nullptr);
        Step();
        EXPECT_EQ(CountScenes("B08"), 0) << "round " << round;
        EXPECT_TRUE(Manager()->LoadedChunkNames().empty());
    }
    // The game loop's own path (one scene by name) under the same mode.
    Manager()->GenerateSceneByName(52, "ChunkA", nullptr, true, false);
    Step();
    Manager()->CleanScenario(52, nullptr);
    Step();
    EXPECT_EQ(CountScenes("ChunkA"), 0);
}

TEST_F(ScenarioManagerTest, SimpleLevelsPastTheEndCycleThroughTheLastBufferLevels) {
    Manager()->m_loader = ScenarioManager::Loader::LOAD_SIMPLE;
    struct Case {
        int buffer;
        int index;
        const char* scene;
    };
    // 39 simple levels; the last three are "B24", "B28", "B08".
    const Case cases[] = {{2, 39, "B28"}, {2, 40, "B08"}, {2, 41, "B28"},
                          {3, 39, "B24"}, {3, 44, "B08"}, {-1, 39, "B08"},
                          {0, 60, "B08"}, {5, 10, "B40"}, {-1, 0, "B31"}};
    for (const Case& c : cases) {
        Manager()->m_loopedLevelbuffer = c.buffer;
        Manager()->GenerateScenario(c.index, nullptr, true);
        EXPECT_EQ(Names(c.index).at(0), c.scene) << "buffer " << c.buffer << " index " << c.index;
        // Index 39 comes up three times, and at(0) would read the name left by the earlier case if
        // the records were not cleared.
        Manager()->CleanAll(nullptr);
        Step();
    }
}

TEST_F(ScenarioManagerTest, TheDifficultyGeneratorSizesScenariosByIndexAndLoadsTheTemplateChunk) {
    Manager()->m_loader = ScenarioManager::Loader::SCALE_DIFFICULTY;
    Manager()->GenerateScenario(2, nullptr, true);
    EXPECT_EQ(Manager()->GetScenarioSize(2), 3);
    EXPECT_EQ(Names(2), (std::vector<std::string>{"Template", "Template", "Template"}));
    for (int d : Manager()->DifficultyArray()) EXPECT_EQ(d, 0);
    // Index 2 gives three chunks of difficulty 0; index 12 gives four, with difficulties from 0 to
    // 2. The array is read again after this call, as it describes the latest scenario.
    Manager()->GenerateScenario(12, nullptr, true);
    EXPECT_EQ(Manager()->GetScenarioSize(12), 4);
    for (int d : Manager()->DifficultyArray()) {
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 2);
    }
}

}  // namespace
