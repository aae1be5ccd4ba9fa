// The game's glue components over the real audio manager, save store and bank: the money
// format, the sound-list choice, the automatic click sound, the coin balance text and the
// publishing link button.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Audio/AudioManager.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Tarnel.h"
#include "core/UI/UIAnimator.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/Bank/CoinWidget.h"
#include "screens/Bank/SimpleBank.h"
#include "screens/Glue/AudioAutoButton.h"
#include "screens/Glue/AudioEnabledChecker.h"
#include "screens/Glue/BankDisplay.h"
#include "screens/Glue/MoneyHelper.h"
#include "screens/Glue/ProjectAudioInterface.h"
#include "screens/Glue/PublishButton.h"
#include "screens/ProjectSaveDataInterface.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"
#include "settings/Links.h"
#include "support/LogCapture.h"
#include "support/ServiceDoubles.h"
#include "support/TempFolder.h"
#include "support/TestContext.h"
#include "support/UiButtons.h"
#include "support/platform/FakePlatform.h"

namespace {

using TNCore::Revovavo;
using TNGameplay::SimpleBank;

// The minus sign stands after the dollar sign, and groups are counted from the right, so 100000
// becomes $100,000 with no leading comma. The smallest 64-bit value is the hard case: its
// magnitude, 9,223,372,036,854,775,808, is one more than the type can hold, so it cannot simply be
// negated before grouping.
TEST(MoneyHelperTest, FormatsDollarsWithGroupedWholeAmounts) {
    struct Row {
        std::string got, want;
    };
    // Halves are rounded away from zero: 2.5 gives 3, where rounding to even would give 2, and
    // -1999.5 gives -2,000. A negative amount that rounds to nothing, such as -0.4, loses its
    // sign. 1e20 does not fit a 64-bit integer, so fractional amounts cannot be formatted by
    // casting them to one, and the non-finite values have fixed texts of their own.
    const std::vector<Row> rows = {
        {MoneyHelper::Format(std::int64_t{1234567}), "$1,234,567"},
        {MoneyHelper::Format(std::int64_t{0}), "$0"},
        {MoneyHelper::Format(std::int64_t{999}), "$999"},
        {MoneyHelper::Format(std::int64_t{1000}), "$1,000"},
        {MoneyHelper::Format(std::int64_t{100000}), "$100,000"},
        {MoneyHelper::Format(std::int64_t{-1234}), "$-1,234"},
        {MoneyHelper::Format(std::numeric_limits<std::int64_t>::min()),
         "$-9,223,372,036,854,775,808"},
        {MoneyHelper::Format(std::numeric_limits<std::int64_t>::max()),
         "$9,223,372,036,854,775,807"},
        {MoneyHelper::Format(std::int32_t{2147483647}), "$2,147,483,647"},
        {MoneyHelper::Format(1234.5f), "$1,235"},
        {MoneyHelper::Format(2.5), "$3"},
        {MoneyHelper::Format(0.49), "$0"},
        {MoneyHelper::Format(-0.4), "$0"},
        {MoneyHelper::Format(-1999.5), "$-2,000"},
        {MoneyHelper::Format(1e20), "$100,000,000,000,000,000,000"},
        {MoneyHelper::Format(std::nan("")), "$NaN"},
        {MoneyHelper::Format(-std::numeric_limits<double>::infinity()), "$-Infinity"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.got, row.want);
}

// Puts a real save store, a settings double and an analytics double into the locator. Audio is
// left out until a test calls StartAudio, so a test can also run without that service. The bank
// has no member here; tests reach it through SimpleBank::Instance() and it saves through the
// store.
class GlueTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<Engine::World>();
        OpenStore();
        // The double hands out this shared settings object, so a test can change a field at any
        // moment and see whether the component under test reads it afresh or kept an earlier
        // value.
        m_settings.settings = std::make_shared<TNGameSettings::GameSettings>();
        m_settings.settings->gameplaySettings =
            std::make_shared<TNGameSettings::GameSettings::GameplaySettings>();
        m_settings.settings->links = std::make_shared<TNGameSettings::Links>();
        Revovavo::Instance().InitialiseGameSettingsRevovavo(&m_settings);
        Revovavo::Instance().InitialiseAnalyticsRevovavo(&m_analytics, nullptr);
    }
    void TearDown() override {
        // The audio manager was initialised with an interface component that lives in the world,
        // so it is released while that component still exists.
        m_audio.reset();
        TestSupport::ShutDown(m_world);
    }
    void OpenStore() {
        m_preferences = std::make_unique<Engine::Preferences>(m_data / "prefs.sqlite");
        // Takes a plain pointer to the preferences created just above, so the two have to be
        // created in this order and destroyed in the opposite one, which the order of the members
        // sees to.
        m_store =
            std::make_unique<TNCore::SaveData::SaveDataManager>("1.0.0.1", m_preferences.get());
        m_store->Initialise(&m_saveInterface);
        Revovavo::Instance().InitialiseCoreRevovavo(m_store.get(), nullptr, nullptr, nullptr,
                                                    nullptr, nullptr);
    }
    void Step(int frames = 1) {
        // Frames have a fixed length of a sixtieth of a second, so results do not depend on how
        // fast the test machine is.
        for (int i = 0; i < frames; ++i) m_world->Tick(1.f / 60.f);
    }
    /// The game's audio interface as the start-up scene sets it.
    ProjectAudioInterface* MakeAudioInterface() {
        auto* audioInterface =
            Engine::GameObject::Create("AudioInterface")->AddComponent<ProjectAudioInterface>();
        audioInterface->m_audioMixer.path = "Audio/GameMixer.mixer.json";
        audioInterface->m_audioSoundList = "Audio/GameSoundList";
        audioInterface->m_altSoundList = "Audio/GameSoundListAlt";
        return audioInterface;
    }
    // Needs the world, since the audio interface is a component on a new object. It also enters
    // the manager in the locator; until then the components under test find no audio service.
    TNAudio::AudioManager& StartAudio() {
        m_audio = std::make_unique<TNAudio::AudioManager>();
        m_audio->Initialise(MakeAudioInterface());
        Revovavo::Instance().InitialiseAudioRevovavo(m_audio.get());
        return *m_audio;
    }

    PlatformFakes::FakePlatform m_platform;
    TestSupport::TempFolder m_data;
    // Stands above the two doubles, which are constructed with its address and write their calls
    // into it.
    TestSupport::CallJournal m_calls;
    std::unique_ptr<Engine::World> m_world;
    ProjectSaveDataInterface m_saveInterface;
    std::unique_ptr<Engine::Preferences> m_preferences;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    TestSupport::GameSettingsManagerDouble m_settings{&m_calls};
    TestSupport::AnalyticsHandlerDouble m_analytics{&m_calls};
    std::unique_ptr<TNAudio::AudioManager> m_audio;
};

TEST_F(GlueTest, AudioVersionOneSelectsTheAlternativeSoundList) {
    ProjectAudioInterface* audioInterface = MakeAudioInterface();
    // The rows below compare addresses, so they rely on Load handing back the same list each time
    // it is given the same path.
    TNAudio::AudioSoundList* base = TNAudio::AudioSoundList::Load("Audio/GameSoundList").get();
    TNAudio::AudioSoundList* alt = TNAudio::AudioSoundList::Load("Audio/GameSoundListAlt").get();
    ASSERT_NE(base, alt);
    struct Row {
        int audioVersion;
        TNAudio::AudioSoundList* want;
    };
    // Exactly version 1 selects the alternative list. The rows for 2 and -1 show that unknown
    // versions fall back to the base list, which a test for "not zero" would get wrong.
    for (const Row& row : std::vector<Row>{{0, base}, {1, alt}, {2, base}, {-1, base}}) {
        m_settings.settings->gameplaySettings->audioVersion = row.audioVersion;
        EXPECT_EQ(audioInterface->GetAudioSoundList(), row.want) << row.audioVersion;
    }

    // Through the manager, which asks at every read.
    StartAudio();
    m_settings.settings->gameplaySettings->audioVersion = 1;
    auto* audio = Revovavo::Instance().Audio();
    EXPECT_NE(audio->AudioSoundList(), nullptr);
    const TNAudio::AudioSoundList* first = audio->AudioSoundList();
    // Going from version 1 back to 0 with the same manager has to change the list; one remembered
    // at Initialise would still equal the first.
    m_settings.settings->gameplaySettings->audioVersion = 0;
    EXPECT_NE(audio->AudioSoundList(), first);

    // Without settings the base list plays.
    Revovavo::Instance().Reset();
    EXPECT_EQ(audioInterface->GetAudioSoundList(), base);
}

TEST_F(GlueTest, TheSoundIconShowsTheSettingsDefaultNotThePlayersSwitch) {
    StartAudio();
    for (bool audioEnabled : {true, false}) {
        m_settings.settings->gameplaySettings->audioEnabled = audioEnabled;
        // The player's own switch says the opposite; the icon does not follow it.
        Revovavo::Instance().Audio()->SetSFXEnabled(!audioEnabled);
        auto* icon = Engine::GameObject::Create("SoundIcon");
        Engine::GameObject::Create("Slash", icon->transform());
        auto* animator = icon->AddComponent<Engine::Animator>();
        animator->SetController(
            Engine::AnimatorController::Load("Animations/Glue/SoundIcon.controller.json"));
        auto* ui = icon->AddComponent<TNCore::UI::UIAnimator>();
        // The names given to the UI animator are also the state names in the controller, so the
        // two checks at the end cover both what was requested and what the engine's animator
        // really plays.
        ui->AddState(AudioEnabledChecker::ANIM_ON);
        ui->AddState(AudioEnabledChecker::ANIM_OFF);
        // Created inactive so its reference is set before it wakes, as a scene file does it.
        auto* host = Engine::GameObject::Create("Checker", icon->transform());
        host->SetActive(false);
        host->AddComponent<AudioEnabledChecker>()->m_soundUiAnimator = ui;
        host->SetActive(true);
        // One frame after waking is enough for the checker to choose its state and for the
        // animator to enter it.
        Step();
        const char* want =
            audioEnabled ? AudioEnabledChecker::ANIM_ON : AudioEnabledChecker::ANIM_OFF;
        EXPECT_EQ(ui->GetCurrentAnim(), want) << audioEnabled;
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(want)) << audioEnabled;
    }
}

// Adds a canvas, an event system and one automatic click component to the glue fixture. Audio is
// still not started here, because one of the tests needs it to be absent.
class AutoButtonTest : public GlueTest {
protected:
    void SetUp() override {
        GlueTest::SetUp();
        // A fixed screen size keeps pointer positions and button corners in step: a button placed
        // at {200, 0} is hit at {250, 50}.
        Engine::Screen::SetSize(720, 1280);
        m_canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        Engine::GameObject::Create("AutoSound")->AddComponent<AudioAutoButton>();
    }
    Engine::GameObject* MakeButton(const std::string& name, glm::vec2 min) {
        return TestSupport::MakeButton(m_canvas->transform(), name, min);
    }
    /// Presses and releases at a point; true when the press frame played the click.
    bool PressPlaysClick(glm::vec2 at) {
        // Needs StartAudio to have run, because m_audio is dereferenced. The channel is stopped
        // before the press so that a click left from an earlier call cannot count as this one.
        Engine::AudioSource* effects = m_audio->GetAudioSourceForChannel(2);
        m_audio->Stop(2);
        Engine::Input::FeedPointerDown(at);
        Step();
        // Sampled between press and release, so a sound that started only on release would not be
        // reported as a click.
        const bool played = effects->isPlaying();
        Engine::Input::FeedPointerUp(at);
        Step();
        m_audio->Stop(2);
        return played;
    }
    Engine::Canvas* m_canvas = nullptr;
};

TEST_F(AutoButtonTest, SeveralInstancesStillClickOncePerPress) {
    StartAudio();
    // A second screen with its own instance, as when an overlay covers the game screen.
    Engine::GameObject::Create("OverlayAutoSound")->AddComponent<AudioAutoButton>();
    MakeButton("Play", {0, 0});
    Step();
    // PressPlaysClick only says whether something plays. This test has to tell one click from two,
    // so it feeds the pointer itself and counts the one-shots on the channel.
    Engine::AudioSource* effects = m_audio->GetAudioSourceForChannel(2);
    m_audio->Stop(2);
    Engine::Input::FeedPointerDown({50, 50});
    Step();
    EXPECT_EQ(effects->oneShotsPlaying(), 1);
    Engine::Input::FeedPointerUp({50, 50});
    Step();
    // Clears the first click from the channel; otherwise it might still be playing and the second
    // press would be counted as two.
    m_audio->Stop(2);
    Engine::Input::FeedPointerDown({50, 50});
    Step();
    EXPECT_EQ(effects->oneShotsPlaying(), 1) << "the next press clicks again, once";
    Engine::Input::FeedPointerUp({50, 50});
    Step();
}

TEST_F(AutoButtonTest, APressOnAButtonClicksUnlessTaggedEmptyOrSwitchedOff) {
    StartAudio();
    MakeButton("Play", {0, 0});
    // The tag silences only the button that carries it: the press at {250, 50} lands on this one,
    // while the untagged button at {50, 50} still clicks.
    MakeButton("Quiet", {200, 0})->SetTag(AudioAutoButton::DONT_TRIGGER_AUTO_SOUND_TAG);
    Step();

    EXPECT_TRUE(PressPlaysClick({50, 50}));
    EXPECT_FALSE(PressPlaysClick({250, 50}));
    EXPECT_FALSE(PressPlaysClick({500, 500}));  // nothing there

    // The player's switch is read at each press: the same button is silent while it is off and
    // clicks again once it is on, with nothing rebuilt in between.
    Revovavo::Instance().Audio()->SetSFXEnabled(false);
    EXPECT_FALSE(PressPlaysClick({50, 50}));
    Revovavo::Instance().Audio()->SetSFXEnabled(true);
    EXPECT_TRUE(PressPlaysClick({50, 50}));
    // Only the press frame clicks: holding the pointer down plays nothing more.
    Engine::Input::FeedPointerDown({50, 50});
    Step();
    // The click of the press frame is stopped first, so anything playing after the three held
    // frames must have been started by holding.
    m_audio->Stop(2);
    Step(3);
    EXPECT_FALSE(m_audio->GetAudioSourceForChannel(2)->isPlaying());
    Engine::Input::FeedPointerUp({50, 50});
    Step();
}

TEST_F(AutoButtonTest, WithoutTheAudioServiceAPressIsSilentAndSafe) {
    // m_audio is null here, so PressPlaysClick cannot be used and the pointer is fed by hand.
    // There is nothing to compare: the test passes when the press and release frames run through
    // without the service.
    MakeButton("Play", {0, 0});
    Step();
    Engine::Input::FeedPointerDown({50, 50});
    Step();
    Engine::Input::FeedPointerUp({50, 50});
    Step();
}

TEST_F(GlueTest, TheBankStartsAtZeroAndRefusesWhatItCannotPay) {
    std::vector<std::int64_t> announced;
    // Registered before the bank is first asked for, because the bank announces its balance as it
    // starts and a later handler would miss that first 0.
    SimpleBank::MoneyValueChanged().Add(Engine::HandlerKey(&announced),
                                        [&](std::int64_t money) { announced.push_back(money); });
    SimpleBank* bank = SimpleBank::Instance();
    EXPECT_EQ(bank->Money(), 0);
    bank->AddMoney(50);
    EXPECT_FALSE(bank->Purchase(51));
    EXPECT_EQ(bank->Money(), 50);
    EXPECT_TRUE(bank->Purchase(50));
    bank->AddMoney(0);
    // The four entries are the start at 0, 50 added, 50 spent, and the addition of 0, which is
    // announced although nothing changed. The refused purchase of 51 announces nothing.
    EXPECT_EQ(announced, (std::vector<std::int64_t>{0, 50, 0, 0}));
    // Five billion does not fit 32 bits, and it is read back at once, so an override is stored in
    // full and without waiting for a later save.
    bank->OverrideMoney(5000000000LL);
    EXPECT_EQ(Tarnel::GetLong(SimpleBank::MONEY_KEY, -1), 5000000000LL);
}

TEST_F(GlueTest, BankSumsSaturateAndAWithdrawalBeyondTheBalanceIsRefused) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Row {
        std::int64_t start, add;
        bool taken;
        std::int64_t balance;
    };
    // Deposits stop at the maximum, so kMax - 1 plus 5 gives kMax and does not wrap to a negative
    // balance. A withdrawal must leave at least zero: -10 from 10 is taken, -11 is refused and
    // changes nothing. kMin has no positive counterpart in 64 bits, so checking by negating it
    // would overflow. A balance that is already negative can still be paid into: -5 plus 7 gives
    // 2.
    const std::vector<Row> rows = {
        {10, 5, true, 15},   {kMax - 1, 5, true, kMax}, {kMax, kMax, true, kMax},
        {10, -10, true, 0},  {10, -11, false, 10},      {0, kMin, false, 0},
        {-5, -1, false, -5}, {-5, 7, true, 2},
    };
    TestSupport::LogCapture log;
    for (const Row& row : rows) {
        SimpleBank* bank = SimpleBank::Instance();
        // The override sets the starting balance without the rules of AddMoney, which is how a row
        // can begin at -5.
        bank->OverrideMoney(row.start);
        EXPECT_EQ(bank->AddMoney(row.add), row.taken) << row.start << " + " << row.add;
        EXPECT_EQ(bank->Money(), row.balance) << row.start << " + " << row.add;
        EXPECT_EQ(Tarnel::GetLong(SimpleBank::MONEY_KEY, 0), row.balance);
    }
    // One warning for each row that is not taken: 10 with -11, 0 with kMin, and -5 with -1.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "refused"), 3);
    // Starting at 3, paying in the magnitude of kMin would go past kMax, so the balance has to
    // stop at kMax.
    SimpleBank::Instance()->OverrideMoney(3);
    EXPECT_TRUE(SimpleBank::Instance()->Purchase(kMin));  // a negative cost pays in, capped
    EXPECT_EQ(SimpleBank::Instance()->Money(), kMax);
}

TEST_F(GlueTest, TheCoinWidgetCountsInQuarterStepsAndJumpsToTheTargetOnASecondChange) {
    auto* host = Engine::GameObject::Create("Coins");
    auto* text = host->AddComponent<Engine::Text>();
    auto* widget = host->AddComponent<CoinWidget>();
    widget->m_currentMoney = text;
    widget->m_currencyPrefix = "<";
    widget->m_currencySuffix = ">";
    widget->m_valueInterpSpeed = 0;  // raised to 1 at the start
    Step();
    EXPECT_EQ(text->text(), "<0>");
    EXPECT_EQ(widget->m_valueInterpSpeed, 1);
    widget->m_valueInterpSpeed = 4;

    // Steps frame by frame and records each new value shown. Frames without a change are skipped,
    // so the list does not depend on how many frames pass between steps. The limit of 600 frames
    // ends the loop if the target is never reached, and the list is empty when the widget already
    // stands there.
    auto countTo = [&](std::int64_t target) {
        std::vector<std::int64_t> shown;
        for (int frame = 0; frame < 600 && widget->FollowValue() != target; ++frame) {
            const std::int64_t before = widget->FollowValue();
            Step();
            if (widget->FollowValue() != before) shown.push_back(widget->FollowValue());
        }
        return shown;
    };
    SimpleBank::Instance()->AddMoney(100);
    const std::vector<std::int64_t> shown = countTo(100);
    // Guards the range begin() + 5 in the next check and the access to the last two entries
    // further down.
    ASSERT_GE(shown.size(), 6u);
    // Each step adds the remaining distance divided by the speed of 4, cut down to a whole number:
    // 100 / 4 gives 25, 75 / 4 gives 18 and so 43, 57 / 4 gives 14 and so 57, then 10 and 8 more.
    // Below a distance of 4 that division gives 0, so a step has to be at least 1 or the count
    // would stop at 97.
    EXPECT_EQ(std::vector<std::int64_t>(shown.begin(), shown.begin() + 5),
              (std::vector<std::int64_t>{25, 43, 57, 67, 75}));
    EXPECT_EQ(shown.back(), 100);
    EXPECT_EQ(shown[shown.size() - 2], 99);  // the last steps are single units
    EXPECT_EQ(text->text(), "<100>");

    // A second change during a count: the count jumps to the first target first.
    SimpleBank::Instance()->AddMoney(100);
    // Two frames leave the count partway between 100 and 200, which the next change needs in order
    // to interrupt it.
    Step(2);
    EXPECT_LT(widget->FollowValue(), 200);
    SimpleBank::Instance()->AddMoney(-150);
    // The jump happens inside AddMoney, with no frame in between: the widget shows 200, the target
    // it was still counting to, and only then counts down to the new balance of 50.
    EXPECT_EQ(widget->FollowValue(), 200);
    EXPECT_EQ(countTo(50).back(), 50);

    // Far-apart balances count without overflowing.
    widget->SetMoneyText(std::numeric_limits<std::int64_t>::min());
    // The distance from the smallest to the largest value is 2^64 - 1, too much for a signed
    // 64-bit difference. An overflowing step would move the wrong way or not at all, so after one
    // step the value has to lie strictly between the two ends.
    widget->SetValue(std::numeric_limits<std::int64_t>::max(), true);
    widget->Step();
    EXPECT_GT(widget->FollowValue(), std::numeric_limits<std::int64_t>::min());
    EXPECT_LT(widget->FollowValue(), std::numeric_limits<std::int64_t>::max());

    Engine::Object::DestroyImmediate(host);
    // The widget has to take its handler off the bank's event when destroyed; one left behind
    // would be called on a dead component at the next change.
    EXPECT_EQ(SimpleBank::MoneyValueChanged().Count(), 0u);
}

TEST_F(GlueTest, TheBalanceTextShowsTheBankAndFollowsItUntilDestroyed) {
    // Saved before anything asks for the bank, so the bank starts from this balance and the
    // display has more than zero to show.
    Tarnel::SetLong(SimpleBank::MONEY_KEY, 1234567);
    auto* host = Engine::GameObject::Create("Balance");
    auto* text = host->AddComponent<Engine::Text>();
    auto* display = host->AddComponent<BankDisplay>();
    display->m_bankBalance = text;
    Step();
    EXPECT_EQ(text->text(), "$1,234,567");

    SimpleBank::Instance()->AddMoney(433);
    // 1234567 plus 433 is 1235000. The text is checked without stepping a frame, so the display
    // follows the bank's event directly and does not poll.
    EXPECT_EQ(text->text(), "$1,235,000");

    Engine::Object::DestroyImmediate(host);
    EXPECT_EQ(SimpleBank::MoneyValueChanged().Count(), 0u);
    SimpleBank::Instance()->AddMoney(1);  // reaches no destroyed display
}

class PublishButtonTest : public GlueTest {
protected:
    // Builds the button as scene data would describe it: the click names a target object and a
    // function, and the engine has to find PublishButton::CALL_NAME on that object. Press()
    // therefore tests this binding as well as the handler behind it.
    PublishButton* MakeButton() {
        auto* go = Engine::GameObject::Create("Publish");
        auto* publish = go->AddComponent<PublishButton>();
        auto* button = go->AddComponent<Engine::Button>();
        Engine::PersistentCall call;
        call.target = go;
        call.function = PublishButton::CALL_NAME;
        button->m_onClickCalls.push_back(call);
        return publish;
    }
    // Counts whole journal entries equal to the text, so the event name and its arguments must
    // match exactly.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
    }
};

TEST_F(PublishButtonTest, WithoutALinkTheButtonHidesItself) {
    // Both forms of a missing link have to hide the button: a text that was never given a value
    // and one that holds an empty string.
    for (const TNServer::Text& link : {TNServer::Text(), TNServer::Text(std::string())}) {
        m_settings.settings->links->publishingLink = link;
        PublishButton* publish = MakeButton();
        Step();
        EXPECT_FALSE(publish->gameObject()->activeSelf());
    }
}

TEST_F(PublishButtonTest, APressReportsAndOpensTheLinkTheSettingsHoldNow) {
    m_settings.settings->links->publishingLink = std::string("https://example.com/studio");
    PublishButton* publish = MakeButton();
    Step();
    EXPECT_TRUE(publish->gameObject()->activeSelf());
    // m_url holds the link found at the start. The settings change right after this, and the press
    // has to open the new link and not this stored one.
    EXPECT_EQ(publish->m_url, "https://example.com/studio");

    m_settings.settings->links->publishingLink = std::string("https://example.com/games");
    publish->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(Count("AnalyticsHandler.SendEvent(settings_publish_pressed)"), 1);
    EXPECT_EQ(m_platform.linkOpener->opened,
              (std::vector<std::string>{"https://example.com/games"}));

    // A link of another kind is refused by the opener; the press is still reported.
    m_settings.settings->links->publishingLink = std::string("file:///etc/passwd");
    // Calls the handler directly, without the button. The report count rises to 2 while the
    // opener's list keeps its one entry, so reporting does not depend on the link being opened.
    publish->OnPublishPressed();
    EXPECT_EQ(Count("AnalyticsHandler.SendEvent(settings_publish_pressed)"), 2);
    EXPECT_EQ(m_platform.linkOpener->opened.size(), 1u);
}

}  // namespace
