#pragma once
// What the analytics tests share: a data folder with fresh preferences, the platform fakes, a
// backend double that keeps every queued request, a settings double, and providers that write
// what they receive to one journal.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/Request.h"
#include "core/Revovavo.h"
#include "core/Utils/JsonSerializer.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "monetisation/Analytics/Provider.h"
#include "settings/GameSettings.h"
#include "support/ServiceDoubles.h"
#include "support/TestContext.h"
#include "support/platform/FakePlatform.h"

namespace AnalyticsTests {

/// Keeps every request queued through it.
class UploadServer : public TestSupport::ServerDouble {
public:
    using ServerDouble::ServerDouble;
    std::string QueueRequest(const TNServer::Request& request, const std::string& group,
                             ErrorCallback onError, ResponseCallback onFinished,
                             ResponseCallback onCache, std::int64_t cacheMs,
                             float responseSeconds) override {
        requests.push_back(request);
        Note("Server.QueueRequest(" + request.endpoint + ")");
        return queueKey;
    }
    /// The "events" of each queued analytics upload, in order.
    std::vector<std::vector<TNCore::Utils::JsonTable>> Uploads() const {
        std::vector<std::vector<TNCore::Utils::JsonTable>> out;
        for (const auto& r : requests) {
            if (r.endpoint != "analytics_events") continue;
            std::vector<TNCore::Utils::JsonTable> events;
            if (const auto* list = r.requestData.args.Find("events")) {
                if (const auto* items = list->GetList()) {
                    for (const auto& e : *items) {
                        if (const auto* t = e.GetTable()) events.push_back(*t);
                    }
                }
            }
            out.push_back(std::move(events));
        }
        return out;
    }
    std::vector<TNServer::Request> requests;
};

/// Writes "<name>:<event>" (and "<name>:progression") for what passes its gate.
class JournalProvider : public TNAnalytics::Provider {
public:
    JournalProvider(std::string name, std::vector<std::string>* journal)
        : Provider(std::move(name)), m_journal(journal) {}
    void StartSession() override {}
    void FlushSession() override { m_journal->push_back(GetName() + ":flush"); }
    void SendProgressionEvent(std::int32_t, std::int32_t, ProgressPhase, ProgressState,
                              std::int32_t) override {
        m_journal->push_back(GetName() + ":progression");
    }
    void LogAdEventInternal(const std::string&) override {}
    void LogEventInternal(const std::string& eventName,
                          const TNAnalytics::ParamTable* parameters) override {
        m_journal->push_back(GetName() + ":" + eventName);
        lastParameters = parameters ? std::optional(*parameters) : std::nullopt;
    }
    void LogErrorEventInternal(const std::string&, const std::string&) override {}
    void StartTimedEventInternal(const std::string&, const TNAnalytics::ParamTable*) override {}
    void StopTimedEventInternal(const std::string&) override {}
    std::optional<TNAnalytics::ParamTable> lastParameters;

private:
    std::vector<std::string>* m_journal;
};

/// A settings document read from JSON text, as the backend would deliver it.
inline std::shared_ptr<TNGameSettings::GameSettings> SettingsFrom(const std::string& json) {
    auto settings = std::make_shared<TNGameSettings::GameSettings>();
    const auto value = TNCore::Utils::JsonSerializer::JsonDecode(json);
    if (const auto* table = value.GetTable()) (void)settings->ParseResponse(*table, true);
    return settings;
}

class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto& locator = TNCore::Revovavo::Instance();
        locator.InitialiseServerRevovavo(&m_server, nullptr);
        locator.InitialiseGameSettingsRevovavo(&m_settings);
    }
    // The services below go with the fixture: the locator forgets them first.
    void TearDown() override { TNCore::Revovavo::Instance().Reset(); }

    TestSupport::DataFolder m_data;
    PlatformFakes::FakePlatform m_platform;
    TestSupport::CallJournal m_calls;
    UploadServer m_server{&m_calls};
    TestSupport::GameSettingsManagerDouble m_settings{&m_calls};
};

}  // namespace AnalyticsTests
