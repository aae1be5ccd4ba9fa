// The settings service in the real start-up scene: built at its step, registered, and serving
// the editor-set default document to game code through the shortcut.

#include <gtest/gtest.h>

#include "core/Tarnel.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "settings/GameSettings.h"
#include "support/FakeClock.h"
#include "support/TestContext.h"

namespace {

class SettingsStartUp : public ::testing::Test {
protected:
    void SetUp() override { m_world = std::make_unique<Engine::World>(); }
    void TearDown() override { m_world.reset(); }

    // The backend client of the boot scene keeps its cache file in the data folder.
    TestSupport::DataFolder m_data;
    TestSupport::FakeClock m_clock;
    std::unique_ptr<Engine::World> m_world;
};

TEST_F(SettingsStartUp, TheBootSceneServesTheEditorSetDocument) {
    EXPECT_EQ(Tarnel::GetGameSettings(), nullptr);
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Boot"));
    m_world->Tick(1.f / 60.f);

    const auto settings = Tarnel::GetGameSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->gameID, "vantro");
    ASSERT_TRUE(settings->gameplaySettings);
    EXPECT_GT(settings->GetGameplaySettings()->maxNumProjectilesOnScreen, 0);
    // No backend client in this build: reads keep giving the same document.
    m_clock.Advance(2 * 600001);
    EXPECT_EQ(Tarnel::GetGameSettings(), settings);
}

}  // namespace
