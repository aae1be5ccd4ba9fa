// The game's real start-up scene run against the loopback backend, one "process" at a time:
// StartGame boots a new World as a fresh start of the app would, StopGame ends it the way the app
// ends (pause, quit, preferences saved) and drops every singleton of that run.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackBackend.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "support/TestContext.h"
#include "support/platform/FakePlatform.h"

namespace TestSupport {

class BackendGameTest : public ::testing::Test {
protected:
    /// Starts the loopback backend and points the game at it.
    void SetUp() override;
    void TearDown() override;

    /// Points the next start at `baseUrl` (every other server setting at its default), as
    /// `vantro --backend URL` does.
    void UseBackend(const std::string& baseUrl);
    /// A fresh start of the app on the game's portrait screen (720x1280, the pixels the scripted
    /// presses use).
    void StartGame();
    void StopGame();
    /// Frames of 1/60 s with the scripted input.
    void Play(const Engine::InputScript& script, long frames);
    /// Frames of 1/60 s until `done` holds (bounded in frames and in wall time), waiting for the
    /// web client while it has requests in flight.
    bool Pump(const std::function<bool()>& done, int maxFrames = 20000);
    std::vector<TestBackend::Received> Seen(const std::string& method,
                                            const std::string& path) const;
    /// True when there is at least one request and every one carries a valid signature.
    static bool AllSigned(const std::vector<TestBackend::Received>& requests);

    TestSupport::DataFolder m_data;
    std::unique_ptr<PlatformFakes::FakePlatform> m_platform;
    std::unique_ptr<TestBackend::LoopbackBackend> m_backend;
    std::string m_caFile;
    std::unique_ptr<Engine::World> m_world;
};

}  // namespace TestSupport
