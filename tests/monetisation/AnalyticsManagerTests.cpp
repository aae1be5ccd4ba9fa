// The typed analytics pipeline: open events by class and by key (keys never reused, every open
// event closed at a pause), the schemas' typed parameters, the device classes of the
// "player_created" schema, and the records its callers now make: the reward-offer counter, the
// pop-up record, and the sound and haptics switches.

#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "core/Haptics/HapticsManager.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/UI/PopUpBase.h"
#include "core/Utils/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "monetisation/Analytics/AnalyticsHandler.h"
#include "monetisation/Analytics/AnalyticsManager.h"
#include "monetisation/Analytics/Schemas.h"
#include "screens/Glue/RewardAdOfferedTrigger.h"

namespace {

using namespace TNAnalytics;
using TNCore::Utils::JsonValue;

/// Keeps every recorded schema.
class RecordingOutput : public BaseProvider {
public:
    void StartSession() override {}
    void FlushSession() override { ++flushes; }
    void LogEventInternal(const std::shared_ptr<BaseSchema>& schema) override {
        // The shared pointer is kept, not a copy of the schema, so a test can still read a record
        // after the manager has let go of it.
        recorded.push_back(schema);
    }
    std::vector<std::shared_ptr<BaseSchema>> recorded;
    int flushes = 0;
};

std::string Text(BaseSchema& schema, const char* key) {
    const JsonValue* v = schema.GetDataDictionary().Find(key);
    return v && v->GetString() ? *v->GetString() : "<none>";
}

class AnalyticsManagerTest : public AnalyticsTests::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        m_manager.Initialize(std::nullopt);
        m_manager.RegisterProvider(m_output);
        // Code under test finds analytics through the locator, so it has to be given the same
        // manager that the tests inspect. The handler slot stays null.
        TNCore::Revovavo::Instance().InitialiseAnalyticsRevovavo(nullptr, &m_manager);
    }
    AnalyticsManager m_manager;
    std::shared_ptr<RecordingOutput> m_output = std::make_shared<RecordingOutput>();
};

TEST_F(AnalyticsManagerTest, KeysAreNeverReusedAndAPauseClosesEveryOpenEvent) {
    auto first = std::make_shared<PlayerPopupSchema>("A");
    EXPECT_EQ(m_manager.AddOpenEventWithKey(first), 0);
    m_manager.CloseOpenEventWithKey(0);
    EXPECT_EQ(m_output->recorded.size(), 1u);
    m_manager.CloseOpenEventWithKey(0);
    EXPECT_EQ(m_output->recorded.size(), 1u) << "closing what is not open does nothing";
    // Key 0 is free again by now, yet the next event gets 1. A caller that still holds an old key
    // therefore cannot close somebody else's event with it.
    EXPECT_EQ(m_manager.AddOpenEventWithKey(std::make_shared<PlayerPopupSchema>("B")), 1);

    m_manager.AddOpenEvent(std::make_shared<RewardAdOfferedSchema>());
    auto kept = m_manager.GetOpenEvent(typeid(RewardAdOfferedSchema));
    m_manager.AddOpenEvent(std::make_shared<RewardAdOfferedSchema>());
    EXPECT_EQ(m_manager.GetOpenEvent(typeid(RewardAdOfferedSchema)), kept)
        << "a second open event of a class is ignored";

    // With false, both calls report a return to the game. Two events are open at this point, "B"
    // under key 1 and the reward offer under its class, and both must still be open afterwards.
    m_manager.AppSuspendHasBegun(false);
    m_manager.DoOnApplicationPause(false);
    EXPECT_EQ(m_manager.OpenEventCount(), 2u) << "a resume closes nothing";
    m_manager.DoOnApplicationPause(true);
    EXPECT_EQ(m_manager.OpenEventCount(), 0u);
    // "A" was recorded when key 0 was closed, and the pause adds the two events that were open,
    // which makes three.
    EXPECT_EQ(m_output->recorded.size(), 3u);
    EXPECT_EQ(m_output->recorded[1]->EventName(), "ad_reward_offered") << "by class first";
    EXPECT_EQ(m_output->recorded[2]->EventName(), "player_popup");
    // The pause flushes once for the whole batch, after two events were closed. The count also
    // shows that neither the resume nor the earlier single close flushed anything.
    EXPECT_EQ(m_output->flushes, 1);
    EXPECT_EQ(m_manager.GetOpenEventWithKey(1), nullptr);
    // The key counter outlives the pause: 0 and 1 have been handed out, so "C" gets 2 although
    // nothing is open.
    EXPECT_EQ(m_manager.AddOpenEventWithKey(std::make_shared<PlayerPopupSchema>("C")), 2);
}

TEST_F(AnalyticsManagerTest, TheRewardOfferCounterCountsUntilThePause) {
    Engine::World world;
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject* offer = Engine::GameObject::Create("Offer");
        offer->AddComponent<RewardAdOfferedTrigger>();
    }
    // One frame runs before the count is read, so the test holds whether a trigger counts itself
    // on creation or in its first frame.
    world.Tick(1.f / 60.f);
    auto* analytics = TNCore::Revovavo::Instance().Analytics();
    ASSERT_NE(analytics->GetOpenEvent<RewardAdOfferedSchema>(), nullptr);
    // Both triggers add to one open event, because open events are held one per class. Two offers
    // therefore give a count of 2, not two records.
    EXPECT_EQ(analytics->GetOpenEvent<RewardAdOfferedSchema>()->OfferedCount(), 2);
    m_manager.DoOnApplicationPause(true);
    EXPECT_EQ(analytics->GetOpenEvent<RewardAdOfferedSchema>(), nullptr);
    // Nothing is open after the pause, so this call has to open a new event itself. Its count
    // begins again at 1 and does not go on to 3.
    RewardAdOfferedTrigger::IncrementCounter();
    EXPECT_EQ(analytics->GetOpenEvent<RewardAdOfferedSchema>()->OfferedCount(), 1);
    // The event opened after the pause is still open, so the one record here is the closed one
    // with its count of 2.
    EXPECT_EQ(m_output->recorded.size(), 1u);
    EXPECT_EQ(m_output->recorded[0]->GetDataDictionary().Find("app_ad_value")->GetInt()[0], 2);
}

TEST_F(AnalyticsManagerTest, PopUpRecordsAreNamedByTheClassAndTakeTheCloseType) {
    const auto& hooks = TNCore::UI::PopUpBase::Schemas();
    ASSERT_TRUE(hooks.create && hooks.setCloseType);
    // The name is cut after its last separator, and both spellings must work:
    // "TNRating.UI.RatePopUp" and "TNRating::UI::RatePopUp" each give "RatePopUp".
    EXPECT_EQ(Text(*hooks.create("TNRating.UI.RatePopUp"), "app_action_type"), "RatePopUp");
    auto schema = hooks.create("TNRating::UI::RatePopUp");
    // The close type is known only when the pop-up closes, so it is written into the schema made
    // earlier. It lands in the context entry and must leave the type entry as it was.
    hooks.setCloseType(schema, "Rated");
    EXPECT_EQ(schema->EventName(), "player_popup");
    EXPECT_EQ(Text(*schema, "app_action_type"), "RatePopUp");
    EXPECT_EQ(Text(*schema, "app_action_context"), "Rated");
}

TEST_F(AnalyticsManagerTest, TheHapticsSwitchRecordsItsInteraction) {
    Engine::World world;
    auto* haptics =
        Engine::GameObject::Create("Haptics")->AddComponent<TNHaptics::Haptics::HapticsManager>();
    haptics->SetEnabled(false);
    // The record reaches the output without a pause or a close call, so the switch is logged at
    // once and not held as an open event.
    ASSERT_EQ(m_output->recorded.size(), 1u);
    BaseSchema& record = *m_output->recorded[0];
    EXPECT_EQ(record.EventName(), "player_interaction");
    EXPECT_EQ(Text(record, "app_action_context"), "Haptics");
    EXPECT_EQ(Text(record, "app_action_type"), "TOGGLED");
    EXPECT_EQ(*record.GetDataDictionary().Find("app_action_value")->GetInt(), 0);
}

TEST(AnalyticsSchemas, ParametersKeepTheirExactKindAndTheCommonEntries) {
    GameOverStatsSchema stats("", "stage-a", 3, 1);
    // A number of the wrong width is dropped, not widened, so whoever sets this parameter has to
    // build the value from a 64-bit integer. The sign of a mistake is a missing key, not an error.
    stats.SetDictValue<AnalyticParameterTypes::GameStageDuration>(JsonValue(std::int32_t(5)));
    stats.SetDictValue<AnalyticParameterTypes::GameStageScore>(JsonValue("12"));
    // After this empty value the key must be absent, so the "12" set just before may not linger.
    stats.SetDictValue<AnalyticParameterTypes::GameStageScore>(JsonValue());
    stats.SetCompletedStatus(GameOverStatsSchema::CompletedStatus::RETRY);
    const auto& data = stats.GetDataDictionary();
    EXPECT_FALSE(data.Contains("game_stage_duration")) << "a 32-bit value for a 64-bit parameter";
    EXPECT_FALSE(data.Contains("game_stage_score"));
    EXPECT_FALSE(data.Contains("game_level_id"));
    EXPECT_EQ(*data.Find("game_level_value")->GetInt(), 3);
    EXPECT_EQ(*data.Find("game_stage_outcome")->GetString(), "retry");
    // These entries are present on a schema that was built directly and handed to no manager, the
    // submission entry included.
    for (const char* key :
         {"event_info_created", "event_info_timezone_offset", "app_session_id", "game_info_id",
          "game_player_id", "game_vendor_id", "event_info_type", "event_info_submitted"})
        EXPECT_TRUE(data.Contains(key)) << key;
    EXPECT_EQ(*data.Find("game_info_id")->GetString(), "vantro");
    EXPECT_EQ(*data.Find("event_info_type")->GetString(), "game_over_stats");

    // The soft kind carries the currency's name in its type, "soft_currency_" plus "coins", while
    // the hard kind leaves "gems" out of it.
    CurrencyTransactionSchema soft(CurrencyTransactionSchema::CurrencyType::SOFT, "coins", 5, 10,
                                   "d");
    CurrencyTransactionSchema hard(CurrencyTransactionSchema::CurrencyType::HARD, "gems", 5, 10,
                                   "d");
    EXPECT_EQ(Text(soft, "game_currency_type"), "soft_currency_coins");
    EXPECT_EQ(Text(hard, "game_currency_type"), "hard_currency");
    EXPECT_EQ(RewardAdOfferedSchema().OfferedCount(), 0);
}

struct ScreenCase {
    float dpi;
    float size;
    const char* type;
};

TEST(AnalyticsSchemas, ThePlayerCreatedRecordClassesTheScreenAndCarriesTheAppVersion) {
    // The size is the screen diagonal in inches. For 1080 by 1920 pixels the diagonal is about
    // 2203 pixels: divided by 480 dpi that is 4.59, a phone, and by 160 dpi 13.77, a tablet. A dpi
    // of 0 has to give size 0 and "MOBILE", not an infinite size that would count as a tablet.
    for (const ScreenCase& c :
         {ScreenCase{480.f, 4.59f, "MOBILE"}, ScreenCase{160.f, 13.77f, "TABLET"},
          ScreenCase{0.f, 0.f, "MOBILE"}}) {
        DeviceDescription device;
        device.screenWidth = 1080;
        device.screenHeight = 1920;
        device.screenDpi = c.dpi;
        PlayerCreatedSchema schema(device);
        const auto& data = schema.GetDataDictionary();
        EXPECT_NEAR(*data.Find("game_device_screen_size")->GetFloat(), c.size, 0.01f) << c.dpi;
        EXPECT_EQ(*data.Find("game_device_type")->GetString(), c.type) << c.dpi;
        EXPECT_EQ(*data.Find("game_device_version")->GetString(),
                  TNCore::Utils::Application::VERSION);
        EXPECT_EQ(*data.Find("game_device_screen_width")->GetInt(), 1080);
    }
}

}  // namespace
