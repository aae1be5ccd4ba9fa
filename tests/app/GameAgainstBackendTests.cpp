// The game's real start-up scene against the loopback backend: the first run creates the
// player and then fetches the settings and the level list, all signed; the next run fetches the
// stored player instead of creating another.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "LoopbackBackend.h"
#include "backend/ServerSettings.h"
#include "engine/WebTestServer.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/web/WebClient.h"
#include "support/SourcePaths.h"
#include "support/TestContext.h"
#include "support/platform/FakePlatform.h"

namespace {

class GameAgainstBackend : public ::testing::Test {
protected:
    void SetUp() override {
        m_platform = std::make_unique<PlatformFakes::FakePlatform>();
        static WebTest::TestCertificates s_certs;
        m_backend = std::make_unique<TestBackend::LoopbackBackend>(
            s_certs.ServerCert(), s_certs.ServerKey(),
            TestSupport::SourceRoot() / "tools" / "testbackend" / "fixtures");
        ASSERT_TRUE(m_backend->Start());
        m_caFile = s_certs.CaFile();
        // As `vantro --backend URL --backend-ca CA.pem` sets them.
        TNServer::ServerSettings::Current().liveBaseURI = m_backend->BaseUrl();
        TNServer::ServerSettings::Current().testBaseURI = m_backend->BaseUrl();
    }
    void TearDown() override {
        StopGame();
        if (m_backend) m_backend->Stop();
        m_platform.reset();
    }

    void StartGame() {
        StopGame();
        m_world = std::make_unique<Engine::World>();
        Engine::WebClient::Of(*m_world).SetExtraCaFile(m_caFile);
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Boot"));
    }
    void StopGame() {
        if (!m_world) return;
        m_world->SendApplicationPause(true);
        m_world->SendApplicationQuit();
        Engine::Preferences::Default().Save();
        m_world.reset();
        // The process ends: the next start finds only what was stored.
        TestSupport::ResetGameState();
    }
    /// Game frames of 1/60 s until `done` holds (bounded in frames and in wall time).
    bool Pump(const std::function<bool()>& done, int maxFrames = 20000) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < giveUp; ++i) {
            if (done()) return true;
            m_world->Tick(1.f / 60.f);
            Engine::WebClient& client = Engine::WebClient::Of(*m_world);
            if (client.PendingCount() > 0)
                client.WaitForActivity(1);
            else
                std::this_thread::yield();
        }
        return done();
    }
    std::vector<TestBackend::Received> Seen(const std::string& method,
                                            const std::string& path) const {
        std::vector<TestBackend::Received> out;
        for (const auto& r : m_backend->Requests()) {
            if (r.method == method && r.path == path) out.push_back(r);
        }
        return out;
    }
    bool AllSigned(const std::vector<TestBackend::Received>& requests) const {
        for (const auto& r : requests) {
            if (!r.signatureValid) return false;
        }
        return !requests.empty();
    }

    TestSupport::DataFolder m_data;
    std::unique_ptr<PlatformFakes::FakePlatform> m_platform;
    std::unique_ptr<TestBackend::LoopbackBackend> m_backend;
    std::string m_caFile;
    std::unique_ptr<Engine::World> m_world;
};

TEST_F(GameAgainstBackend, TheFirstRunCreatesThePlayerAndFetchesItsDataAndTheNextRunFindsIt) {
    StartGame();
    ASSERT_TRUE(Pump([&] {
        return !Seen("POST", "/users").empty() && !Seen("GET", "/games-settings").empty() &&
               !Seen("GET", "/vantro/levels").empty();
    })) << "requests seen: "
        << m_backend->RequestCount();
    ASSERT_EQ(Seen("POST", "/users").size(), 1u);
    ASSERT_EQ(m_backend->Players().size(), 1u);
    const std::string id = m_backend->Players().begin()->first;
    EXPECT_EQ(m_platform->credentialStore->values["authPlayerId"], id);
    EXPECT_TRUE(AllSigned(Seen("GET", "/games-settings")));
    EXPECT_TRUE(AllSigned(Seen("GET", "/vantro/levels")));
    // The creation's advertising-id step: the desktop answer is uploaded for the new player.
    m_platform->advertisingId->AnswerPending();
    ASSERT_TRUE(Pump([&] { return !Seen("PUT", "/users/" + id).empty(); }));
    EXPECT_TRUE(AllSigned(Seen("PUT", "/users/" + id)));

    StartGame();
    ASSERT_TRUE(Pump([&] { return !Seen("GET", "/users/" + id).empty(); }));
    EXPECT_TRUE(AllSigned(Seen("GET", "/users/" + id)));
    EXPECT_EQ(Seen("POST", "/users").size(), 1u) << "the stored player is not created again";
    EXPECT_EQ(m_backend->Players().size(), 1u);
}

}  // namespace
