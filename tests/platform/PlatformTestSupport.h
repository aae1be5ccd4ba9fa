#pragma once
// Shared by the platform tests: a World to drive frames, a temporary data folder and a log
// capture (reused from the engine tests' helpers).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/FilesTestSupport.h"
#include "engine/scene/World.h"

namespace PlatformTest {

using EngineTests::LogCapture;
using EngineTests::TempFolder;

/// A fresh World and data folder per test; Step() runs frames of real seconds.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override { m_world = std::make_unique<Engine::World>(); }
    void TearDown() override { m_world.reset(); }
    void Step(int frames = 1, float seconds = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) m_world->Tick(seconds);
    }

    LogCapture m_log;
    TempFolder m_data;
    std::unique_ptr<Engine::World> m_world;
};

}  // namespace PlatformTest
