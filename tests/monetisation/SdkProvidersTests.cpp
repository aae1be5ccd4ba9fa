// The SDK providers: the game-analytics progression mapping, keys from the build (an empty one
// leaves its SDK alone and its provider silent), the social SDK's app events, and consent: the
// attribution and social providers send nothing for a player who may not be tracked; and the
// desktop stand-ins, whose call log shows what the providers asked of them.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "AnalyticsFixture.h"
#include "core/Locator/GDPRAccess.h"
#include "monetisation/Analytics/AnalyticsHandler.h"
#include "monetisation/Analytics/SdkKeys.h"
#include "monetisation/Analytics/SdkProviders.h"
#include "platform/desktop/DesktopAttributionSdk.h"
#include "platform/desktop/DesktopGameAnalyticsSdk.h"
#include "platform/desktop/DesktopSocialSdk.h"

namespace {

using TNAnalytics::AnalyticsHandler;
using TNAnalytics::FacebookProvider;
using TNAnalytics::GAProvider;
using TNAnalytics::SdkKeys;
using TNAnalytics::TenjinProvider;
using Phase = AnalyticsHandler::ProgressPhase;
using State = AnalyticsHandler::ProgressState;

// Every test here starts with three non-empty keys and decides for itself whether a consent
// manager is registered, since SetUp leaves that step to RegisterConsent.
class SdkProvidersTest : public AnalyticsTests::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        // The keys have to be in place before a test builds a provider: GAProvider already
        // initialises its SDK while it is being constructed.
        SdkKeys::Current() = {"ATTRIBUTIONKEY0123456789ABCDEFGH", "game-key", "app-id"};
    }
    void TearDown() override {
        // Current() hands out shared state that outlives the fixture, so the build's keys are put
        // back. Without this the test keys, or the empty set of one test, would leak into later
        // tests of the same process.
        SdkKeys::Current() = SdkKeys::FromBuild();
        AnalyticsFixture::TearDown();
    }
    // The locator is given the address of the fixture's own double, so a test can change
    // m_gdpr.canTrack afterwards and the providers see the new answer without a second
    // registration.
    void RegisterConsent(bool canTrack) {
        m_gdpr.canTrack = canTrack;
        TNCore::Revovavo::Instance().InitialiseGDPRRevovavo(&m_gdpr);
    }
    TestSupport::GDPRManagerDouble m_gdpr{&m_calls};
};

// One progression event and the exact text of the call it must cause.
struct GACase {
    std::int32_t level, stage;
    Phase phase;
    State state;
    std::int32_t score;
    const char* call;
};

TEST_F(SdkProvidersTest, ProgressionMapsToTheGameAnalyticsNamesAndStatus) {
    // Rows one and two differ in the score alone: 0 is a real score and is sent, -1 means no score
    // and is left out. The last row shows two edges: a state outside the enum falls back to Start,
    // and -2 is sent as it stands, so negative scores in general are not dropped.
    const GACase cases[] = {
        {4, 0, Phase::LEVEL_PROGRESS, State::COMPLETE, 0,
         "AddProgressionEvent(Complete|Level_4|Stage_0|Level_Progress|score=0)"},
        {4, 0, Phase::LEVEL_PROGRESS, State::COMPLETE, -1,
         "AddProgressionEvent(Complete|Level_4|Stage_0|Level_Progress)"},
        {12, 3, Phase::FIGHT_WITH_BOSS, State::FAIL, 250,
         "AddProgressionEvent(Fail|Level_12|Stage_3|Fight_With_Boss|score=250)"},
        {0, 0, Phase::LEVEL_PROGRESS, State::START, -1,
         "AddProgressionEvent(Start|Level_0|Stage_0|Level_Progress)"},
        {1, 2, Phase::LEVEL_PROGRESS, static_cast<State>(7), -2,
         "AddProgressionEvent(Start|Level_1|Stage_2|Level_Progress|score=-2)"},
    };
    // One provider serves all rows. Its construction logs an Initialize call, which the ClearCalls
    // of the first round removes; otherwise the comparison of the whole call list would fail.
    GAProvider ga;
    for (const GACase& c : cases) {
        m_platform.gameAnalytics->ClearCalls();
        ga.SendProgressionEvent(c.level, c.stage, c.phase, c.state, c.score);
        EXPECT_EQ(m_platform.gameAnalytics->Calls(), std::vector<std::string>{c.call});
    }
}

TEST_F(SdkProvidersTest, EmptyKeysLeaveEverySdkAloneAndEveryProviderSilent) {
    // Replaces the keys from SetUp before the handler builds its providers.
    SdkKeys::Current() = {};
    // Initialisation would complete at once if it were requested, so a silent social SDK cannot be
    // put down to one that is still waiting.
    m_platform.social->completeInitAtOnce = true;
    AnalyticsHandler handler;
    handler.Initialize(std::string("player-1"));
    handler.SendEvent("rate_us_pressed", "rating", TNCore::Utils::JsonValue("5"));
    handler.SendProgressionEvent(1, 0, Phase::LEVEL_PROGRESS, State::COMPLETE, -1);
    // Empty call lists also rule out the initialisation calls, not just the events.
    EXPECT_TRUE(m_platform.attribution->Calls().empty());
    EXPECT_TRUE(m_platform.gameAnalytics->Calls().empty());
    EXPECT_TRUE(m_platform.social->Calls().empty());
}

TEST_F(SdkProvidersTest, TheBuildKeysStartTheSdksAndTheSocialSdkLogsOnceInitialised) {
    TenjinProvider tenjin;
    EXPECT_TRUE(m_platform.attribution->Calls().empty()) << "nothing before the first event";
    // Two events give a single GetInstance and Connect pair: the first event connects, the second
    // finds the connection made, and neither name is passed on.
    tenjin.LogEvent("first", nullptr);
    tenjin.LogEvent("second", nullptr);
    EXPECT_EQ(m_platform.attribution->Calls(),
              (std::vector<std::string>{"GetInstance", "Connect"}));
    EXPECT_EQ(m_platform.attribution->apiKey, "ATTRIBUTIONKEY0123456789ABCDEFGH");
    // Unlike the attribution provider, this one calls its SDK on construction, with no event
    // needed.
    GAProvider ga;
    EXPECT_EQ(m_platform.gameAnalytics->Calls(), std::vector<std::string>{"Initialize"});

    FacebookProvider facebook;
    TNAnalytics::ParamTable table;
    table.Set("rating", TNCore::Utils::JsonValue("5"));
    table.Set("count", TNCore::Utils::JsonValue(3));
    // This event is lost, not queued: after CompleteInit the list below holds three events and
    // starts with rate_us_pressed.
    facebook.LogEvent("early", &table);
    EXPECT_TRUE(m_platform.social->events.empty()) << "dropped before the SDK is ready";
    m_platform.social->CompleteInit();
    EXPECT_EQ(m_platform.social->CountCalls("ActivateApp"), 1);
    facebook.LogEvent("rate_us_pressed", &table);
    facebook.LogEvent("session_length", nullptr);
    TNAnalytics::ParamTable nested;
    // A list has no counterpart among the parameter types checked below, string and 64-bit
    // integer.
    nested.Set("list", TNCore::Utils::JsonValue(TNCore::Utils::JsonList{1, 2}));
    facebook.LogEvent("nested", &nested);
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(m_platform.social->events.size(), 3u);
    const auto& rated = m_platform.social->events[0];
    ASSERT_TRUE(rated.parameters.has_value());
    EXPECT_EQ(rated.parameters->size(), 2u);
    // Parameters keep the order in which they were set, and their types: the text "5" stays a
    // string while the number 3 arrives as a 64-bit integer.
    EXPECT_EQ(std::get<std::string>((*rated.parameters)[0].second), "5");
    EXPECT_EQ(std::get<std::int64_t>((*rated.parameters)[1].second), 3);
    EXPECT_FALSE(rated.valueToSum.has_value());
    EXPECT_FALSE(m_platform.social->events[1].parameters.has_value());
    EXPECT_EQ(m_platform.social->events[2].name, "nested");
    EXPECT_FALSE(m_platform.social->events[2].parameters.has_value())
        << "a value the SDK cannot take: the event goes by name";
}

TEST_F(SdkProvidersTest, APlayerWhoMayNotBeTrackedReachesNeitherAttributionNorSocial) {
    EXPECT_TRUE(TNAnalytics::MayTrack()) << "no consent manager: may track";
    RegisterConsent(false);
    m_platform.social->completeInitAtOnce = true;
    AnalyticsHandler handler;
    handler.Initialize(std::string("player-1"));
    handler.SendEvent("rate_us_pressed");
    EXPECT_TRUE(m_platform.attribution->Calls().empty());
    // Counted by name, because the test makes no claim about whether the social SDK's Init was
    // called.
    EXPECT_EQ(m_platform.social->CountCalls("ActivateApp"), 0);
    EXPECT_EQ(m_platform.social->CountCalls("LogAppEvent"), 0);

    // The same handler now delivers, so consent is asked again after start-up and not fixed when
    // the providers are built. The count of one shows that the refused event is not sent late.
    m_gdpr.canTrack = true;
    handler.SendEvent("rate_us_pressed");
    EXPECT_EQ(m_platform.social->events.size(), 1u);
    EXPECT_EQ(m_platform.attribution->Calls(),
              (std::vector<std::string>{"GetInstance", "Connect"}));
}

// The start-up order: analytics is built while no consent manager exists ("may track"), the
// consent manager comes after it and says no. The attribution SDK must not have been reached.
TEST_F(SdkProvidersTest, ProvidersBuiltBeforeTheConsentManagerExistsStillHonourItsRefusal) {
    m_platform.social->completeInitAtOnce = true;
    AnalyticsHandler handler;
    handler.Initialize(std::string("player-1"));
    // The order matters: registered before Initialize, the refusal would already be known when the
    // providers are built, and this test would repeat the one above.
    RegisterConsent(false);
    handler.SendEvent("rate_us_pressed");
    handler.SendProgressionEvent(1, 0, Phase::LEVEL_PROGRESS, State::COMPLETE, -1);
    EXPECT_TRUE(m_platform.attribution->Calls().empty());
    m_gdpr.canTrack = true;
    handler.SendEvent("rate_us_pressed");
    EXPECT_EQ(m_platform.attribution->Calls(),
              (std::vector<std::string>{"GetInstance", "Connect"}));
}

TEST_F(SdkProvidersTest, TheDesktopStandInsWriteEveryCallOfTheProvidersToTheCallLog) {
    auto log = std::make_shared<Platform::SdkCallLog>(m_data / Platform::SdkCallLog::FILE_NAME);
    // Installed before the handler exists, because building the providers already makes calls that
    // belong in the log.
    Platform::Services::Install<Platform::IAttributionSdk>(
        std::make_shared<Platform::DesktopAttributionSdk>(log));
    Platform::Services::Install<Platform::IGameAnalyticsSdk>(
        std::make_shared<Platform::DesktopGameAnalyticsSdk>(log));
    Platform::Services::Install<Platform::ISocialSdk>(
        std::make_shared<Platform::DesktopSocialSdk>(log));
    AnalyticsHandler handler;
    handler.Initialize(std::string("player-1"));
    handler.SendEvent("rate_us_pressed", "rating", TNCore::Utils::JsonValue("5"));
    handler.SendProgressionEvent(2, 0, Phase::LEVEL_PROGRESS, State::FAIL, -1);

    std::vector<std::string> calls;
    // The file is read while the log object is still alive, so each entry must have reached the
    // file by then and not wait for the log to be destroyed.
    std::ifstream in(log->File());
    // The log holds one JSON object per line, so each line parses on its own.
    for (std::string line; std::getline(in, line);) {
        const auto entry = nlohmann::json::parse(line);
        calls.push_back(entry["sdk"].get<std::string>() + "." + entry["call"].get<std::string>());
        if (entry["call"] == "LogAppEvent") {
            EXPECT_EQ(entry["parameters"]["rating"], "5");
        }
        if (entry["call"] == "Connect") {
            EXPECT_EQ(entry["connected"], true);
        }
    }
    // The attribution SDK is connected at the first event, not when the providers are built.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "gameAnalytics.Initialize", "social.Init", "social.InitComplete",
                         "social.ActivateApp", "attribution.GetInstance", "attribution.Connect",
                         "social.LogAppEvent", "gameAnalytics.AddProgressionEvent"}));
}

}  // namespace
