// Consent against the loopback backend: an EU player who answers the consent pop-up before the
// backend has created the player (the creation is held back) gets the answer to the backend once
// the player exists, exactly once.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BackendGameTest.h"
#include "core/Bootstrap.h"
#include "core/SaveData/BucketGDPR.h"
#include "core/Tarnel.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "monetisation/Consent/PopUpGDPR.h"
#include "settings/GDPR.h"
#include "settings/GameSettings.h"
#include "support/ServiceDoubles.h"

namespace {

class ConsentAgainstBackend : public TestSupport::BackendGameTest {
protected:
    void SetUp() override {
        BackendGameTest::SetUp();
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
    /// The consent elements of every PUT "gdpr/consent" received, in order.
    std::vector<nlohmann::json> ConsentsSent(const std::string& consentID) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : Seen("PUT", "/gdpr/consent")) {
            const auto args = nlohmann::json::parse(r.payload.at("request_data"))["args"];
            for (const auto& element : args["consent_list"])
                if (element["consent_id"] == consentID) out.push_back(element);
        }
        return out;
    }

    TestSupport::CallJournal m_calls;
};

TEST_F(ConsentAgainstBackend, AnAnswerGivenBeforeThePlayerExistsReachesTheBackendOnceItExists) {
    m_platform->deviceSettings->country = "DE";
    TestBackend::Scenario held;
    held.stall = true;
    m_backend->Script("users", held);
    StartGame();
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
    EXPECT_TRUE(AllSigned(Seen("PUT", "/gdpr/consent")));
}

}  // namespace
