// Upgrade curves, caps and the upgrade event; the offline-earnings amount. The buttons and the
// pop-up are pressed through the UI demo scene (UiDemoUpgradesTests).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Tarnel.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "monetisation/Ads/AdEvents.h"
#include "screens/Bank/SimpleBank.h"
#include "screens/ProjectSaveDataInterface.h"
#include "screens/Upgrades/UpgradeButton.h"
#include "screens/Upgrades/UpgradeData.h"
#include "screens/Upgrades/UpgradeManager.h"
#include "screens/Upgrades/VideoEarningsButtons.h"
#include "support/LogCapture.h"
#include "support/ServiceDoubles.h"
#include "support/TempFolder.h"
#include "support/TestContext.h"
#include "support/platform/FakePlatform.h"

namespace {

using namespace TNGameplay;

// Builds upgrade data with just the cost curve set; value curve and level cap keep their defaults.
// With both flags false the curve is linear, and a non-empty manual list replaces the formula.
UpgradeData Curve(bool exponential, bool quadratic, std::int64_t initial, float increase,
                  std::vector<float> manual = {}) {
    UpgradeData d;
    d.m_cost.exponential = exponential;
    d.m_cost.quadratic = quadratic;
    d.m_cost.initialValue = initial;
    d.m_cost.increaseValue = increase;
    d.m_cost.manualEntry = std::move(manual);
    return d;
}

TEST(UpgradeCurvesTest, CostsFollowTheirCurve) {
    // Costs that do not fit into 64 bits stop at this value.
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    struct Row {
        const char* name;
        UpgradeData data;
        std::int32_t level;
        std::int64_t want;
    };
    // Worked rows: exponential is 100 × 1.5² = 225 and quadratic is 100 + 10 × 3² = 190. The
    // linear step is rounded to a whole number before it is multiplied, with halves going to the
    // even neighbour: 2.5 becomes 2, giving 100 + 3 × 2 = 106, while 3.5 becomes 4, giving 112.
    // Rounding the finished sum instead would change these results. A level past the end of a
    // manual list reads its last entry.
    const std::vector<Row> rows = {
        {"exponential L0", Curve(true, false, 100, 1.5f), 0, 100},
        {"exponential L2", Curve(true, false, 100, 1.5f), 2, 225},
        {"linear 2.5 rounds to 2", Curve(false, false, 100, 2.5f), 3, 106},
        {"linear 3.5 rounds to 4", Curve(false, false, 100, 3.5f), 3, 112},
        {"linear 0.5 rounds to 0", Curve(false, false, 100, 0.5f), 9, 100},
        {"quadratic", Curve(false, true, 100, 10.f), 3, 190},
        {"manual past its end", Curve(false, false, 0, 0.f, {5, 10, 20}), 5, 20},
        {"manual truncates", Curve(false, false, 0, 0.f, {5.9f, 10, 20}), 0, 5},
        {"manual wins over the curve flags", Curve(true, true, 100, 2.f, {7}), 3, 7},
        // Saturating instead of wrapping or undefined conversions.
        {"exponential overflow", Curve(true, false, 100, 10.f), 40, top},
        {"quadratic overflow", Curve(false, true, 1, 3e38f), 1000, top},
        {"linear overflow", Curve(false, false, top - 5, 10.f), 2, top},
        {"manual not a number", Curve(false, false, 0, 0.f, {std::nanf("")}), 0, top},
        // Bad parameters never give a negative cost.
        {"negative start", Curve(false, false, -50, 0.f), 0, 0},
        {"falling linear", Curve(false, false, 10, -4.f), 5, 0},
        {"exponential of a negative", Curve(true, false, 100, -2.f), 3, 0},
        {"exponential of zero", Curve(true, false, 100, 0.f), 2, 0},
        {"negative manual", Curve(false, false, 0, 0.f, {-3}), 0, 0},
        {"negative level reads level 0", Curve(false, false, 0, 0.f, {5, 10}), -2, 5},
    };
    for (const Row& row : rows) EXPECT_EQ(row.data.GetCost(row.level), row.want) << row.name;
}

TEST(UpgradeCurvesTest, ValuesCapsAndTheProblemsTheyReport) {
    UpgradeData d;
    d.m_value.initialValue = 2.f;
    d.m_value.increaseValue = 0.5f;
    // The cap is on, at level 3, and not internal.
    d.m_levelCap = {true, false, 3};
    // A cap that is not internal leaves the value alone even when the capped value is asked for: 2
    // + 0.5 × 5 = 4.5 at level 5.
    EXPECT_FLOAT_EQ(d.GetValue(5, true), 4.5f);
    EXPECT_FALSE(d.IsAtLevelCap(2));
    EXPECT_TRUE(d.IsAtLevelCap(3));
    // Capped internally: never at the cap, the capped value stays at the cap's level.
    d.m_levelCap.cappedInternal = true;
    EXPECT_FALSE(d.IsAtLevelCap(5));
    // With the internal cap, level 5 is read as level 3, so both sides are 2 + 0.5 × 3 = 3.5.
    // Passing false, as on the next line, still gives the uncapped 4.5.
    EXPECT_FLOAT_EQ(d.GetValue(5, true), d.GetValue(3, true));
    EXPECT_FLOAT_EQ(d.GetValue(5, false), 4.5f);
    // The fields are exponential, quadratic, initial value, increase and manual list. This one is
    // exponential: 2 × 3² = 18.
    d.m_value = {true, false, 2.f, 3.f, {}};
    EXPECT_FLOAT_EQ(d.GetValue(2, false), 18.f);
    // Quadratic: 1 + 2 × 3² = 19.
    d.m_value = {false, true, 1.f, 2.f, {}};
    EXPECT_FLOAT_EQ(d.GetValue(3, false), 19.f);
    // 1e30 to the fifth power is beyond the range of a float. Values fall back to 0 in that case,
    // unlike costs, which saturate at the top.
    d.m_value = {true, false, 1.f, 1e30f, {}};
    EXPECT_EQ(d.GetValue(5, false), 0.f) << "an infinite value reads 0";
    d.m_value.manualEntry = {};
    // Level 9 is past the two manual entries, so the last one is used, as with costs.
    d.m_value = {false, false, 0.f, 0.f, {1.f, 2.f}};
    EXPECT_FLOAT_EQ(d.GetValue(9, false), 2.f);

    EXPECT_TRUE(Curve(false, false, 100, 2.5f).Problems().empty());
    // Problems returns one entry for each fault it finds: an exponential growth of zero is one, a
    // negative start together with a falling step makes two, and a negative manual entry is one.
    EXPECT_EQ(Curve(true, false, 100, 0.f).Problems().size(), 1u);
    EXPECT_EQ(Curve(false, false, -1, -1.f).Problems().size(), 2u);
    EXPECT_EQ(Curve(false, false, 0, 0.f, {1, -1}).Problems().size(), 1u);
}

TEST(UpgradeCurvesTest, AnalyticsIdsAndOfflineAmounts) {
    // The name is lowered in case and its dots become underscores.
    EXPECT_EQ(UpgradeManager::AnalyticsId("Speed.Boost"), "speed_boost");
    EXPECT_EQ(UpgradeManager::AnalyticsId("a.B.c"), "a_b_c");
    struct Row {
        std::int64_t seconds;
        float perMinute;
        std::int64_t want;
    };
    // Seconds are cut to whole minutes and the rate is rounded half to even before the two are
    // multiplied. 239 s are 3 minutes, so a rate of 2.5 counts as 2 and gives 6, while 3.5 counts
    // as 4 and gives 12. Negative time, a negative rate and a rate that is not a number give 0; a
    // product that is too large saturates.
    const std::vector<Row> rows = {
        {61, 5.f, 5},
        {59, 5.f, 0},
        {239, 2.5f, 6},
        {239, 3.5f, 12},
        {7200, 1.f, 120},
        {-30, 9.f, 0},
        {600, -3.f, 0},
        {600, std::nanf(""), 0},
        {600, 1e30f, std::numeric_limits<std::int64_t>::max()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(UpgradeManager::OfflineAmount(row.seconds, row.perMinute), row.want)
            << row.seconds << " s at " << row.perMinute;
}

// Keeps every event it is given in a list, in the order sent, so that tests can look at names and
// parameters.
class RecordingAnalytics : public TestSupport::AnalyticsHandlerDouble {
public:
    using AnalyticsHandlerDouble::AnalyticsHandlerDouble;
    void SendEvent(const std::string& name, const std::vector<Param>& parameters) override {
        // Name and parameters are copied, so the record stays valid after the caller's objects are
        // gone.
        events.push_back({name, parameters});
    }
    struct Sent {
        std::string name;
        std::vector<Param> parameters;
    };
    std::vector<Sent> events;
};

// Fixture with a world, a save store on a temporary folder and recording doubles, registered with
// the Revovavo singleton as raw pointers. Since the singleton outlives a test, each SetUp
// registers the new objects again.
class UpgradeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<Engine::World>();
        // The database sits in the test's own temporary folder, so levels saved by one test do not
        // show up in the next.
        m_preferences = std::make_unique<Engine::Preferences>(m_data / "prefs.sqlite");
        m_store =
            std::make_unique<TNCore::SaveData::SaveDataManager>("1.0.0.1", m_preferences.get());
        // The store is initialised before it is handed to the singleton, through which other code
        // may reach it.
        m_store->Initialise(&m_saveInterface);
        TNCore::Revovavo::Instance().InitialiseCoreRevovavo(m_store.get(), nullptr, nullptr,
                                                            nullptr, &m_coreUI, nullptr);
        TNCore::Revovavo::Instance().InitialiseAnalyticsRevovavo(&m_analytics, nullptr);
    }
    // Runs before the members are destroyed, while the store and the doubles known to the
    // singleton still exist.
    void TearDown() override { TestSupport::ShutDown(m_world); }

    // Declared first and so destroyed last: the folder has to outlive the database file that
    // m_preferences keeps in it.
    TestSupport::TempFolder m_data;
    std::unique_ptr<Engine::World> m_world;
    ProjectSaveDataInterface m_saveInterface;
    std::unique_ptr<Engine::Preferences> m_preferences;
    // Holds a raw pointer to m_preferences, so it is declared after it and destroyed before it.
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    RecordingAnalytics m_analytics{nullptr};
    TestSupport::CallJournal m_calls;
    // Writes into m_calls, which therefore has to be declared above it.
    TestSupport::CoreUIDouble m_coreUI{&m_calls};
};

TEST_F(UpgradeManagerTest, AnUpgradeSavesItsLevelAndReportsItsIdCostLevelAndVideo) {
    UpgradeManager* manager = UpgradeManager::Instance();
    // The level is put into the save before the name is registered; the upgrade name serves as the
    // second part of the key.
    Tarnel::SetInt("upgrade_manager_upgrade", 2, "Speed.Boost");
    ASSERT_TRUE(manager->Register("Speed.Boost", Curve(true, false, 100, 1.5f), 0));
    EXPECT_EQ(manager->GetLevel("Speed.Boost"), 2) << "the saved level";
    std::vector<std::string> heard;
    UpgradeManager::UpgradeUpgraded().Add(Engine::HandlerKey(this),
                                          [&](const std::string& n) { heard.push_back(n); });
    // The second argument says that a video paid for the upgrade; it comes back as the reward_used
    // parameter.
    manager->Upgrade("Speed.Boost", true);
    EXPECT_EQ(manager->GetLevel("Speed.Boost"), 3);
    EXPECT_EQ(Tarnel::GetInt("upgrade_manager_upgrade", -1, "Speed.Boost"), 3);
    EXPECT_EQ(heard, std::vector<std::string>{"Speed.Boost"});
    EXPECT_EQ(manager->GetLastUpgradeType(), "Speed.Boost");
    ASSERT_EQ(m_analytics.events.size(), 1u);
    const auto& event = m_analytics.events[0];
    EXPECT_EQ(event.name, "upgrade_pressed");
    ASSERT_EQ(event.parameters.size(), 4u);
    EXPECT_EQ(event.parameters[0].name, "upgrade_id");
    EXPECT_EQ(*event.parameters[0].value.GetString(), "speed_boost");
    EXPECT_EQ(event.parameters[1].name, "upgrade_cost");
    // The cost is taken at the level before the upgrade: 100 × 1.5² = 225 at level 2. Reading it
    // after the level has gone up to 3 would report more.
    EXPECT_EQ(*event.parameters[1].value.GetLong(), 225) << "the cost of the level bought";
    EXPECT_EQ(event.parameters[2].name, "upgrade_level");
    EXPECT_EQ(event.parameters[3].name, "reward_used");
    EXPECT_EQ(*event.parameters[3].value.GetBool(), true);
    // Clears the remembered type, so the same upgrade is not taken for the last one again.
    manager->LastUpgradePurchasedForVideo("Speed.Boost");
    EXPECT_EQ(manager->GetLastUpgradeType(), "");
}

TEST_F(UpgradeManagerTest, UnknownNamesTwiceRegisteredNamesAndBadCurvesAreLoggedNotFatal) {
    TestSupport::LogCapture log;
    UpgradeManager* manager = UpgradeManager::Instance();
    EXPECT_EQ(manager->GetCost("nope"), 0);
    EXPECT_EQ(manager->GetLevel("nope"), 0);
    EXPECT_FALSE(manager->IsAtLevelCap("nope"));
    manager->Upgrade("nope", false);
    // One error for each of the four calls above: cost, level, cap check and upgrade. The three
    // queries still return plain defaults, and the failed upgrade sends no analytics event.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "\"nope\" is not registered"), 4);
    EXPECT_TRUE(m_analytics.events.empty());

    // A curve with problems is still registered; the problem is logged as a warning and does not
    // refuse the name.
    ASSERT_TRUE(manager->Register("a", Curve(true, false, 100, 0.f), 0));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "growth of zero or less"), 1);
    EXPECT_FALSE(manager->Register("a", Curve(false, false, 1, 1.f), 0));
    // At level 0 the first curve gives its start value of 100; the refused second one would have
    // given 1.
    EXPECT_EQ(manager->GetCost("a", 0), 100) << "the first registration stays";
    Tarnel::SetInt("upgrade_manager_upgrade", -4, "b");
    manager->Register("b", Curve(false, false, 0, 0.f, {5, 10}), 0);
    EXPECT_EQ(manager->GetLevel("b"), 0) << "a negative saved level reads 0";
    // The explicit level 1 picks the second manual entry, whatever the current level of the
    // upgrade is.
    EXPECT_EQ(manager->GetCostFormatted("b", 1, ""), "$10");
}

using Type = VideoEarningsButtons::ButtonTypePressed;

/// The reward buttons alone, with their three buttons, over a rewarded-video double.
class VideoEarningsButtonsTest : public UpgradeManagerTest {
protected:
    // The base SetUp has to run first, because game objects need its world and the ads double
    // writes to its journal.
    void SetUp() override {
        UpgradeManagerTest::SetUp();
        m_ads = Engine::GameObject::Create("Ads")->AddComponent<TestSupport::AdsManagerDouble>();
        // Ads and core UI share one journal, so Count can look for calls to either.
        m_ads->SetJournal(&m_calls);
        TNCore::Revovavo::Instance().InitialiseAdsRevovavo(m_ads);
        // The {0} in a text is replaced by the earnings, so "Collect {0}" reads "Collect 500".
        m_texts.texts = {{"Generic.CollectButton", "Collect {0}"},
                         {"Generic.DoubleButton", "x2 {0}"},
                         {"PopupNoConnection.NoAdToShow", "No video"}};
        TNCore::Revovavo::Instance().InitialiseLocalisationRevovavo(&m_texts);
        auto* host = Engine::GameObject::Create("Buttons");
        m_buttons = host->AddComponent<VideoEarningsButtons>();
        // Wires the three configurations as a scene would. Each gets a child object of its own, so
        // showing or hiding one button leaves the others alone.
        for (auto* config : {&m_buttons->m_doubleButton, &m_buttons->m_tripleButton,
                             &m_buttons->m_collectButton}) {
            auto* visual = Engine::GameObject::Create("Button", host->transform());
            config->m_visual = visual;
            config->m_button = visual->AddComponent<Engine::Button>();
            config->m_text = visual->AddComponent<Engine::Text>();
        }
        m_settings->adLocationDouble = std::string("Double");
        m_settings->adLocationTriple = std::string("Triple");
        m_settings->earningsType = std::string("offline");
        // Once three doubles have been ignored, the triple is offered in place of the double.
        m_settings->ignoreDoubleTargetShowTriple = 3;
        // The two delays use different units: this one is in seconds, while the next is in
        // milliseconds and is cut to whole seconds, so 1500 waits one second.
        m_settings->collectButtonDelayTime = 2;
        m_settings->doubleTripleButtonDelayTime = 1500;
    }
    // Starts the buttons with earnings of 500 and records each callback: the press, the final
    // result with its multiplier, and a failed video. A collectOverride of 0 keeps the delay from
    // the settings; a positive one replaces it.
    void Configure(float collectOverride = 0.f, bool forceTriple = false) {
        m_buttons->Config(
            500, m_settings, [this](Type t) { m_pressed.push_back(t); },
            [this](Type t, std::int32_t m) {
                m_final.push_back({t, m});
            },
            forceTriple, [this] { ++m_failed; }, collectOverride);
    }
    bool Shown(const VideoEarningsButtons::ButtonConfig& b) const {
        return b.m_visual->activeSelf();
    }
    void Wait(float seconds) {
        // Ticks in steps of 0.05 s. The small tolerance stops float error in the running sum from
        // adding a tick: Wait(0.1f) makes exactly two.
        for (float t = 0.f; t < seconds - 1e-4f; t += 0.05f) m_world->Tick(0.05f);
    }
    int Count(const std::string& call) const {
        // An entry has to match completely, arguments included, so a call for "Triple" is not
        // counted for "Double".
        return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
    }

    PlatformFakes::FakePlatform m_platform;
    TestSupport::TextManagerDouble m_texts{nullptr};
    TestSupport::AdsManagerDouble* m_ads = nullptr;
    VideoEarningsButtons* m_buttons = nullptr;
    std::shared_ptr<VideoEarningsButtons::Settings> m_settings =
        std::make_shared<VideoEarningsButtons::Settings>();
    std::vector<Type> m_pressed;
    std::vector<std::pair<Type, std::int32_t>> m_final;
    int m_failed = 0;
};

TEST_F(VideoEarningsButtonsTest, TheOffersWaitWholeSecondsAndTheCollectButtonItsOwnDelay) {
    struct Row {
        std::int64_t videoMs;
        float collectOverride;
        float videoShowsAfter, collectShowsAfter;
    };
    const std::vector<Row> rows = {
        {1500, 0.f, 1.f, 2.f},  // 1500 ms is one whole second; the collect delay is seconds
        {2999, 0.5f, 2.f, 0.5f},
        {0, 0.f, 0.f, 2.f},
        {-4000, 0.f, 0.f, 2.f},  // a negative delay is none
    };
    for (const Row& row : rows) {
        m_settings->doubleTripleButtonDelayTime = row.videoMs;
        // Configuring again hides what the previous row has shown and restarts both delays, so one
        // component serves all rows.
        Configure(row.collectOverride);
        EXPECT_FALSE(Shown(m_buttons->m_doubleButton));
        EXPECT_FALSE(Shown(m_buttons->m_collectButton));
        EXPECT_EQ(m_buttons->m_collectButton.m_text->text(), "Collect 500") << "set at once";
        const float first = std::min(row.videoShowsAfter, row.collectShowsAfter);
        const float second = std::max(row.videoShowsAfter, row.collectShowsAfter);
        // With a first delay of 0 there is no moment before it to look at, so this check is left
        // out.
        if (first > 0.f) {
            Wait(first - 0.05f);
            EXPECT_FALSE(Shown(m_buttons->m_doubleButton) && Shown(m_buttons->m_collectButton));
        }
        // Waits for the rest, up to 0.1 s past the later delay. For 1 s and 2 s, 0.95 s have
        // passed already and 1.15 s remain. The inner max covers a first delay of 0, where nothing
        // has been waited yet.
        Wait(second + 0.1f - std::max(first - 0.05f, 0.f));
        EXPECT_TRUE(Shown(m_buttons->m_doubleButton)) << row.videoMs;
        EXPECT_FALSE(Shown(m_buttons->m_tripleButton)) << row.videoMs;
        EXPECT_TRUE(Shown(m_buttons->m_collectButton)) << row.videoMs;
    }
    m_settings->doubleTripleButtonDelayTime = 1500;
    Configure();
    // 19 ticks end just short of the whole second; the two ticks of the next wait carry it past.
    Wait(0.95f);
    EXPECT_FALSE(Shown(m_buttons->m_doubleButton)) << "not before the whole second";
    Wait(0.1f);
    EXPECT_TRUE(Shown(m_buttons->m_doubleButton));
    Configure(0.f, true);
    Wait(1.1f);
    EXPECT_TRUE(Shown(m_buttons->m_tripleButton)) << "forced triple";
}

TEST_F(VideoEarningsButtonsTest, IgnoredDoublesLeadToTheTripleAndTheTripleResetsTheCount) {
    // One below the limit of 3, so the double is still offered and the next ignored one reaches
    // the limit.
    Tarnel::SetInt(VideoEarningsButtons::IGNORE_COUNT_KEY, 2, "offline");
    Configure();
    Wait(1.1f);
    EXPECT_EQ(m_buttons->OfferShown(), Type::DOUBLE);
    EXPECT_EQ(m_buttons->m_doubleButton.m_text->text(), "x2 500");
    // Collecting while the double is on offer counts as ignoring it: the count goes from 2 to 3.
    // No video is involved, so the final callback comes at once with multiplier 1.
    m_buttons->OnCollectPressed();
    EXPECT_EQ(m_pressed, std::vector<Type>{Type::COLLECT});
    EXPECT_EQ(m_final, (std::vector<std::pair<Type, std::int32_t>>{{Type::COLLECT, 1}}));
    EXPECT_EQ(m_buttons->IgnoreCount(), 3);

    Configure();
    Wait(1.1f);
    EXPECT_EQ(m_buttons->OfferShown(), Type::TRIPLE);
    m_buttons->OnTriplePressed();
    // The count goes from 3 to 0 on the press itself and reads 1 after the finished video. With
    // resetDoubleIgnoreCount set, as in the next part, it stays at 0.
    EXPECT_EQ(m_buttons->IgnoreCount(), 0) << "before the video";
    EXPECT_EQ(Count("AdsManager.ShowUserRequestedAd(Triple)"), 1);
    // The final callback with multiplier 3 waits for this result; the press alone does not cause
    // it.
    m_ads->FinishVideo(TNAds::IAdsManager::VideoResult::Finished);
    EXPECT_EQ(m_final.back(), (std::pair<Type, std::int32_t>{Type::TRIPLE, 3}));
    EXPECT_EQ(m_buttons->IgnoreCount(), 1) << "no reset unless the settings ask for it";

    m_settings->resetDoubleIgnoreCount = true;
    Tarnel::SetInt(VideoEarningsButtons::IGNORE_COUNT_KEY, 5, "offline");
    Configure();
    Wait(1.1f);
    m_buttons->OnTriplePressed();
    m_ads->FinishVideo(TNAds::IAdsManager::VideoResult::Finished);
    EXPECT_EQ(m_buttons->IgnoreCount(), 0);

    // A double that succeeds leaves the count; a failed one calls the failure callback only.
    Tarnel::SetInt(VideoEarningsButtons::IGNORE_COUNT_KEY, 1, "offline");
    Configure();
    Wait(1.1f);
    m_buttons->OnDoublePressed();
    m_ads->FinishVideo(TNAds::IAdsManager::VideoResult::Skipped);
    EXPECT_EQ(m_failed, 1);
    // Taken after the skipped video, so the check for one more entry covers the second press
    // alone. That press also shows that a failed double can be tried again without a new
    // Configure.
    const std::size_t finals = m_final.size();
    m_buttons->OnDoublePressed();
    m_ads->FinishVideo(TNAds::IAdsManager::VideoResult::Finished);
    EXPECT_EQ(m_final.size(), finals + 1);
    EXPECT_EQ(m_final.back(), (std::pair<Type, std::int32_t>{Type::DOUBLE, 2}));
    EXPECT_EQ(m_buttons->IgnoreCount(), 1);
}

TEST_F(VideoEarningsButtonsTest, OfflineOrWithoutAVideoAPressTellsThePlayerAndCallsNothing) {
    Configure();
    Wait(1.1f);
    // Being offline is reported with the pop-up's default texts, while a missing video has a text
    // of its own, so the two cases can be told apart in the journal.
    m_platform.reachability->reachability = Platform::Reachability::NotReachable;
    m_buttons->OnDoublePressed();
    EXPECT_EQ(Count("CoreUI.ShowInfoPopUp()"), 1) << "the default texts";
    m_platform.reachability->reachability = Platform::Reachability::ViaLocalAreaNetwork;
    m_ads->canShow = false;
    // The handler is called directly, though the double is the one on offer; the check for a video
    // applies to both buttons.
    m_buttons->OnTriplePressed();
    EXPECT_EQ(Count("CoreUI.ShowInfoPopUp(No video)"), 1) << "the no-video text";
    EXPECT_TRUE(m_pressed.empty());
    EXPECT_TRUE(m_final.empty());
    EXPECT_EQ(Count("AdsManager.ShowUserRequestedAd(Double)"), 0);

    // A video becoming available shows the recorded offer again; a lost one changes nothing.
    m_buttons->m_doubleButton.SetActive(false);
    // The button was hidden by hand just before, so a change in its visibility can come from the
    // event alone.
    TNAds::Ads::AdEvents::SendRewardAdAvailabilityEvent(false);
    EXPECT_FALSE(Shown(m_buttons->m_doubleButton));
    TNAds::Ads::AdEvents::SendRewardAdAvailabilityEvent(true);
    EXPECT_TRUE(Shown(m_buttons->m_doubleButton));
}

TEST_F(VideoEarningsButtonsTest, AVideoThatEndsAfterTheButtonsAreGoneCallsNothing) {
    Configure();
    Wait(1.1f);
    m_buttons->OnDoublePressed();
    // The video has to be running when the buttons are destroyed, or the late result below would
    // test nothing.
    ASSERT_TRUE(m_ads->pendingResult);
    // Destroys the host at once, while the ads double still holds the callback of the video. When
    // the result arrives, that callback must notice that its component is gone.
    Engine::Object::DestroyImmediate(m_buttons->gameObject());
    m_ads->FinishVideo(TNAds::IAdsManager::VideoResult::Finished);
    // The press was reported before the video started, so it stays recorded; the final callback is
    // the one that must not come.
    EXPECT_EQ(m_pressed, std::vector<Type>{Type::DOUBLE});
    EXPECT_TRUE(m_final.empty());
}

TEST_F(UpgradeManagerTest, AtItsCapTheButtonShowsMaxAndBuysNoMore) {
    TestSupport::TextManagerDouble texts{nullptr};
    texts.texts = {{"UpgradeButtons.Max", "MAX"}};
    TNCore::Revovavo::Instance().InitialiseLocalisationRevovavo(&texts);
    UpgradeData data = Curve(false, false, 10, 5.f);
    data.m_levelCap = {true, false, 2};
    data.m_cost.attemptsWhilstAvailableBeforeUpgradeHint = -1;
    UpgradeManager::Instance()->Register("Cap", data, 0);
    SimpleBank::Instance()->AddMoney(1000);

    auto* host = Engine::GameObject::Create("Upgrade");
    // The host stays inactive while its fields are wired. Activating it later makes the button
    // refresh with its type, texts and arrow in place.
    host->SetActive(false);
    auto* button = host->AddComponent<UpgradeButton>();
    button->m_type = "Cap";
    button->m_button = host->AddComponent<Engine::Button>();
    auto text = [&](const char* name) {
        return Engine::GameObject::Create(name, host->transform())->AddComponent<Engine::Text>();
    };
    button->m_level = text("Level");
    button->m_cost = text("Cost");
    auto* arrow = Engine::GameObject::Create("Arrow", host->transform());
    button->m_FTUEUpgradeArrow = arrow;
    host->SetActive(true);
    EXPECT_EQ(button->m_cost->text(), "$10");
    EXPECT_TRUE(arrow->activeSelf()) << "affordable and never bought: the hint shows";
    EXPECT_EQ(Tarnel::GetInt("upgrade_afford_cost", 0, "Cap"), 1);

    button->OnPressed();
    // The button shows the level plus one: after one purchase the stored level is 1 and the text
    // says 2. The next cost is 10 + 5 × 1 = 15.
    EXPECT_EQ(button->m_level->text(), "Level 2");
    EXPECT_EQ(button->m_cost->text(), "$15");
    EXPECT_FALSE(arrow->activeSelf()) << "bought once: no more hint";
    // This purchase brings the stored level to 2, which is the cap, so level and cost both change
    // to the MAX text.
    button->OnPressed();
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel("Cap"), 2);
    EXPECT_EQ(button->m_level->text(), "MAX");
    EXPECT_EQ(button->m_cost->text(), "MAX");
    EXPECT_FALSE(button->m_button->interactable());
    // 1000 − 10 − 15 = 975: two purchases have been paid.
    EXPECT_EQ(SimpleBank::Instance()->Money(), 975);
    // Called directly, past the disabled button, so OnPressed itself has to refuse at the cap and
    // take no money.
    button->OnPressed();
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel("Cap"), 2) << "nothing beyond the cap";
    EXPECT_EQ(SimpleBank::Instance()->Money(), 975);
}

}  // namespace
