#pragma once
// What the ads tests share: a data folder with a save store and usage statistics (the number of
// boots set by the test), a fake clock, a World to run frames in, a settings document given as
// JSON, recorders of the analytics calls and typed records, and a scripted ad provider that
// the waterfall installs under the name "IronSource".

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Services/IAnalyticsHandler.h"
#include "core/Stats/UseStatsManager.h"
#include "engine/io/Preferences.h"
#include "engine/scene/World.h"
#include "monetisation/Ads/AdsManager.h"
#include "monetisation/Ads/AdsProviderBase.h"
#include "support/FakeClock.h"
#include "support/ServiceDoubles.h"
#include "support/TestContext.h"

namespace AdsTests {

/// A rewarded video's result by name, for journals and messages.
inline const char* ResultName(TNAds::IAdsManager::VideoResult r) {
    using Result = TNAds::IAdsManager::VideoResult;
    switch (r) {
        case Result::Failed:
            return "Failed";
        case Result::FailedNoInternet:
            return "FailedNoInternet";
        case Result::Skipped:
            return "Skipped";
        case Result::Finished:
            return "Finished";
    }
    return "?";
}

/// Every named event as "name{param=value,...}".
class EventRecorder : public TNAnalytics::IAnalyticsHandler {
public:
    void Initialize(const std::optional<std::string>&) override {}
    void SendEvent(const std::string& name) override { events.push_back(name); }
    void SendEvent(const std::string& name, const std::string& parameter,
                   const TNCore::Utils::JsonValue& value) override {
        SendEvent(name, std::vector<Param>{{parameter, value}});
    }
    void SendEvent(const std::string& name, const std::vector<Param>& parameters) override;
    void SendProgressionEvent(std::int32_t, std::int32_t, ProgressPhase, ProgressState,
                              std::int32_t) override {}
    void SetUserId(const std::string&) override {}
    void DoOnApplicationPause(bool) override {}
    void DoOnApplicationQuit() override {}
    /// Events whose text starts with the prefix.
    int Count(const std::string& prefix) const;

    std::vector<std::string> events;
};

/// Keeps the event name of every closed typed record.
class RecordRecorder : public TestSupport::AnalyticsManagerDouble {
public:
    RecordRecorder() : AnalyticsManagerDouble(nullptr) {}
    void AddInstantEvent(std::shared_ptr<TNAnalytics::BaseSchema> schema) override;
    std::vector<std::string> records;
};

/// A provider whose answers the test sets and whose calls it reads; it raises the provider
/// layer's events only when the test says so.
class ScriptedProvider : public TNAds::Ads::AdsProviderBase {
public:
    explicit ScriptedProvider(std::vector<std::string>* journal) : m_journal(journal) {}
    void DealInterstial() override { Note("DealInterstial"); }
    void DealRewards() override { Note("DealRewards"); }
    void DealBanners() override { Note("DealBanners"); }
    void DealPlayable() override { Note("DealPlayable"); }
    void Init(Engine::GameObject*) override { Note("Init"); }
    void OnProviderEnable() override { Note("OnProviderEnable"); }
    void OnProviderDisable() override { Note("OnProviderDisable"); }
    std::string GetProviderName() const override { return "IronSource"; }
    void LoadInterstitial() override { Note("LoadInterstitial"); }
    bool IsInterstitialReady() override { return ready; }
    void ShowInterstitial(const std::string& location) override {
        Note("ShowInterstitial(" + location + ")");
    }
    bool IsInterstitialPlacementCapped(const std::string& location) override {
        return location == capped;
    }
    bool IsRewardedVideoAvailable(const std::string&) override { return rewardedAvailable; }
    void ShowRewardedVideo(const std::string& location) override {
        Note("ShowRewardedVideo(" + location + ")");
    }
    void OnApplicationPause(bool paused) override {
        Note(std::string("OnApplicationPause(") + (paused ? "true" : "false") + ")");
    }
    void LoadBanner() override { Note("LoadBanner"); }
    void DestroyBanner() override { Note("DestroyBanner"); }
    void SetConsent(bool consented) override {
        Note(std::string("SetConsent(") + (consented ? "true" : "false") + ")");
        if (throwOnConsent) throw std::runtime_error("consent refused by the network");
    }

    int Calls(const std::string& call) const;

    bool ready = true;
    bool rewardedAvailable = true;
    bool throwOnConsent = false;
    std::string capped;

private:
    void Note(const std::string& call) {
        if (m_journal) m_journal->push_back(call);
    }
    std::vector<std::string>* m_journal;
};

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The settings document: the framework's defaults with these top-level groups replaced.
    void UseSettings(const std::string& groupsJson);
    /// The saved number of boots the usage statistics report (this one included).
    void SetBoots(int boots);
    /// Builds the ads manager on its own object, as the start-up sequence does; the waterfall
    /// of the settings gives ScriptedProvider for "IronSource".
    TNAds::Ads::AdsManager* MakeManager();
    /// Frames of `seconds` each (real and scaled time alike).
    void Run(float seconds, int frames = 1);
    /// Journal entries with this text.
    int Journaled(const std::string& entry) const;

    TestSupport::DataFolder m_data;
    TestSupport::FakeClock m_clock;
    std::unique_ptr<Engine::World> m_world;
    std::unique_ptr<Engine::Preferences> m_prefs;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    std::unique_ptr<TNCore::Stats::UseStatsManager> m_stats;
    TestSupport::GameSettingsManagerDouble m_settings{nullptr};
    EventRecorder m_events;
    RecordRecorder m_records;
    /// Calls of the scripted providers and what the test's listeners heard, in order.
    std::vector<std::string> m_journal;
    /// The providers the manager made, in order.
    std::vector<ScriptedProvider*> m_providers;
    TNAds::Ads::AdsManager* m_manager = nullptr;
};

}  // namespace AdsTests
