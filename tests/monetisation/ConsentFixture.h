#pragma once
// What the consent tests share: one install (a save store over the test's data folder, the
// device settings over the platform fakes, a root canvas for the pop-up), a settings document
// the test sets, a backend double that keeps every consent upload, a recording analytics handler,
// an ads double that keeps each tracking decision with the moment it arrived, and the consent
// manager built and linked as the start-up sequence does, over the packaged consent data and
// pop-up template.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnalyticsFixture.h"
#include "core/Device/DeviceSettingsManager.h"
#include "core/Interface/CoreUIInterface.h"
#include "core/SaveData/BucketGDPR.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/UI/CoreUI.h"
#include "engine/io/Assets.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "monetisation/Consent/GDPRInterface.h"
#include "monetisation/Consent/GDPRManager.h"
#include "monetisation/Consent/PopUpGDPR.h"
#include "settings/GDPR.h"
#include "support/FakeClock.h"

namespace ConsentTests {

/// The ads manager as the consent manager sees it: each tracking decision with its frame.
class ConsentAds : public TestSupport::AdsManagerDouble {
public:
    struct Decision {
        bool canTrack;
        int frame;
    };
    void SetConsent(bool consented) override { decisions.push_back({consented, *frame}); }
    std::vector<Decision> decisions;
    const int* frame = nullptr;
};

/// One consent upload as the backend would receive it.
struct Upload {
    std::string consentID;
    std::string status;
    std::int64_t deviceTime = 0;
};

class ConsentFixture : public ::testing::Test {
protected:
    static constexpr const char* VERSION = "1.0";

    void SetUp() override;
    void TearDown() override;

    /// The settings document: consent on or off, the decline button allowed.
    void UseSettings(bool enabled, bool allowNoConsent = true);
    /// Builds the manager as start-up does (the device in `region`), then answers the
    /// advertising-id request with `tracking` unless told to leave it pending.
    void Start(const std::string& region, bool tracking = true, bool answerAdvertisingId = true);
    void AnswerAdvertisingId(bool tracking);
    /// The manager built from the given consent data text instead of the packaged data.
    void StartWithData(const std::string& region, const std::string& dataJson);
    /// Frames of 1/60 s (the clock moves with them).
    void Step(int frames = 1);
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }
    /// Closes the pop-up the way its template does and runs its outro.
    void ClosePopUp();
    /// Consent uploads in order (all ids, or one).
    std::vector<Upload> Uploads(const std::string& consentID = "") const;

    /// A saved answer: none when never answered.
    std::optional<bool> SavedAnswer(const std::string& consentID) const;
    std::int64_t SavedTime(const std::string& consentID) const;
    void SaveAnswer(const std::string& consentID, bool agreed, std::int64_t time);

    static std::shared_ptr<TNServer::Requests::GDPRConsentRecord> Record(
        const std::vector<Upload>& elements);

    TestSupport::DataFolder m_data;
    TestSupport::FakeClock m_clock{1'700'000'000'000};
    PlatformFakes::FakePlatform m_platform;
    std::unique_ptr<Engine::World> m_world;
    TestSupport::CallJournal m_calls;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    TNCore::UI::CoreUI m_coreUI;
    TestSupport::NetworkSettingsManagerDouble m_gate{nullptr};
    AnalyticsTests::UploadServer m_server{&m_calls};
    TestSupport::GameSettingsManagerDouble m_settingsManager{nullptr};
    TestSupport::AnalyticsHandlerDouble m_analytics{&m_calls};
    TestSupport::TextManagerDouble m_texts{nullptr};
    Engine::Canvas* m_canvas = nullptr;
    TNGDPR::GDPRInterface* m_interface = nullptr;
    ConsentAds* m_ads = nullptr;
    std::unique_ptr<TNGDPR::GDPRManager> m_manager;
    int m_frame = 0;
};

}  // namespace ConsentTests
