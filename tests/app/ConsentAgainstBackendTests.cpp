// Consent against the loopback backend: an EU player who answers the consent pop-up before the
// backend has created the player (the creation is held back) gets the answer to the backend once
// the player exists, exactly once.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackBackend.h"
#include "backend/ServerSettings.h"
#include "core/Bootstrap.h"
#include "core/SaveData/BucketGDPR.h"
#include "core/Tarnel.h"
#include "engine/WebTestServer.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/web/WebClient.h"
#include "monetisation/Consent/PopUpGDPR.h"
#include "settings/GDPR.h"
#include "settings/GameSettings.h"
#include "support/ServiceDoubles.h"
#include "support/SourcePaths.h"
#include "support/TestContext.h"
#include "support/platform/FakePlatform.h"

namespace {

class ConsentAgainstBackend : public ::testing::Test {
protected:
    void SetUp() override {
        static WebTest::TestCertificates s_certs;
        m_backend = std::make_unique<TestBackend::LoopbackBackend>(
            s_certs.ServerCert(), s_certs.ServerKey(),
            TestSupport::SourceRoot() / "tools" / "testbackend" / "fixtures");
        ASSERT_TRUE(m_backend->Start());
        m_caFile = s_certs.CaFile();
        TNServer::ServerSettings::Current().liveBaseURI = m_backend->BaseUrl();
        TNServer::ServerSettings::Current().testBaseURI = m_backend->BaseUrl();
        // Consent switched on by the settings from the first frame.
        auto settings = std::make_shared<TNGameSettings::GameSettings>();
        settings->gdpr->enabled = true;
        settings->gdpr->allowNoConsent = true;
        TNCore::Bootstrap::Factories().gameSettingsManager = [this, settings] {
            auto manager = std::make_unique<TestSupport::GameSettingsManagerDouble>(&m_calls);
            manager->settings = settings;
            return manager;
        };
    }
    void TearDown() override {
        if (m_world) {
            m_world->SendApplicationPause(true);
            m_world->SendApplicationQuit();
            Engine::Preferences::Default().Save();
            m_world.reset();
        }
        if (m_backend) m_backend->Stop();
    }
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
    /// The consent elements of every PUT "gdpr/consent" received, in order.
    std::vector<nlohmann::json> ConsentsSent(const std::string& consentID) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : m_backend->Requests()) {
            if (r.method != "PUT" || r.path != "/gdpr/consent") continue;
            const auto args = nlohmann::json::parse(r.payload.at("request_data"))["args"];
            for (const auto& element : args["consent_list"])
                if (element["consent_id"] == consentID) out.push_back(element);
        }
        return out;
    }

    TestSupport::DataFolder m_data;
    PlatformFakes::FakePlatform m_platform;
    TestSupport::CallJournal m_calls;
    std::unique_ptr<TestBackend::LoopbackBackend> m_backend;
    std::string m_caFile;
    std::unique_ptr<Engine::World> m_world;
};

TEST_F(ConsentAgainstBackend, AnAnswerGivenBeforeThePlayerExistsReachesTheBackendOnceItExists) {
    m_platform.deviceSettings->country = "DE";
    TestBackend::Scenario held;
    held.stall = true;
    m_backend->Script("users", held);
    m_world = std::make_unique<Engine::World>();
    Engine::WebClient::Of(*m_world).SetExtraCaFile(m_caFile);
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Boot"));
    ASSERT_TRUE(Pump([&] { return m_backend->Stalled() == 1; })) << "the creation is held";
    auto* popup = Engine::FindObjectOfType<TNGDPR::PopUpGDPR>();
    ASSERT_NE(popup, nullptr);
    popup->m_noThanks->GetComponent<Engine::Button>()->Press();
    const std::int64_t answeredAt =
        Tarnel::GetLong(TNCore::SaveData::BucketGDPR::TIME_AGREED, 0, "1.0");
    ASSERT_GT(answeredAt, 0);
    Pump([] { return false; }, 120);
    EXPECT_TRUE(ConsentsSent("1.0").empty()) << "no player yet: nothing can be sent";

    m_backend->Release();
    ASSERT_TRUE(Pump([&] { return !ConsentsSent("1.0").empty(); }))
        << "requests seen: " << m_backend->RequestCount();
    Pump([] { return false; }, 180);
    const auto sent = ConsentsSent("1.0");
    ASSERT_EQ(sent.size(), 1u) << "sent once";
    EXPECT_EQ(sent[0]["status"], "refused");
    EXPECT_EQ(sent[0]["device_time"].get<std::int64_t>(), answeredAt);
    for (const auto& r : m_backend->Requests())
        if (r.path == "/gdpr/consent") EXPECT_TRUE(r.signatureValid);
}

}  // namespace
