// A fresh install without a network: the backend client fills its cache from the packaged copy,
// so the level table is the shipped level list in the shipped order, and after a restart the
// same list comes from the disk copy. Nothing is sent, since no player exists yet.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/Server.h"
#include "core/JSON.h"
#include "core/Revovavo.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "gameplay/Levels/GameRequests.h"
#include "gameplay/Levels/GameServerInterface.h"
#include "gameplay/Levels/LevelData.h"
#include "support/SourcePaths.h"
#include "support/TestContext.h"

namespace {

class OfflineFirstStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Engine::Assets::SetRoot(TestSupport::SourceRoot() / "assets"));
    }
    void TearDown() override {
        TNCore::Revovavo::Instance().Reset();
        m_server.reset();
    }
    // One start of the backend client with the game's document types, as the boot scene does.
    void StartBackend() {
        TNCore::Revovavo::Instance().Reset();
        m_server = std::make_unique<TNServer::Server>();
        m_server->Initialise(&m_serverInterface);
        TNCore::Revovavo::Instance().InitialiseServerRevovavo(m_server.get(), nullptr);
    }
    // The scenes of the shipped level order.
    static std::vector<std::string> ShippedOrder() {
        auto text = Engine::Resources::LoadText("Configs/Levels/level_order");
        bool ok = false;
        const auto order = JSON::JsonDecode(text.value_or(""), ok);
        std::vector<std::string> scenes;
        const auto* ids = order.Find("ordered_level_ids");
        if (!ok || !ids || !ids->GetList()) return scenes;
        for (const auto& id : *ids->GetList()) {
            auto level = Engine::Resources::LoadText(
                "Configs/Levels/" + id.GetString()->substr(std::string("vantro_level_").size()));
            const auto doc = JSON::JsonDecode(level.value_or(""), ok);
            scenes.push_back(*doc.Find("client_id")->GetString());
        }
        return scenes;
    }
    static std::vector<std::string> Scenes(const LevelData& table) {
        std::vector<std::string> out;
        for (const auto& row : table.GetLevels()) out.push_back(row.scene);
        return out;
    }

    TestSupport::DataFolder m_data;
    GameServerInterface m_serverInterface;
    std::unique_ptr<TNServer::Server> m_server;
};

TEST_F(OfflineFirstStartTest, TheShippedLevelListIsPlayedFromThePackagedCopyAndThenFromDisk) {
    const std::vector<std::string> shipped = ShippedOrder();
    ASSERT_GT(shipped.size(), 1u);

    StartBackend();
    EXPECT_TRUE(m_server->IsNewInstallation());
    {
        LevelData table;
        EXPECT_EQ(Scenes(table), shipped);
        EXPECT_EQ(table.GetLevel(0).shotCount, table.GetLevels().front().shotCount);
    }
    EXPECT_TRUE(m_server->GetRequestQueue().Empty()) << "nothing is sent before the player exists";
    m_server->DoOnApplicationPause(true);
    ASSERT_TRUE(Engine::Files::Exists(m_data / "pelto_cache.dat.gz1"));

    // The next start reads the disk copy; the packaged copy plays no part any more.
    StartBackend();
    EXPECT_FALSE(m_server->IsNewVersion());
    LevelData table;
    EXPECT_EQ(Scenes(table), shipped);
}

}  // namespace
