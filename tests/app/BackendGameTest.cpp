/*
 * Runs the game in-process against a local HTTPS backend, with each World standing for one run of
 * the app. SetUp starts the backend and stores its address in the server settings, StartGame
 * builds a World that uses them, and Play or Pump advance it by fixed ticks. StopGame stores the
 * state and drops the World, so a test can start again on the same data and backend.
 */
#include "BackendGameTest.h"

#include <chrono>
#include <thread>

#include "backend/ServerSettings.h"
#include "engine/WebTestServer.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/web/WebClient.h"
#include "support/SourcePaths.h"

namespace TestSupport {

void BackendGameTest::SetUp() {
    m_platform = std::make_unique<PlatformFakes::FakePlatform>();
    // Making certificates is slow; one set serves every test of the run.
    static WebTest::TestCertificates s_certs;
    m_backend = std::make_unique<TestBackend::LoopbackBackend>(
        s_certs.ServerCert(), s_certs.ServerKey(),
        TestSupport::SourceRoot() / "tools" / "testbackend" / "fixtures");
    ASSERT_TRUE(m_backend->Start());
    m_caFile = s_certs.CaFile();
    UseBackend(m_backend->BaseUrl());
}

void BackendGameTest::TearDown() {
    // The game goes first, since its pause and quit handlers still run with the backend and
    // platform in place.
    StopGame();
    if (m_backend) m_backend->Stop();
    m_platform.reset();
}

void BackendGameTest::UseBackend(const std::string& baseUrl) {
    // Replaces the whole settings object, so nothing set for an earlier start carries over.
    TNServer::ServerSettings::Current() = TNServer::ServerSettings();
    TNServer::ServerSettings::Current().liveBaseURI = baseUrl;
    TNServer::ServerSettings::Current().testBaseURI = baseUrl;
}

void BackendGameTest::StartGame() {
    // Ends a run still in progress, so two Worlds never overlap here.
    StopGame();
    Engine::Screen::SetSize(720, 1280);
    m_world = std::make_unique<Engine::World>();
    // Must precede the scene load, so that requests made during boot already accept the test
    // certificate.
    Engine::WebClient::Of(*m_world).SetExtraCaFile(m_caFile);
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Boot"));
}

void BackendGameTest::StopGame() {
    // Lets TearDown follow a test that has already stopped its game.
    if (!m_world) return;
    m_world->SendApplicationPause(true);
    m_world->SendApplicationQuit();
    Engine::Preferences::Default().Save();
    m_world.reset();
    // The process ends: the next start finds only what was stored.
    TestSupport::ResetGameState();
}

void BackendGameTest::Play(const Engine::InputScript& script, long frames) {
    for (long f = 0; f < frames; ++f) {
        // Input is applied before the tick that reads it. Frames count from 0 in each call, so a
        // script's frame numbers are relative to its own Play.
        script.Apply(f);
        m_world->Tick(1.f / 60.f);
    }
}

bool BackendGameTest::Pump(const std::function<bool()>& done, int maxFrames) {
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
    // Checks once more, as the last tick may have met the condition just as a limit was reached.
    return done();
}

std::vector<TestBackend::Received> BackendGameTest::Seen(const std::string& method,
                                                         const std::string& path) const {
    std::vector<TestBackend::Received> out;
    for (const auto& r : m_backend->Requests()) {
        if (r.method == method && r.path == path) out.push_back(r);
    }
    return out;
}

bool BackendGameTest::AllSigned(const std::vector<TestBackend::Received>& requests) {
    for (const auto& r : requests) {
        if (!r.signatureValid) return false;
    }
    // An empty list fails, so a test cannot pass because no request arrived.
    return !requests.empty();
}

}  // namespace TestSupport
