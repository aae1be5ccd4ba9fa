// Post-slice actions spread over frames.

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "slicing/engine/LazyActionRunner.h"

namespace {

using Gorvane::ObjectSlicer::LazyActionRunner;

// Each lambda copies its own i, so the contents of ran show both how many actions ran and in which
// order.
TEST(PipelineLazyRunner, RunsOneActionPerFrameStartingNextFrameThenRemovesItself) {
    Engine::World world;
    auto* go = Engine::GameObject::Create("half");
    auto* runner = go->AddComponent<LazyActionRunner>();
    std::vector<int> ran;
    for (int i = 0; i < 3; ++i) runner->AddLazyAction([&ran, i] { ran.push_back(i); });
    runner->RunLazyActions();
    EXPECT_TRUE(ran.empty());
    world.Tick(1.f / 60.f);
    world.Tick(1.f / 60.f);
    world.Tick(1.f / 60.f);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    // Three ticks used up the three actions. The runner is expected to be gone after this further
    // tick, so the pointer runner must not be used past here.
    world.Tick(1.f / 60.f);
    EXPECT_EQ(go->GetComponent<LazyActionRunner>(), nullptr);
}

TEST(PipelineLazyRunner, ADisabledRunnerRunsActionsAtOnce) {
    Engine::World world;
    auto* go = Engine::GameObject::Create("half");
    auto* runner = go->AddComponent<LazyActionRunner>();
    runner->SetEnabled(false);
    int ran = 0;
    runner->AddLazyAction([&] { ++ran; });
    // No Tick happens in this test, so the count can only come from AddLazyAction itself.
    EXPECT_EQ(ran, 1);
}

}  // namespace
