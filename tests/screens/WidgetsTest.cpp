// The typewriter text and the timer widget on the manual frame clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "screens/Widgets/TextWriter.h"
#include "screens/Widgets/TimerWidget.h"

namespace {

using TNGameplay::TextWriter;
using TNGameplay::TimerWidget;

// Each test gets a new world, and time moves only where a test ticks it, so the number and length
// of frames are exact. TearDown drops the world before the next test builds its own.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { m_world = std::make_unique<Engine::World>(); }
    void TearDown() override { m_world.reset(); }
    void Step(float dt) { m_world->Tick(dt); }

    std::unique_ptr<Engine::World> m_world;
};

struct Typed {
    std::vector<std::string> steps;  // the text after each frame until the callback ran
    int callbacks = 0;
};

// Types one message on a new writer and records the text after SetText and after each tick. The
// first entry is taken before time moves, because the first letter shows at once. The frame that
// runs the callback is not recorded; the full message is still the last entry because the callback
// comes a frame after the last letter.
Typed TypeAll(Engine::World& world, bool richText, const std::string& message) {
    auto* object = Engine::GameObject::Create("Writer");
    auto* text = object->AddComponent<Engine::Text>();
    text->SetSupportRichText(richText);
    auto* writer = object->AddComponent<TextWriter>();
    // A frame of 0.1 s is longer than this pause, yet a frame shows one step at most, so the
    // entries count frames and not pauses.
    writer->m_letterPause = 0.05f;
    Typed typed;
    writer->SetText(message, [&typed] { ++typed.callbacks; });
    typed.steps.push_back(text->text());
    // The limit of 100 frames ends the loop with callbacks still 0 if the writer never calls back,
    // so the test fails instead of hanging.
    for (int frame = 0; frame < 100 && typed.callbacks == 0; ++frame) {
        world.Tick(0.1f);
        if (typed.callbacks == 0) typed.steps.push_back(text->text());
    }
    return typed;
}

TEST_F(WidgetsTest, ATypewriterTypesAOneLetterTagPairAtOnceOnlyWithRichText) {
    const std::string message = "a<b>bold</b>c";
    const Typed rich = TypeAll(*m_world, true, message);
    // The 13 characters take four steps: the opening bracket shows alone for one frame, then the
    // rest of the pair arrives together with its content, then the last letter.
    EXPECT_EQ(rich.steps, (std::vector<std::string>{"a", "a<", "a<b>bold</b>", message}));
    EXPECT_EQ(rich.callbacks, 1);

    const Typed plain = TypeAll(*m_world, false, message);
    // The loop below indexes steps by message position, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(plain.steps.size(), message.size());
    for (std::size_t i = 0; i < message.size(); ++i)
        EXPECT_EQ(plain.steps[i], message.substr(0, i + 1));
    EXPECT_EQ(plain.callbacks, 1);

    // Longer tags and a tag without its closing tag are typed one character at a time.
    for (const std::string& other : {std::string("<size=4>x</size>"), std::string("a<b>no end")}) {
        // Rich text is on in both cases, so the 16 and 10 steps come from the tags themselves and
        // not from the setting.
        const Typed typed = TypeAll(*m_world, true, other);
        EXPECT_EQ(typed.steps.size(), other.size()) << other;
        EXPECT_EQ(typed.steps.back(), other);
    }
}

TEST_F(WidgetsTest, FinishingShowsTheWholeMessageWithoutTheCallbackAndANewTextRestarts) {
    auto* object = Engine::GameObject::Create("Writer");
    auto* text = object->AddComponent<Engine::Text>();
    auto* writer = object->AddComponent<TextWriter>();
    writer->m_letterPause = 0.05f;
    int first = 0, second = 0;
    writer->SetText("hello", [&] { ++first; });
    Step(0.1f);
    EXPECT_EQ(text->text(), "he");
    writer->FinishMessage();
    EXPECT_EQ(text->text(), "hello");
    // Ten frames would be enough to type the other letters and call back, so an unchanged text and
    // a zero count show that finishing cancelled the run.
    for (int i = 0; i < 10; ++i) Step(0.1f);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(first, 0);

    writer->SetText("ok", [&] { ++second; });
    EXPECT_EQ(text->text(), "o");
    // Both runs raise the same counter, so the value 1 below means that just one of them reached
    // its end.
    writer->SetText("yes", [&] { ++second; });  // the earlier run stops, its callback never runs
    for (int i = 0; i < 10; ++i) Step(0.1f);
    EXPECT_EQ(text->text(), "yes");
    EXPECT_EQ(second, 1);
    writer->ClearMessage();
    EXPECT_EQ(text->text(), "");
}

TEST(TimerWidgetFormatTest, FormatsEachDisplayFormat) {
    using F = TimerWidget::Format;
    struct Row {
        float seconds;
        F format;
        std::string want;
    };
    // Minutes do not carry into hours (3600 s is 60:00) and a negative time puts the sign before
    // the minutes. SECONDS rounds down rather than towards zero, so -0.5 gives -1. SECONDS_PLUS_1
    // adds one to the rounded-down value: 3.5 gives 4 and 0.99 gives 1.
    const std::vector<Row> rows = {
        {125.7f, F::MINUTES_SECONDS, "02:05"},
        {0.f, F::MINUTES_SECONDS, "00:00"},
        {59.99f, F::MINUTES_SECONDS, "00:59"},
        {3600.f, F::MINUTES_SECONDS, "60:00"},
        {-5.f, F::MINUTES_SECONDS, "-00:05"},
        {-65.f, F::MINUTES_SECONDS, "-01:05"},
        {3.5f, F::SECONDS, "3"},
        {0.f, F::SECONDS, "0"},
        {-0.5f, F::SECONDS, "-1"},
        {3.5f, F::SECONDS_PLUS_1, "4"},
        {0.f, F::SECONDS_PLUS_1, "1"},
        {0.99f, F::SECONDS_PLUS_1, "1"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TimerWidget::FormatTime(row.seconds, row.format), row.want)
            << row.seconds << " format " << static_cast<int>(row.format);
}

TEST_F(WidgetsTest, ACountDownShowsSecondsPlusOneAndCallsBackOnceAtZero) {
    auto* object = Engine::GameObject::Create("Timer");
    auto* display = object->AddComponent<Engine::Text>();
    auto* timer = object->AddComponent<TimerWidget>();
    timer->m_display = display;
    timer->m_displayFormat = TimerWidget::Format::SECONDS_PLUS_1;
    int finished = 0;
    timer->StartCountDown(3.5f, [&] { ++finished; });
    std::vector<std::string> shown;
    // 3.5 s takes 14 frames of 0.25 s; the other frames run after the end and must neither call
    // back again nor take the time below 0. Quarters are exact in binary, so the time can be
    // compared with 0 exactly.
    for (int i = 0; i < 20; ++i) {
        Step(0.25f);
        if (shown.empty() || shown.back() != display->text()) shown.push_back(display->text());
    }
    // 3.x → 4, 2.x → 3, 1.x → 2, 0.x → 1, and 1 still at 0 when it ends.
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1"}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timer->GetTime(), 0.f);

    // A count-down reset to 0 ends in its next frame.
    timer->StartCountDown(5.f, [&] { ++finished; });
    Step(0.25f);
    timer->Reset();
    // About 4.75 s were left before the reset, so a frame this short ends the count-down only
    // because the time is already 0.
    Step(0.01f);
    EXPECT_EQ(finished, 2);
}

TEST_F(WidgetsTest, TimedActionsFireOncePerWholeSecondLargestFirst) {
    auto* object = Engine::GameObject::Create("Timer");
    auto* at8 = Engine::GameObject::Create("At8");
    auto* at3 = Engine::GameObject::Create("At3");
    object->SetActive(false);  // so it wakes, and sorts, after the list is set
    auto* timer = object->AddComponent<TimerWidget>();
    // The list is filled with 3 before 8, the reverse of the order a count-down meets them, so the
    // test depends on the sort at waking.
    for (auto [time, target] : {std::pair{3, at3}, std::pair{8, at8}}) {
        TimerWidget::TimeAction action;
        action.time = time;
        Engine::PersistentCall call;
        call.target = target;
        call.function = "SetActive";
        // The argument 0 arrives as false, so a fired action leaves its target inactive, which the
        // loop below can see.
        call.intArgument = 0;
        action.action.push_back(call);
        timer->m_timeActions.push_back(action);
    }
    object->SetActive(true);  // wakes and sorts the list
    timer->StartCountDown(10.f, nullptr);

    float elapsed = 0.f;
    float at8Fired = -1.f, at3Fired = -1.f;
    while (timer->IsRunning() && elapsed < 20.f) {
        Step(0.25f);
        elapsed += 0.25f;
        if (at8Fired < 0.f && !at8->activeSelf()) {
            at8Fired = timer->GetTime();
            // ActionTime is static and the later action replaces its value, so it is read in the
            // same frame in which the target went inactive.
            EXPECT_EQ(TimerWidget::ActionTime(), 8);
        }
        if (at3Fired < 0.f && !at3->activeSelf()) {
            at3Fired = timer->GetTime();
            EXPECT_EQ(TimerWidget::ActionTime(), 3);
        }
    }
    // The first frame whose whole second is 8 is at 8.75 s; for 3 at 3.75 s.
    EXPECT_FLOAT_EQ(at8Fired, 8.75f);
    EXPECT_FLOAT_EQ(at3Fired, 3.75f);
}

TEST_F(WidgetsTest, ACountUpPausesResumesAndTakesAddedTime) {
    auto* object = Engine::GameObject::Create("Timer");
    auto* display = object->AddComponent<Engine::Text>();
    auto* timer = object->AddComponent<TimerWidget>();
    timer->SetDisplay(display);
    timer->StartTimer();
    for (int i = 0; i < 8; ++i) Step(0.25f);
    EXPECT_FLOAT_EQ(timer->GetTime(), 2.f);
    timer->PauseTimer();
    Step(0.25f);
    EXPECT_FLOAT_EQ(timer->GetTime(), 2.f);
    timer->ResumeTimer();
    // The resumed timer goes on from 2 s: 2 + 120 + 0.25 is 122.25 s, shown as 02:02. No format is
    // set, so this also covers the default one.
    timer->AddTime(120.f);
    Step(0.25f);
    EXPECT_EQ(display->text(), "02:02");
    EXPECT_TRUE(timer->IsRunning());
}

}  // namespace
