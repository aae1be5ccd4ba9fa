#pragma once
// Fixture of the framework-core tests: a fresh World per test (the locator, hubs and singletons
// start empty: support/TestContext.h), the engine log captured.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "support/ServiceDoubles.h"

namespace CoreTest {

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs `frames` frames of 1/60 s.
    void Step(int frames = 1);
    std::vector<std::string> Warnings() const;

    std::unique_ptr<Engine::World> m_world;
    std::vector<std::pair<Engine::LogLevel, std::string>> m_log;
    Engine::Log::Sink m_previousSink;
    TestSupport::CallJournal m_calls;
};

}  // namespace CoreTest
