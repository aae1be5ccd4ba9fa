// The meta-game page of the UI demo scene, pressed through the real screen (720x1280): the
// experience bar, the live ranking, the resource counter, the score and game-over widgets, the
// sound toggle, the localised label and the reward-offer counter; and the debug menu, which the
// scene holds and which removes itself as this build ships.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Bootstrap.h"
#include "core/Locator/AdsAccess.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "core/Utils/TimeUtils.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "monetisation/Analytics/Schemas.h"
#include "screens/Bank/SimpleBank.h"
#include "screens/Debug/TarnelDebugMenu.h"
#include "screens/Upgrades/OfflineEarningsPopUp.h"
#include "screens/Upgrades/UpgradeButton.h"
#include "screens/Upgrades/UpgradeManager.h"
#include "screens/Widgets/TemplateSlot.h"
#include "support/FakeClock.h"
#include "support/ServiceDoubles.h"
#include "support/TestContext.h"

namespace {

// Loads the UIDemo scene into a world of its own, presses its widgets by their path under the
// canvas and compares texts, visibility and saved values. Taps go in as pointer events at the
// middle of a widget's rectangle, and time passes only through stepped frames or the fake clock.
// Errors logged meanwhile gather in one list that several tests expect to be empty. The second
// fixture adds a scripted ads service, so that upgrades and offline earnings can be followed from
// the button press, through the video's result, to the coins paid.
class UiDemoMetaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the scene loads, so that errors from loading count too. The sink
        // captures this fixture, so TearDown must put the previous one back before the fixture is
        // destroyed.
        m_previousSink =
            Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& line) {
                if (level == Engine::LogLevel::Error) m_problems.push_back(line);
            });
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0, 0, 720, 1280});
        Engine::Assets::SetRoot(Engine::Assets::DefaultRoot());
        m_world = std::make_unique<Engine::World>();
        ASSERT_NE(Engine::SceneManager::LoadSceneNow("UIDemo"), nullptr);
        // Takes the canvas without a parent; one of the same name nested deeper would make every
        // path below miss.
        for (Engine::GameObject* go : m_world->AllObjects())
            if (go->name() == "Canvas" && !go->ParentObject()) m_canvas = go->transform();
        ASSERT_NE(m_canvas, nullptr);
        Step(60);
    }
    void TearDown() override {
        // The world shuts down while the sink is still in place, so errors logged on the way out
        // also land in m_problems.
        TestSupport::ShutDown(m_world);
        Engine::Log::SetSink(m_previousSink);
    }
    // One frame is 1/60 s, so Step(60) is one second of animation.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_world->Tick(1.f / 60.f);
    }
    Engine::Transform* At(const std::string& path) const { return m_canvas->Find(path); }
    // Press and release each get a frame of their own, so the widget sees them one after the
    // other. A failed ASSERT leaves only this helper: the failure is recorded, but the calling
    // test runs on.
    void Tap(const std::string& path) {
        Engine::Transform* t = At(path);
        ASSERT_NE(t, nullptr) << path;
        ASSERT_TRUE(t->gameObject()->activeInHierarchy()) << path;
        const glm::vec2 at = t->GetComponent<Engine::RectTransform>()->ScreenRect().center();
        Engine::Input::FeedPointerDown(at);
        Step();
        Engine::Input::FeedPointerUp(at);
        Step();
    }
    // Returns a marker with the path when the object or its text is missing, so a comparison fails
    // with a readable message and no null is followed.
    std::string TextAt(const std::string& path) const {
        Engine::Transform* t = At(path);
        Engine::Text* text = t ? t->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text() : "<no text at " + path + ">";
    }
    // Also false for a path that does not exist, so a negative check says nothing about whether
    // the widget is there.
    bool Active(const std::string& path) const {
        Engine::Transform* t = At(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    std::string Problems() const {
        std::string all;
        for (const auto& p : m_problems) all += p + "\n";
        return all;
    }

    // The data folder and the clock are declared before the world: they exist before SetUp loads
    // the scene and, as members are destroyed in reverse order, they outlast it.
    TestSupport::DataFolder m_data;
    TestSupport::FakeClock m_clock;
    Engine::Log::Sink m_previousSink;
    std::vector<std::string> m_problems;
    std::unique_ptr<Engine::World> m_world;
    Engine::Transform* m_canvas = nullptr;
};

// SetUp has already run sixty frames, so by now the menu has had its chance to remove itself: the
// slot must still hold the template, while no menu or page is found in the world.
TEST_F(UiDemoMetaTest, TheDebugMenuIsInTheSceneAndGoneOnceItWasFirstEnabled) {
    bool slotFound = false;
    for (Engine::GameObject* go : m_world->AllObjects())
        if (auto* slot = go->GetComponent<TNGameplay::TemplateSlot>();
            slot && go->name() == "DebugMenuSlot")
            slotFound = slot->m_template.Get() != nullptr;
    EXPECT_TRUE(slotFound) << "the scene holds the menu's template";
    EXPECT_EQ(m_world->FindObjectOfType<TNDebug::DebugMenu::TarnelDebugMenu>(true), nullptr);
    EXPECT_EQ(m_world->FindObjectOfType<TNDebug::DebugMenu::TarnelDebugPage>(true), nullptr);
    EXPECT_TRUE(m_problems.empty()) << Problems();
}

// One long run over a single page: each block starts from what the earlier ones left, so the order
// of the presses matters.
TEST_F(UiDemoMetaTest, EachMetaGameWidgetAnswersItsButtons) {
    EXPECT_FALSE(Active("MetaPage"));
    Tap("MetaOpen");
    ASSERT_TRUE(Active("MetaPage"));
    auto* analytics = TNCore::Revovavo::Instance().Analytics();
    ASSERT_NE(analytics, nullptr);
    auto offers = analytics->GetOpenEvent<TNAnalytics::RewardAdOfferedSchema>();
    ASSERT_NE(offers, nullptr) << "the page counts the reward offer it shows";
    EXPECT_EQ(offers->OfferedCount(), 1);

    // Experience: 100, 250, 500 XP; two gifts of 60 reach level 2 at (120 - 100) / 150.
    const std::string bar = "MetaPage/Experience/ExperienceBar/";
    EXPECT_EQ(TextAt(bar + "Level"), "Lv 1 ");
    Tap("MetaPage/GiveXP");
    Tap("MetaPage/GiveXP");
    EXPECT_EQ(TextAt(bar + "Level"), "Lv 2 ");
    EXPECT_EQ(TextAt(bar + "NextLevel"), "Lv 3 ");
    // The bar fills over time; a second lets it settle before the fill is read.
    Step(60);
    EXPECT_NEAR(At(bar + "Fill")->GetComponent<Engine::Image>()->fillAmount(), 20.f / 150.f, 1e-4f);
    // The saved level counts from zero: "Lv 2" on screen is stored as 1.
    EXPECT_EQ(Engine::Preferences::Default().GetInt("current_level", -1), 1);

    // Ranking: the local player is fifth, in the extra row, until two presses lift it to second.
    const std::string table = "MetaPage/Ranking/RankingTable/";
    EXPECT_EQ(TextAt(table + "Row0/Name"), "Ada");
    EXPECT_EQ(TextAt(table + "Row0/Points"), "40 pts");
    EXPECT_EQ(TextAt(table + "Row2/Name"), "Cy");
    EXPECT_TRUE(Active(table + "Extra"));
    EXPECT_EQ(TextAt(table + "Extra/Name"), "You");
    EXPECT_EQ(TextAt(table + "Extra/Position"), "5");
    Tap("MetaPage/AddPoints");
    Tap("MetaPage/AddPoints");
    EXPECT_EQ(TextAt(table + "Row1/Name"), "You");
    EXPECT_EQ(TextAt(table + "Row1/Points"), "35 pts");
    // Once the player has a place among the regular rows, the extra row is hidden, so the name
    // does not appear twice.
    EXPECT_FALSE(Active(table + "Extra"));

    // Resources: counts up to 100, a purchase too dear changes nothing, one of 60 counts down.
    const std::string gems = "MetaPage/Resources/ResourceCounter/Value";
    EXPECT_EQ(TextAt(gems), "Gems: 0");
    Tap("MetaPage/AddGems");
    Step(60);
    EXPECT_EQ(TextAt(gems), "Gems: 100");
    // The first press takes 60 of the 100; the second finds 40, less than the price, and leaves
    // them alone.
    Tap("MetaPage/BuyGems");
    Tap("MetaPage/BuyGems");  // 40 left: refused
    Step(60);
    EXPECT_EQ(TextAt(gems), "Gems: 40");
    EXPECT_EQ(Engine::Preferences::Default().GetString("Resource_gems"), "40");

    // Score: three tens, then the end of the game: a new best, saved.
    Tap("MetaPage/AddScore");
    Tap("MetaPage/AddScore");
    Tap("MetaPage/AddScore");
    EXPECT_EQ(TextAt("MetaPage/Score/ScoreGame/Score"), "30");
    EXPECT_FALSE(Active("MetaPage/GameOver"));
    Tap("MetaPage/EndGame");
    const std::string over = "MetaPage/GameOver/ScoreGameOver/";
    EXPECT_EQ(TextAt(over + "Score"), "30 pts");
    // Best shows the record as it stood before this game, so it reads 0 although 30 is already
    // saved; the second game below then shows 30.
    EXPECT_EQ(TextAt(over + "Best"), "0 pts");
    EXPECT_TRUE(Active(over + "BestTag"));
    EXPECT_FALSE(Active(over + "DailyBestTag"));
    EXPECT_EQ(Engine::Preferences::Default().GetInt("bestScoreDetaulf", -1), 30);
    // A second game of 10 beats neither best.
    Tap("MetaPage/AddScore");
    Tap("MetaPage/EndGame");
    EXPECT_EQ(TextAt(over + "Score"), "10 pts");
    EXPECT_EQ(TextAt(over + "Best"), "30 pts");
    EXPECT_FALSE(Active(over + "BestTag"));

    // The sound toggle follows music and switches sound effects with it.
    auto* audio = TNCore::Revovavo::Instance().Audio();
    ASSERT_NE(audio, nullptr);
    // Read first, so the checks hold whichever way music starts. If it was on, both music and
    // effects must now be off, with Off shown and On hidden.
    const bool musicBefore = audio->GetMusicEnabled();
    Tap("MetaPage/SoundToggle/SoundToggle");
    EXPECT_EQ(audio->GetMusicEnabled(), !musicBefore);
    EXPECT_EQ(audio->GetSFXEnabled(), !musicBefore);
    EXPECT_EQ(Active("MetaPage/SoundToggle/SoundToggle/On"), !musicBefore);
    EXPECT_EQ(Active("MetaPage/SoundToggle/SoundToggle/Off"), musicBefore);

    // The localised label.
    EXPECT_EQ(TextAt("MetaPage/TextLookup"), "Vantro 3D");
    Tap("MetaPage/NextText");
    EXPECT_EQ(TextAt("MetaPage/TextLookup"), "Looked up in the text table");

    Tap("MetaPage/Close");
    EXPECT_FALSE(Active("MetaPage"));
    EXPECT_TRUE(m_problems.empty()) << Problems();
}

}  // namespace

namespace {

using TNGameplay::OfflineEarningsPopUp;
using Result = TNAds::IAdsManager::VideoResult;

/// The same page with a rewarded-video service whose answers the test gives.
class UiDemoEarningsTest : public UiDemoMetaTest {
protected:
    void SetUp() override {
        // The scene's start-up builds no ads manager: the double below is the ads service.
        TNCore::Bootstrap::Factories().adsManager = nullptr;
        UiDemoMetaTest::SetUp();
        // The double is a component, so it needs the world that the base SetUp makes. It is
        // registered before the page opens, so the page's widgets find an ads service.
        m_ads = Engine::GameObject::Create("Ads")->AddComponent<TestSupport::AdsManagerDouble>();
        TNCore::Revovavo::Instance().InitialiseAdsRevovavo(m_ads);
        Tap("MetaOpen");
    }
    std::int64_t Coins() const { return TNGameplay::SimpleBank::Instance()->Money(); }
    // Null when no pop-up exists. One that is closing may still be found for some frames, which is
    // why the tests step before they expect null.
    OfflineEarningsPopUp* PopUp() const {
        return m_world->FindObjectOfType<OfflineEarningsPopUp>();
    }
    int PopUps() const {
        return static_cast<int>(Engine::FindObjectsOfType<OfflineEarningsPopUp>().size());
    }
    /// Taps a button of the open pop-up by its name under the panel.
    void TapPopUp(const std::string& button) {
        OfflineEarningsPopUp* popup = PopUp();
        ASSERT_NE(popup, nullptr);
        Engine::Transform* t = popup->gameObject()->transform()->Find("Panel/" + button);
        ASSERT_NE(t, nullptr) << button;
        ASSERT_TRUE(t->gameObject()->activeInHierarchy()) << button;
        const glm::vec2 at = t->GetComponent<Engine::RectTransform>()->ScreenRect().center();
        Engine::Input::FeedPointerDown(at);
        Step();
        Engine::Input::FeedPointerUp(at);
        Step();
    }
    bool PopUpButtonShown(const std::string& button) const {
        OfflineEarningsPopUp* popup = PopUp();
        Engine::Transform* t =
            popup ? popup->gameObject()->transform()->Find("Panel/" + button) : nullptr;
        return t && t->gameObject()->activeInHierarchy();
    }
    /// Away ten minutes: the pop-up opens and, a second later, shows its buttons.
    void AwayTenMinutes() {
        Tap("MetaPage/Away10min");
        ASSERT_NE(PopUp(), nullptr);
        // Seventy frames are about 1.17 seconds, just past the delay before the buttons show.
        Step(70);
    }
    std::int32_t IgnoreCount() const {
        return Tarnel::GetInt("double_button_ignore_count", 0, "offline");
    }

    TestSupport::AdsManagerDouble* m_ads = nullptr;
};

TEST_F(UiDemoEarningsTest, TheUpgradeButtonBuysWithCoinsThenOffersAVideoWhenTheNextLevelIsTooDear) {
    const std::string button = "MetaPage/Upgrade/UpgradeButton/";
    EXPECT_EQ(TextAt(button + "Cost"), "$50");
    EXPECT_EQ(TextAt(button + "Level"), "Level 1");
    EXPECT_EQ(TextAt(button + "Value"), "2.5/min");
    auto* ui = At("MetaPage/Upgrade/UpgradeButton")->GetComponent<TNGameplay::UpgradeButton>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(Tarnel::GetInt("upgrade_afford_cost", 0, "Coins.PerMinute"), 0)
        << "shown while unaffordable: the afford counter stays";
    Tap("MetaPage/Upgrade/UpgradeButton");  // $0: not pressable
    EXPECT_EQ(TextAt(button + "Level"), "Level 1");

    Tap("MetaPage/AddCoins");
    EXPECT_EQ(TextAt("MetaPage/Coins").substr(0, 1), "$");
    Tap("MetaPage/Upgrade/UpgradeButton");
    EXPECT_EQ(TextAt(button + "Level"), "Level 2");
    EXPECT_EQ(TextAt(button + "Cost"), "$75");
    // The added 100 less the first level's cost of 50.
    EXPECT_EQ(Coins(), 50);
    // Stored from zero, like the experience level: 1 here is "Level 2" on the button.
    EXPECT_EQ(Tarnel::GetInt("upgrade_manager_upgrade", -1, "Coins.PerMinute"), 1);
    // $50 left, $75 asked: a free level for a video instead.
    EXPECT_EQ(ui->Mode(), TNGameplay::UpgradeButton::CostType::VIDEO);
    Tap("MetaPage/Upgrade/UpgradeButton");
    ASSERT_TRUE(m_ads->pendingResult) << "the press asks for a video";
    m_ads->FinishVideo(Result::Finished);
    EXPECT_EQ(TextAt(button + "Level"), "Level 3");
    EXPECT_EQ(Coins(), 50) << "the video paid for it";
    // Coins have not changed, yet the button asks for money again: one finished video gives one
    // level and no second offer straight after it.
    EXPECT_EQ(ui->Mode(), TNGameplay::UpgradeButton::CostType::MONEY);
    EXPECT_TRUE(m_problems.empty()) << Problems();
}

TEST_F(UiDemoEarningsTest, OfflineEarningsNeedMoreThanAMinuteAndCollectPaysWholeMinutesOnce) {
    Tap("MetaPage/Away59s");
    EXPECT_EQ(PopUp(), nullptr) << "59 s is not more than the minimum";
    AwayTenMinutes();
    OfflineEarningsPopUp* popup = PopUp();
    // 2.5 a minute rounds to 2, times 10 whole minutes.
    EXPECT_EQ(popup->Amount(), 20);
    EXPECT_EQ(popup->m_amountUI->text(), "$20");
    EXPECT_TRUE(OfflineEarningsPopUp::IsShowing());
    EXPECT_TRUE(PopUpButtonShown("Double"));
    EXPECT_FALSE(PopUpButtonShown("Triple"));
    EXPECT_TRUE(PopUpButtonShown("Collect"));
    EXPECT_FALSE(PopUpButtonShown("Continue"));
    // The first pop-up is still open, so this resume must not stack another on it; otherwise the
    // same time away could be collected twice.
    Tap("MetaPage/Away10min");
    EXPECT_EQ(PopUps(), 1) << "a second resume while it shows opens no second pop-up";

    TapPopUp("Collect");
    EXPECT_EQ(Coins(), 20);
    EXPECT_EQ(IgnoreCount(), 1) << "the double offer was ignored once";
    // Lets the closing animation end, after which the object is gone and IsShowing is false.
    Step(60);
    EXPECT_EQ(PopUp(), nullptr);
    EXPECT_FALSE(OfflineEarningsPopUp::IsShowing());
    // The time away restarted at the collect: at once again is no time away.
    TNGameplay::UpgradeManager::Instance()->CheckOfflineEarnings();
    EXPECT_EQ(PopUp(), nullptr);
    EXPECT_TRUE(m_problems.empty()) << Problems();
}

TEST_F(UiDemoEarningsTest, ADoubleVideoPaysTwiceTheAmountAndASkippedOneLeavesTheButtons) {
    AwayTenMinutes();
    TapPopUp("Double");
    ASSERT_TRUE(m_ads->pendingResult);
    EXPECT_NE(PopUp(), nullptr) << "open while the video plays";
    // A skipped video pays nothing and does not begin to close the pop-up, so the same button can
    // be pressed again.
    m_ads->FinishVideo(Result::Skipped);
    EXPECT_EQ(Coins(), 0);
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_FALSE(PopUp()->IsClosing());
    TapPopUp("Double");
    m_ads->FinishVideo(Result::Finished);
    // Only the finished video pays: twice the 20 on offer.
    EXPECT_EQ(Coins(), 40);
    EXPECT_EQ(IgnoreCount(), 0) << "a double that succeeds leaves the count";
    Step(60);
    EXPECT_EQ(PopUp(), nullptr);
}

TEST_F(UiDemoEarningsTest, AfterThreeIgnoredDoublesTheTripleShowsAndPaysThreeTimes) {
    // Each round pays 20 and adds one to the ignore count, giving 60 coins and a count of 3. The
    // closing frames matter, as a resume while a pop-up shows opens no new one.
    for (int i = 0; i < 3; ++i) {
        AwayTenMinutes();
        EXPECT_TRUE(PopUpButtonShown("Double")) << i;
        TapPopUp("Collect");
        Step(60);
    }
    EXPECT_EQ(IgnoreCount(), 3);
    EXPECT_EQ(Coins(), 60);
    AwayTenMinutes();
    EXPECT_TRUE(PopUpButtonShown("Triple"));
    EXPECT_FALSE(PopUpButtonShown("Double"));
    TapPopUp("Triple");
    EXPECT_EQ(IgnoreCount(), 0) << "set to 0 at the triple press";
    m_ads->FinishVideo(Result::Finished);
    // The 60 already collected plus three times 20.
    EXPECT_EQ(Coins(), 120);
    EXPECT_EQ(IgnoreCount(), 0) << "1 after the triple, then reset by the settings";
}

TEST_F(UiDemoEarningsTest, AVideoThatEndsAfterThePopUpClosedPaysNothing) {
    AwayTenMinutes();
    TapPopUp("Double");
    ASSERT_TRUE(m_ads->pendingResult);
    Engine::Input::FeedKey(Engine::KeyCode::Escape);  // the back key closes the pop-up
    Step(60);
    EXPECT_EQ(PopUp(), nullptr);
    EXPECT_FALSE(OfflineEarningsPopUp::IsShowing()) << "cleared on the back-key path too";
    // The result arrives with no pop-up left to take it, so the bank stays at 0.
    m_ads->FinishVideo(Result::Finished);
    EXPECT_EQ(Coins(), 0);
    // Not taken: the next resume offers it again, counted from the same stamp.
    TNGameplay::UpgradeManager::Instance()->CheckOfflineEarnings();
    ASSERT_NE(PopUp(), nullptr);
    // Closing with the back key left the stamp alone, so the same ten whole minutes are still
    // owed.
    EXPECT_EQ(PopUp()->Amount(), 20);
}

TEST_F(UiDemoEarningsTest, AClockThatWentBackWhileAwayEarnsNothingAndCountsFromNow) {
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeSeconds();
    // Puts the stamp an hour ahead, which is what a clock set back during the absence looks like.
    // The resume must open nothing and move the stamp to the present.
    Tarnel::SetInt("while_away_time_stamp", static_cast<std::int32_t>(now + 3600));
    TNGameplay::UpgradeManager::Instance()->OnApplicationPause(false);
    Step();
    EXPECT_EQ(PopUp(), nullptr);
    EXPECT_EQ(Tarnel::GetInt("while_away_time_stamp", 0), static_cast<std::int32_t>(now));
    // Ten hours later the time is capped at two hours: 120 minutes at 2.
    m_clock.Advance(10LL * 3600 * 1000);
    TNGameplay::UpgradeManager::Instance()->OnApplicationPause(false);
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_EQ(PopUp()->Amount(), 240);
    // A pause restarts the time away from that moment.
    m_clock.Advance(5000);
    TNGameplay::UpgradeManager::Instance()->OnApplicationPause(true);
    EXPECT_EQ(Tarnel::GetInt("while_away_time_stamp", 0),
              static_cast<std::int32_t>(TNCore::Utils::TimeUtils::GetEpochTimeSeconds()));
}

TEST_F(UiDemoEarningsTest, PastTheStampsThirtyTwoBitSecondsOnlyTheTimeReallyAwayEarns) {
    // 2^31 seconds after the epoch (January 2038) the saved stamp no longer holds the time as
    // it is: a first run, a short pause and a clock set back must still earn nothing.
    constexpr std::int64_t kPastStampRange = (std::int64_t{1} << 31) + 1000;
    constexpr std::int64_t kMinute = 60 * 1000;
    auto* manager = TNGameplay::UpgradeManager::Instance();
    // The unusual default shows that the key is absent: a stored value, even 0, would come back as
    // something else.
    ASSERT_EQ(Tarnel::GetInt("while_away_time_stamp", -7), -7) << "no stamp saved yet";
    // The clock takes milliseconds, the range constant is in seconds.
    m_clock.Set(kPastStampRange * 1000);
    manager->OnApplicationPause(false);
    EXPECT_EQ(PopUp(), nullptr) << "a first run has been away for no time";

    manager->OnApplicationPause(true);
    m_clock.Advance(5000);
    manager->OnApplicationPause(false);
    EXPECT_EQ(PopUp(), nullptr) << "five seconds away";

    manager->OnApplicationPause(true);
    m_clock.Set(1577836800000);  // back to 2020
    manager->OnApplicationPause(false);
    EXPECT_EQ(PopUp(), nullptr) << "the clock went back";

    // The clock returns to the late date and a new pause writes a fresh stamp there, so the ten
    // minutes are measured from this pause and not from the earlier ones.
    m_clock.Set(kPastStampRange * 1000);
    manager->OnApplicationPause(true);
    m_clock.Advance(10 * kMinute);
    manager->OnApplicationPause(false);
    ASSERT_NE(PopUp(), nullptr) << "ten minutes away";
    // A wrapped stamp read as it stands would look like a huge absence, be cut to two hours and
    // pay 240.
    EXPECT_EQ(PopUp()->Amount(), 20) << "10 whole minutes at 2, not the two-hour cap";
}

TEST_F(UiDemoEarningsTest, AnUpgradeRegisteredWithoutButtonSettingsOffersOnlyContinue) {
    TNGameplay::UpgradeData data;
    data.m_value.initialValue = 7.f;
    // Registering replaces the scene's own earnings instead of adding to them: ten minutes at 7
    // give 70, with nothing from the rate of 2.
    TNGameplay::UpgradeManager::Instance()->RegisterOfflineEarnings("Plain", data, 0);
    AwayTenMinutes();
    EXPECT_EQ(PopUp()->Amount(), 70);
    EXPECT_TRUE(PopUpButtonShown("Continue"));
    EXPECT_FALSE(PopUpButtonShown("Collect"));
    EXPECT_FALSE(PopUpButtonShown("Double"));
    TapPopUp("Continue");
    // Continue pays the plain amount, just as Collect does, and closes the pop-up the same way.
    EXPECT_EQ(Coins(), 70);
    Step(60);
    EXPECT_EQ(PopUp(), nullptr);
    EXPECT_FALSE(OfflineEarningsPopUp::IsShowing());
}

}  // namespace
