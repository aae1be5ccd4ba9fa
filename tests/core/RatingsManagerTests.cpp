// The rate-us prompt: when it may show (save state, settings, usage statistics, template), what
// its buttons do (events, links, saved state, closing) and the mail link's escaping.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Interface/CoreUIInterface.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/RatingAccess.h"
#include "core/Rating/RatePopUp.h"
#include "core/Rating/RatingInterface.h"
#include "core/Rating/RatingsManager.h"
#include "core/Revovavo.h"
#include "core/SaveData/BucketRating.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Stats/UseStatsManager.h"
#include "core/UI/CoreUI.h"
#include "core/UI/PopUpBase.h"
#include "core/UI/PopUpInfo.h"
#include "engine/io/Assets.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "monetisation/Analytics/AnalyticsManager.h"
#include "monetisation/Analytics/BaseSchema.h"
#include "platform/Services.h"
#include "settings/GameSettings.h"
#include "settings/Links.h"
#include "settings/RatingsSettings.h"
#include "support/ServiceDoubles.h"
#include "support/platform/FakeLinkOpener.h"
#include "support/platform/FakeReachability.h"

namespace CoreTest {
namespace {

using TNCore::SaveData::BucketRating;
using TNCore::SaveData::SaveDataManager;
using TNCore::Stats::UseStatsManager;
using TNCore::UI::PopUpBase;
using TNRating::Rating::RatingsManager;
using TNRating::UI::RatePopUp;

// Follows the rate-us prompt from the decision to show it to what its buttons open, report and
// save. The decision and the link escaping are tested as plain functions; the rest runs on a
// fixture with a real save store and real usage statistics over a temporary preferences file.
// Recorded plays feed the decision, a shown prompt becomes a child of the canvas where OpenPrompt
// finds it, and star and confirm presses end up in the analytics probe and the link opener. A high
// rating counts at once, a low one only after a wait, so tests of low ratings have to step through
// frames before they confirm.
constexpr const char* STORE_URL = "https://store.example/vantro";

// Each refusing row has exactly one fact that speaks against showing, so a check that went missing
// would turn its row to true. The play threshold is inclusive: 2 of 2 shows, 1 of 2 does not, and
// 0 of 0 shows. An update since the install refuses even with 50 plays.
TEST(RatingsShowDecision, EachCheckRefusesOnItsOwn) {
    struct Row {
        const char* what;
        RatingsManager::ShowFacts facts;
        bool shows;
    };
    // alreadyShown, enabled, updatedSinceInstall, totalPlays, showAfterXGames, hasTemplate
    const Row rows[] = {
        {"all allow", {false, true, false, 2, 2, true}, true},
        {"more plays than needed", {false, true, false, 9, 2, true}, true},
        {"no plays needed", {false, true, false, 0, 0, true}, true},
        {"one play short", {false, true, false, 1, 2, true}, false},
        {"already shown", {true, true, false, 5, 2, true}, false},
        {"switched off in settings", {false, false, false, 5, 2, true}, false},
        {"updated since install", {false, true, true, 50, 2, true}, false},
        {"no template", {false, true, false, 5, 2, false}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RatingsManager::MayShow(row.facts), row.shows) << row.what;
}

TEST(RatePopUpEscape, FormEscapingWithSpacesAsPercentTwenty) {
    // Form escaping would write the space as a plus, but a mail link takes a plus literally, so it
    // has to be %20.
    EXPECT_EQ(RatePopUp::EscapeURL("Vantro feedback"), "Vantro%20feedback");
    // A literal plus must survive as itself, not turn into a space.
    EXPECT_EQ(RatePopUp::EscapeURL("a+b&c=d"), "a%2bb%26c%3dd");
    // The accented letter is two bytes in UTF-8, c3 and a1, and each byte is escaped separately
    // with lower-case digits.
    EXPECT_EQ(RatePopUp::EscapeURL("olá"), "ol%c3%a1");
}

// Analytics handler that keeps each event with its one parameter's text value.
class EventProbe : public TestSupport::AnalyticsHandlerDouble {
public:
    EventProbe() : TestSupport::AnalyticsHandlerDouble(nullptr) {}
    // An event reads like "rate_us_pressed rating=4". A value that is not text is kept as "?", so
    // a rating sent as a number would fail the comparisons.
    void SendEvent(const std::string& name, const std::string& parameter,
                   const TNCore::Utils::JsonValue& value) override {
        const std::string* text = value.GetString();
        events.push_back(name + " " + parameter + "=" + (text ? *text : "?"));
    }
    std::vector<std::string> events;
};

// One install: a save store and usage statistics over a preferences file, a root canvas with the
// core UI (for the information pop-up), a settings document that allows the prompt after two
// plays, the link opener and reachability fakes, and a ratings manager given the packaged
// template through the scene's rating interface.
class RateUsTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("rateus_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run could hold a saved shown mark, which would keep the
        // prompt away.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // The store works on these preferences and the statistics on the store, so they are built
        // in this order and released in the reverse one.
        m_prefs = std::make_unique<Engine::Preferences>(m_dir / "prefs.sqlite");
        m_store = std::make_unique<SaveDataManager>("1.0", m_prefs.get());
        m_store->Initialise(nullptr);
        m_stats = std::make_unique<UseStatsManager>("1.0");
        m_stats->Initialise(m_store.get());

        Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
        m_canvas = canvasObject->AddComponent<Engine::Canvas>();
        auto* coreInterface = Engine::GameObject::Create("CoreUIInterface")
                                  ->AddComponent<TNCore::Interface::CoreUIInterface>();
        coreInterface->m_canvas = m_canvas;
        coreInterface->m_infoPopUp = Engine::Resources::LoadTemplate("Popups/PopUpInfo");
        m_coreUI.Initialise(coreInterface);

        auto& locator = TNCore::Revovavo::Instance();
        locator.InitialiseCoreRevovavo(m_store.get(), m_stats.get(), nullptr, nullptr, &m_coreUI,
                                       &m_gate);
        locator.InitialiseGameSettingsRevovavo(&m_settingsManager);
        m_records.Initialize(std::nullopt);
        m_records.RegisterProvider(m_recorded);
        locator.InitialiseAnalyticsRevovavo(&m_analytics, &m_records);
        // The {0} slots are filled when the mail link is built: with the game's name in recipient
        // and subject, and with the player id in the body.
        m_texts.texts = {{"Generic.GameName", "Vantro"},
                         {"Feedback.EmailRecipient", "help.{0}@studio.example"},
                         {"Feedback.EmailSubject", "{0} feedback"},
                         {"Feedback.EmailBody", "Player: {0}"}};
        locator.InitialiseLocalisationRevovavo(&m_texts);

        // The settings manager shares this object, so a test can still change a group or a link
        // after set-up and the prompt sees the change.
        m_settings = std::make_shared<TNGameSettings::GameSettings>();
        m_settings->ratingsSettings = std::make_shared<TNGameSettings::RatingsSettings>();
        m_settings->ratingsSettings->androidEnabled = true;
        m_settings->links = std::make_shared<TNGameSettings::Links>();
        // Both links carry the same address, so the tests do not depend on which of the two is
        // chosen.
        m_settings->links->appstoreIOSURL = STORE_URL;
        m_settings->links->appstoreAndroidURL = STORE_URL;
        m_settingsManager.settings = m_settings;

        // The fixture keeps its own shared pointers to the fakes, so tests can read the opened
        // links and switch the connection while the services are in use.
        Platform::Services::Install<Platform::ILinkOpener>(m_links);
        Platform::Services::Install<Platform::IReachability>(m_reachability);

        m_interface = Engine::GameObject::Create("RatingInterface")
                          ->AddComponent<TNRating::Interface::RatingInterface>();
        m_interface->m_templateRatingPopUp =
            Engine::Resources::LoadTemplate(RatePopUp::TEMPLATE_PATH);
        ASSERT_NE(m_interface->m_templateRatingPopUp.Get(), nullptr);
        m_manager.Initialise(m_interface);
    }
    void TearDown() override {
        // The base tear-down comes first, while the store and the statistics still exist for
        // anything that uses them. The folder is removed last, after the preferences have been
        // released.
        CoreFixture::TearDown();
        m_stats.reset();
        m_store.reset();
        m_prefs.reset();
        std::filesystem::remove_all(m_dir);
    }

    void Plays(int n) {
        for (int i = 0; i < n; ++i) m_stats->RecordANewPlay();
    }
    // A mark that was never written reads as false.
    bool RatingShown() const { return m_store->GetBool(BucketRating::RATING_SHOWN, "", false); }
    // Closing prompts are passed over, so null means either no prompt or one on its way out; tests
    // can therefore check a close without stepping through the outro. It reads the canvas and must
    // not be called once that has been destroyed.
    RatePopUp* OpenPrompt() const {
        RatePopUp* found = nullptr;
        Engine::GameObject* root = m_canvas->gameObject();
        for (int i = 0; i < root->ChildCount(); ++i) {
            auto* popup = root->ChildAt(i)->GetComponent<RatePopUp>();
            if (popup && !popup->IsClosing()) found = popup;
        }
        return found;
    }
    // Two plays just reach the threshold of this install, and one frame is run before the prompt
    // is looked up. The result is null if the prompt was refused.
    RatePopUp* ShowPrompt() {
        Plays(2);
        m_manager.TryShowRatingsPopUp();
        Step();
        return OpenPrompt();
    }
    static bool ConfirmVisible(RatePopUp* p) { return p->m_button->gameObject()->activeSelf(); }

    std::filesystem::path m_dir;
    std::unique_ptr<Engine::Preferences> m_prefs;
    std::unique_ptr<SaveDataManager> m_store;
    std::unique_ptr<UseStatsManager> m_stats;
    Engine::Canvas* m_canvas = nullptr;
    TNCore::UI::CoreUI m_coreUI;
    TestSupport::NetworkSettingsManagerDouble m_gate{nullptr};
    TestSupport::GameSettingsManagerDouble m_settingsManager{nullptr};
    EventProbe m_analytics;
    /// The typed records: the pop-up's "player_popup" record goes to m_recorded when it closes.
    struct RecordedSchemas : TNAnalytics::BaseProvider {
        void StartSession() override {}
        void FlushSession() override {}
        // Keeps the shared pointer, so a record can still be read after the pop-up that made it is
        // gone.
        void LogEventInternal(const std::shared_ptr<TNAnalytics::BaseSchema>& schema) override {
            schemas.push_back(schema);
        }
        std::vector<std::shared_ptr<TNAnalytics::BaseSchema>> schemas;
    };
    std::shared_ptr<RecordedSchemas> m_recorded = std::make_shared<RecordedSchemas>();
    TNAnalytics::AnalyticsManager m_records;
    TestSupport::TextManagerDouble m_texts{nullptr};
    std::shared_ptr<TNGameSettings::GameSettings> m_settings;
    std::shared_ptr<PlatformFakes::FakeLinkOpener> m_links =
        std::make_shared<PlatformFakes::FakeLinkOpener>();
    std::shared_ptr<PlatformFakes::FakeReachability> m_reachability =
        std::make_shared<PlatformFakes::FakeReachability>();
    TNRating::Interface::RatingInterface* m_interface = nullptr;
    RatingsManager m_manager;
};

TEST_F(RateUsTest, ShowsOnceAfterEnoughPlaysAndMarksItselfShown) {
    // One play is short of the two needed. The refusal must not set the mark, or the prompt could
    // never appear later.
    Plays(1);
    m_manager.TryShowRatingsPopUp();
    EXPECT_EQ(OpenPrompt(), nullptr);
    EXPECT_FALSE(RatingShown());

    Plays(1);
    m_manager.TryShowRatingsPopUp();
    RatePopUp* prompt = OpenPrompt();
    ASSERT_NE(prompt, nullptr);
    // The mark is set by showing the prompt, before the player has pressed anything.
    EXPECT_TRUE(RatingShown());
    Step();
    EXPECT_FALSE(ConfirmVisible(prompt));

    prompt->OnNotNowPressed();
    // One second, more than the outro needs, so that no remnant of the first prompt is left on the
    // canvas.
    Step(60);
    ASSERT_EQ(OpenPrompt(), nullptr);
    // Seven plays in all are far above the threshold, so the saved mark is what keeps the prompt
    // away.
    Plays(5);
    m_manager.TryShowRatingsPopUp();
    EXPECT_EQ(OpenPrompt(), nullptr);
}

TEST_F(RateUsTest, ThePromptsRecordNamesItAndHowItWasClosed) {
    RatePopUp* prompt = ShowPrompt();
    ASSERT_NE(prompt, nullptr);
    prompt->OnNotNowPressed();
    Step(60);
    // The size is asserted before the first entry is read; exactly one record is expected for one
    // close.
    ASSERT_EQ(m_recorded->schemas.size(), 1u);
    const auto& record = m_recorded->schemas[0]->GetDataDictionary();
    EXPECT_EQ(m_recorded->schemas[0]->EventName(), "player_popup");
    EXPECT_EQ(*record.Find("app_action_type")->GetString(), "RatePopUp");
    EXPECT_EQ(*record.Find("app_action_context")->GetString(), RatePopUp::CLOSE_NOT_NOW);
}

TEST_F(RateUsTest, AMissingOrSwitchedOffSettingsGroupKeepsThePromptAway) {
    // Five plays satisfy the threshold, which leaves the settings as the reason for the refusals
    // below.
    Plays(5);
    m_settings->ratingsSettings.reset();  // the group is absent: its defaults apply
    m_manager.TryShowRatingsPopUp();
    EXPECT_EQ(OpenPrompt(), nullptr);

    m_settingsManager.settings.reset();  // no settings document at all
    m_manager.TryShowRatingsPopUp();
    EXPECT_EQ(OpenPrompt(), nullptr);
    EXPECT_FALSE(RatingShown());
}

TEST_F(RateUsTest, APromptThatCouldNotBePlacedIsTriedAgainLater) {
    Plays(2);
    m_canvas->gameObject()->SetActive(false);
    // Everything speaks for showing except that there is no canvas to put the prompt on. The mark
    // has to stay unset, since a player who saw nothing has not used up the one showing.
    Engine::Object::DestroyImmediate(m_canvas->gameObject());
    m_manager.TryShowRatingsPopUp();
    EXPECT_FALSE(RatingShown());
}

TEST_F(RateUsTest, WithoutATemplateNothingShowsAndNothingIsMarked) {
    Plays(2);
    // The interface itself stays in place and only its template is taken away, after the manager
    // was initialised with it.
    m_interface->m_templateRatingPopUp = nullptr;
    m_manager.TryShowRatingsPopUp();
    EXPECT_EQ(OpenPrompt(), nullptr);
    EXPECT_FALSE(RatingShown());
}

TEST_F(RateUsTest, ARatingAtTheThresholdGoesToTheStoreAndClosesOnReturn) {
    RatePopUp* prompt = ShowPrompt();
    ASSERT_NE(prompt, nullptr);
    // Four stars settle the rating within the call: the event is sent and the confirm button shows
    // without a frame in between.
    prompt->OnStarPressed(4);
    EXPECT_EQ(m_analytics.events, std::vector<std::string>{"rate_us_pressed rating=4"});
    EXPECT_TRUE(ConfirmVisible(prompt));
    prompt->OnStarPressed(1);  // rated: ignored
    EXPECT_EQ(prompt->Rating(), 4);

    prompt->OnConfirmPressed();
    EXPECT_EQ(m_links->opened, std::vector<std::string>{STORE_URL});
    // After the link is opened the layer locks the input, but the prompt stays open until the
    // application is paused.
    EXPECT_TRUE(prompt->m_lockInputLayer->activeSelf());
    EXPECT_EQ(OpenPrompt(), prompt);

    // The pause that comes with leaving for the store lifts the lock and starts the close. The
    // prompt may still be playing its outro here; OpenPrompt leaves it out because it is closing.
    prompt->OnApplicationPause(true);
    EXPECT_FALSE(prompt->m_lockInputLayer->activeSelf());
    EXPECT_EQ(OpenPrompt(), nullptr);
}

TEST_F(RateUsTest, WithoutAStoreLinkConfirmLeavesThePromptUsable) {
    m_settings->links->appstoreIOSURL.reset();
    m_settings->links->appstoreAndroidURL.reset();
    RatePopUp* prompt = ShowPrompt();
    ASSERT_NE(prompt, nullptr);
    prompt->OnStarPressed(5);
    prompt->OnConfirmPressed();
    // The same pause that closes the prompt after a visit to the store must do nothing here,
    // because no link was opened. A lock left on would make the prompt unusable.
    prompt->OnApplicationPause(true);
    EXPECT_TRUE(m_links->opened.empty());
    EXPECT_FALSE(prompt->m_lockInputLayer->activeSelf());
    EXPECT_EQ(OpenPrompt(), prompt);
}

TEST_F(RateUsTest, ALowRatingWaitsAndTheLastOfQuickPressesCounts) {
    RatePopUp* prompt = ShowPrompt();
    ASSERT_NE(prompt, nullptr);
    prompt->OnStarPressed(3);
    // A low rating can still be changed during its wait, and each press starts the wait anew.
    Step(30);  // half a second
    prompt->OnStarPressed(2);
    // By now the first press is 110 frames old, or 1.83 s, and still nothing was sent. The 15
    // frames that follow bring the second press to 1.58 s, by which time it has been sent; so the
    // wait is counted from the last press.
    Step(80);  // 1.33 s after the second press: still waiting
    EXPECT_TRUE(m_analytics.events.empty());
    EXPECT_FALSE(ConfirmVisible(prompt));
    Step(15);
    EXPECT_EQ(m_analytics.events, std::vector<std::string>{"rate_us_pressed rating=2"});
    EXPECT_TRUE(ConfirmVisible(prompt));
    EXPECT_TRUE(prompt->Rated());
}

TEST_F(RateUsTest, StarsFillOneAfterAnotherATenthOfASecondApart) {
    RatePopUp* prompt = ShowPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(prompt->m_stars.size(), 5u);
    // Asks the star's animator for its present state, so a star counts as filled as soon as it
    // enters that animation. The index starts at 0.
    auto filled = [&](int i) {
        return prompt->m_stars[i]->GetCurrentAnimatorStateInfo().IsName(RatePopUp::ANIM_FILLEDIN);
    };
    prompt->OnStarPressed(2);  // low: still open to a change
    Step(20);
    EXPECT_TRUE(filled(1));
    // A higher rating replaces the open low one. Star 1 must be empty again within the call, or
    // the new row would seem to start half full.
    prompt->OnStarPressed(5);  // every star restarts from empty
    EXPECT_FALSE(filled(1));
    // After one frame only star 0 has started, as star 1 is due at 0.1 s.
    Step();
    EXPECT_TRUE(filled(0));
    EXPECT_FALSE(filled(1));
    // 21 frames since the press are 0.35 s: star 3, due at 0.3 s, is filled and star 4, due at 0.4
    // s, is not. The 6 frames after that make it 0.45 s.
    Step(20);  // 0.35 s after the press
    EXPECT_TRUE(filled(3));
    EXPECT_FALSE(filled(4));
    Step(6);
    EXPECT_TRUE(filled(4));
}

TEST_F(RateUsTest, LowRatingConfirmNeedsAConnectionThenMailsAndCloses) {
    RatePopUp* prompt = ShowPrompt();
    ASSERT_NE(prompt, nullptr);
    prompt->OnStarPressed(2);
    // 1.67 s, long enough for the low rating to settle, so that confirming leads to the mail link.
    Step(100);
    m_reachability->reachability = Platform::Reachability::NotReachable;
    // Offline, confirming opens the information pop-up in place of the link and leaves the prompt
    // open, so the player can try again.
    prompt->OnConfirmPressed();
    EXPECT_TRUE(m_links->opened.empty());
    EXPECT_EQ(OpenPrompt(), prompt);
    bool infoShown = false;
    // The prompt and the information pop-up share the canvas, so all children are searched without
    // relying on their order.
    for (int i = 0; i < m_canvas->gameObject()->ChildCount(); ++i)
        infoShown |=
            m_canvas->gameObject()->ChildAt(i)->GetComponent<TNCore::UI::PopUpInfo>() != nullptr;
    EXPECT_TRUE(infoShown);

    m_reachability->reachability = Platform::Reachability::ViaCarrierDataNetwork;
    // The same prompt takes the second confirm: the refused one used up neither the rating nor the
    // button.
    prompt->OnConfirmPressed();
    // Subject and body are escaped separately: the colon becomes %3a and the space %20. With an
    // empty player id the body ends in that escaped space.
    ASSERT_EQ(m_links->opened.size(), 1u);
    // No server in this install: the player id is empty.
    EXPECT_EQ(m_links->opened[0],
              "mailto:help.Vantro@studio.example?subject=Vantro%20feedback&body=Player%3a%20");
    // The mail path closes the prompt within the call, whereas the store path waits for the pause.
    EXPECT_EQ(OpenPrompt(), nullptr);
}

}  // namespace
}  // namespace CoreTest
