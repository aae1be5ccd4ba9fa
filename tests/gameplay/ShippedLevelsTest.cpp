// The shipped level data: the packaged level documents read as the level table, and the built-in
// level scenes the table falls back to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "core/JSON.h"
#include "engine/io/Assets.h"
#include "engine/scene/Scene.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/Levels/GameRequests.h"
#include "gameplay/Levels/LevelData.h"
#include "gameplay/Scenario/Chunks.h"
#include "support/SourcePaths.h"

namespace {

// Reads the packaged level documents from the source tree's assets folder and checks that they
// build a complete level table in the expected order. SetUp moves the asset root there, Read turns
// one resource into a typed response object, and the first test hands those objects to LevelData
// through a response handler. The second test looks at scene files instead, for the two names used
// when no table row applies.
class ShippedLevelsTest : public GameplayTest::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        ASSERT_TRUE(Engine::Assets::SetRoot(TestSupport::SourceRoot() / "assets"));
    }
    // Uses EXPECT rather than ASSERT, because a fatal assertion cannot sit in a function that
    // returns a value. A missing or malformed resource is therefore reported by name and still
    // yields a default-constructed document, never null, so callers can dereference the result.
    template <class T>
    std::shared_ptr<T> Read(const std::string& resource) {
        auto text = Engine::Resources::LoadText(resource);
        EXPECT_TRUE(text.has_value()) << resource;
        bool ok = false;
        TNCore::Utils::JsonValue value = JSON::JsonDecode(text.value_or(""), ok);
        EXPECT_TRUE(ok && value.IsTable()) << resource;
        auto document = std::make_shared<T>();
        if (value.IsTable()) {
            EXPECT_TRUE(document->ParseResponse(*value.GetTable(), true)) << resource;
        }
        return document;
    }
};

TEST_F(ShippedLevelsTest, ThePackagedDocumentsMakeATableOfEverySimpleLevelInOrder) {
    const auto order = Read<GameRequests::LevelOrder>("Configs/Levels/level_order");
    EXPECT_EQ(order->objectType, std::optional<std::string>("level_order"));
    TNServer::ResponseObjectHandler answer;
    // One name serves three purposes here: file name, expected client id and, further down,
    // expected scene of the table row.
    for (const std::string& scene : TNGameplay::Chunks::SimpleLevels) {
        auto level = Read<GameRequests::Level>("Configs/Levels/" + scene);
        EXPECT_EQ(level->objectType, std::optional<std::string>("vantro_level"));
        EXPECT_EQ(level->clientId, std::optional<std::string>(scene));
        EXPECT_GE(level->shotCount, 1) << scene;
        EXPECT_GT(level->minCompletionPercentage, 0.f) << scene;
        EXPECT_LE(level->minCompletionPercentage, 1.f) << scene;
        answer.AddHit(level);
    }
    answer.AddHelperObject(order);
    LevelData table;
    table.GetLevelsSuccess(answer);
    // Fatal, because the loop below indexes SimpleLevels with positions taken from the table.
    ASSERT_EQ(table.GetLevels().size(), TNGameplay::Chunks::SimpleLevels.size());
    for (std::size_t i = 0; i < table.GetLevels().size(); ++i)
        EXPECT_EQ(table.GetLevels()[i].scene, TNGameplay::Chunks::SimpleLevels[i]);
}

TEST_F(ShippedLevelsTest, TheFallbackRowAndTheFallbackSceneExistAsLevels) {
    for (const std::string& scene :
         {LevelData::FallbackLevel().scene, std::string(GameManager::FALL_BACK_SCENE)}) {
        ASSERT_TRUE(Engine::SceneManager::CanLoadScene(scene)) << scene;
        std::string text =
            Engine::Assets::ReadAsset("Scenes/Levels/" + scene + ".scene.json").value_or("");
        // The quotes are part of the search, so a longer name that merely contains the word does
        // not match. An unreadable scene arrives as empty text and fails here.
        EXPECT_NE(text.find("\"Level\""), std::string::npos) << scene;
        EXPECT_NE(text.find("\"TNGameplay.Chunk\""), std::string::npos) << scene;
        EXPECT_NE(text.find("\"SphereChecker\""), std::string::npos) << scene;
    }
}

}  // namespace
