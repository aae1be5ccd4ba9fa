// The real start-up scene asks the window loop for 60 frames a second, the rate the cannon's
// drag is tuned to (its analytics component does, as it is created).

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "support/FakeClock.h"
#include "support/TestContext.h"

namespace {

TEST(BootFrameRate, TheStartUpSceneSetsSixtyFramesASecond) {
    TestSupport::DataFolder data;
    TestSupport::FakeClock clock;
    auto world = std::make_unique<Engine::World>();
    ASSERT_LE(Engine::Application::TargetFrameRate(), 0) << "unlimited until the game asks";
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Boot"));
    world->Tick(1.f / 60.f);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
}

}  // namespace
