#pragma once
// Fixture of the backend wire tests: a fresh World (frames drive the queue ticker), preferences
// and credentials in a temporary folder, the test document types, and a loopback HTTPS backend
// with a CA made for the run that the World's web client trusts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackBackend.h"
#include "backend/Server.h"
#include "backend/ServerSettings.h"
#include "engine/WebTestServer.h"
#include "engine/scene/World.h"
#include "support/FakeClock.h"
#include "support/TestContext.h"
#include "support/platform/FakeCredentialStore.h"

namespace BackendTest {

class WireFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes (or remakes, as a restart would) the client and runs its start-up.
    void StartServer();
    /// Frames of `delta` real seconds until `done` holds, at most `maxFrames`; true when it held.
    bool Pump(const std::function<bool()>& done, int maxFrames = 200000, float delta = 0.01f);
    /// Runs frames covering `seconds` of real time.
    void Advance(float seconds, float delta = 0.05f);
    /// Queues `request`, logging "finished:<hits>" or "error:<code>" into `log`.
    std::string Queue(const TNServer::Request& request);
    /// A request the backend answers from its fixtures.
    static TNServer::Request Get(const std::string& endpoint);
    static TNServer::Request CreatePlayer();
    /// Creates the player through the backend, as the first start does.
    void CreatePlayerNow();
    TNServer::QueueStatus StatusOf(const std::string& key);

    // The backend client keeps its cache file in the persistent data folder.
    TestSupport::DataFolder folder;
    TestSupport::FakeClock clock{1'700'000'000'000};
    std::shared_ptr<PlatformFakes::FakeCredentialStore> credentials;
    std::unique_ptr<Engine::World> world;
    static inline std::unique_ptr<WebTest::TestCertificates> s_certs;
    std::unique_ptr<TestBackend::LoopbackBackend> backend;
    std::unique_ptr<TNServer::Server> server;
    std::vector<std::string> log;
};

}  // namespace BackendTest
