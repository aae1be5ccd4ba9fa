// Curves, clips from files, the animator's states, finishing, transitions and events, driven by
// the World's frame clock.

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"

using namespace Engine;

namespace EngineTest {
namespace {

TEST(AnimatorCurve, EvaluatesKeysTangentsAndWrapModes) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
    // The ease starts and ends flat, which gives 3t² - 2t³. At 0.25 that is 0.1875 - 0.03125 =
    // 0.15625, the value in the table.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Infinite tangents turn the segment into a step: the value 1 holds right up to the second key
    // and jumps to 5 exactly on it.
    AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, INFINITY, 0}});
    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop.postWrapMode = AnimationCurve::WrapMode::Loop;
    AnimationCurve pingPong = AnimationCurve::Linear(0, 0, 1, 1);
    // Past the end the time runs backwards: 1.25 is read as 2 - 1.25 = 0.75, where looping would
    // read 0.25. Without a wrap mode set, as for the plain line, the end value is held.
    pingPong.postWrapMode = AnimationCurve::WrapMode::PingPong;
    struct Case {
        const AnimationCurve* curve;
        float t, want;
        const char* what;
    } cases[] = {
        {&line, 1, 5, "line middle"},
        {&line, -1, 0, "before first key"},
        {&line, 9, 10, "after last key"},
        {&ease, 0.5f, 0.5f, "ease middle"},
        {&ease, 0.25f, 0.15625f, "ease is slow at the start"},
        {&step, 0.99f, 1, "step holds"},
        {&step, 1, 5, "step at key"},
        {&loop, 1.25f, 0.25f, "loop"},
        {&pingPong, 1.25f, 0.75f, "ping-pong back"},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.want, 1e-5f) << c.what;
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.f);
}

TEST(AnimatorCurve, KeysStayInTimeOrderAndRejectNonFiniteTimes) {
    AnimationCurve c;
    // Added in the order 2, 0, 1 so that the curve has to sort them; the key at index 1 must then
    // be the one with time 1 and value 10.
    c.AddKey(Keyframe{2, 20, 0, 0});
    c.AddKey(Keyframe{0, 0, 0, 0});
    c.AddKey(Keyframe{1, 10, 0, 0});
    // NaN compares false with every number and has no place in a sorted list, so the key is
    // refused with -1 and the length stays 3.
    EXPECT_EQ(c.AddKey(Keyframe{NAN, 3, 0, 0}), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[1].value, 10);
    EXPECT_EQ(c.duration(), 2);
    c.SetLinearTangents();
    EXPECT_NEAR(c.Evaluate(1.5f), 15.f, 1e-5f);
    c.RemoveKey(1);
    // An index past the end is ignored, so only the removal of key 1 changes the length.
    c.RemoveKey(7);
    EXPECT_EQ(c.length(), 2);
    EXPECT_TRUE(std::isfinite(c.Evaluate(NAN)));
}

struct Ping {
    std::string object, text;
    int number;
};
// The list is created on first use and outlives each test, so the fixture has to clear it before a
// test starts.
std::vector<Ping>& Pings() {
    static std::vector<Ping> s_pings;
    return s_pings;
}

// Receives the clips' "Ping" events.
class EventProbe : public Behaviour {
public:
    void Receive(const AnimationEvent& e) {
        Pings().push_back({name(), e.stringParameter, e.intParameter});
    }
};
// The variable exists for its initialiser, which registers the receiver while the program's
// statics are set up, before a test can play a clip.
const bool s_registered = [] {
    AnimationEvents::Register<EventProbe>(
        "Ping", [](EventProbe& p, const AnimationEvent& e) { p.Receive(e); });
    return true;
}();

class AnimatorPlay : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Pings().clear();
        m_panel = MakeRect("Panel", m_canvas, {0, 0}, {100, 100});
        m_group = m_panel->gameObject()->AddComponent<CanvasGroup>();
        m_title = MakeRect("Title", m_panel, {0, 0}, {50, 20});
        // The probe sits on the same object as the animator, so the pings it records carry the
        // name "Panel".
        m_panel->gameObject()->AddComponent<EventProbe>();
        m_animator = m_panel->gameObject()->AddComponent<Animator>();
        // The path is filled in after the component was added, so the controller has to be handed
        // over by the call below to get the animator started.
        m_animator->m_controller.path = "Animations/Popup.controller.json";
        m_animator->SetController(m_animator->controller());  // enters the default state
    }
    std::vector<std::string> PingTexts() const {
        std::vector<std::string> out;
        for (const auto& p : Pings()) out.push_back(p.text);
        return out;
    }
    bool IsIn(const std::string& state) const {
        return m_animator->GetCurrentAnimatorStateInfo().IsName(state);
    }

    RectTransform* m_panel = nullptr;
    RectTransform* m_title = nullptr;
    CanvasGroup* m_group = nullptr;
    Animator* m_animator = nullptr;
};

TEST_F(AnimatorPlay, TheDefaultStateAnimatesUiPropertiesOnTheFrameClock) {
    ASSERT_TRUE(IsIn("Intro"));
    Step(1, 0.1f);
    // After 0.1 s of a 0.5 s state the normalised time is 0.2. Alpha stands at 0.2 on its way to
    // 1, and the title at -80 on its way to 0.
    EXPECT_NEAR(m_group->alpha(), 0.2f, 1e-5f);
    EXPECT_NEAR(m_title->anchoredPosition().y, -80.f, 1e-4f);
    const AnimatorStateInfo info = m_animator->GetCurrentAnimatorStateInfo();
    EXPECT_NEAR(info.normalizedTime, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FALSE(info.loop);
    // The state answers to its full name with the layer in front as well as to the short name used
    // by IsIn.
    EXPECT_TRUE(info.IsName("Base Layer.Intro"));
}

TEST_F(AnimatorPlay, AStateFinishesAtItsLengthAndItsExitTransitionFollows) {
    // Four frames make 0.4 s, or 0.8 of the state's length, so the exit transition must not have
    // been taken yet.
    Step(4, 0.1f);
    EXPECT_TRUE(IsIn("Intro"));
    EXPECT_LT(m_animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.f);
    Step(1, 0.1f);  // 0.5 s: finished, pose at its end, and the exit-time transition is taken
    // The animator is already in Idle here, yet Intro's last pose has been written: the final
    // sample is applied before the state is left.
    EXPECT_FLOAT_EQ(m_group->alpha(), 1.f);
    EXPECT_EQ(m_title->anchoredPosition().y, 0.f);
    EXPECT_TRUE(IsIn("Idle"));
    EXPECT_TRUE(m_animator->GetCurrentAnimatorStateInfo().loop);
}

TEST_F(AnimatorPlay, EventsFireOnceEachWithTheirParameters) {
    Step(2, 0.1f);
    ASSERT_EQ(Pings().size(), 0u);
    Step(1, 0.1f);  // 0.3 s passes the event at 0.25
    ASSERT_EQ(Pings().size(), 1u);
    EXPECT_EQ(Pings()[0].object, "Panel");
    EXPECT_EQ(Pings()[0].text, "half");
    EXPECT_EQ(Pings()[0].number, 7);
    Step(2, 0.1f);  // 0.5 s: the end event, then the looping state's event at its start
    // "lap" is still missing although Idle has been entered. An event at the start of a state
    // fires when that state first advances, one frame later.
    EXPECT_EQ(PingTexts(), (std::vector<std::string>{"half", "end"}));
    Step(1, 0.1f);
    EXPECT_EQ(PingTexts(), (std::vector<std::string>{"half", "end", "lap"}));
    // Idle goes from 0.1 s to 1.1 s in these frames and so crosses the start of its loop exactly
    // once.
    Step(10, 0.1f);  // one more lap of the 1 s loop
    EXPECT_EQ(PingTexts(), (std::vector<std::string>{"half", "end", "lap", "lap"}));
}

TEST_F(AnimatorPlay, ALargeFrameFiresEveryEventItSkipsOver) {
    Step(1, 0.3f);  // Time caps a frame at a third of a second
    // The first frame ran from 0 to 0.3 s and crossed the event at 0.25; this one crosses the end
    // at 0.5. Neither stops on an event's exact time, so events have to be found by the span a
    // frame covers.
    Step(1, 0.3f);
    EXPECT_EQ(PingTexts(), (std::vector<std::string>{"half", "end"}));
}

TEST_F(AnimatorPlay, ATriggerTakesTheAnyStateTransitionAndTheOutroHidesTheTitle) {
    Step(1, 0.1f);
    m_animator->SetTrigger("Close");
    Step(1, 0.1f);
    EXPECT_TRUE(IsIn("Outro"));
    // Two more frames of 0.1 s cover the whole outro, which also switches the title's object off.
    Step(2, 0.1f);
    EXPECT_GE(m_animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.f);
    EXPECT_FLOAT_EQ(m_group->alpha(), 0.f);
    EXPECT_FALSE(m_title->gameObject()->activeSelf());
    // The trigger was used up: the outro is not restarted.
    Step(1, 0.1f);
    // The time of a finished state goes on growing past 1. Had the trigger still been set, the
    // transition would have started the outro again and the value would have dropped.
    EXPECT_GT(m_animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.f);
}

TEST_F(AnimatorPlay, PlayByNameOrHashRestartsAtTheGivenTime) {
    // The last argument is a normalised time, so 0.5 enters the state half way. The change shows
    // at once, without a frame in between.
    m_animator->Play("Outro", 0, 0.5f);
    EXPECT_TRUE(IsIn("Outro"));
    EXPECT_NEAR(m_animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
    m_animator->Play(Animator::StringToHash("Intro"));
    EXPECT_TRUE(IsIn("Intro"));
    EXPECT_TRUE(m_animator->HasState(0, Animator::StringToHash("Idle")));
    EXPECT_FALSE(m_animator->HasState(0, Animator::StringToHash("Nope")));
    m_animator->Play("Nope");
    EXPECT_TRUE(IsIn("Intro"));  // unknown: logged, nothing changes
}

TEST_F(AnimatorPlay, SpeedDisableAndManualUpdate) {
    m_animator->SetSpeed(2.f);
    Step(1, 0.1f);
    // Speed multiplies the elapsed time: 0.1 s × 2 over a length of 0.5 s gives 0.4.
    EXPECT_NEAR(m_animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-5f);
    m_animator->SetEnabled(false);
    Step(3, 0.1f);
    EXPECT_NEAR(m_animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-5f);
    // The speed applies here too: 0.05 s × 2 / 0.5 s adds 0.2 to the 0.4 reached before.
    m_animator->Update(0.05f);  // an explicit request still advances
    EXPECT_NEAR(m_animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.6f, 1e-5f);
    EXPECT_NEAR(m_group->alpha(), 0.6f, 1e-5f);
}

TEST_F(AnimatorPlay, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    Time::SetTimeScale(0.f);
    Step(1, 0.1f);
    EXPECT_EQ(m_animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.f);
    m_animator->m_updateMode = Animator::UpdateMode::UnscaledTime;
    Step(1, 0.1f);
    // The value is 0.2 and not 0.4: the frame that passed while the animator still followed scaled
    // time is not made up for.
    EXPECT_NEAR(m_animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-5f);
}

TEST_F(AnimatorPlay, CrossFadeBlendsFromTheCurrentPose) {
    Step(5, 0.1f);  // Intro done: alpha 1, now in Idle
    // The fade lasts 0.2 s, so one frame of 0.1 s gives both poses a weight of one half: 1 × 0.5 +
    // 0.5 × 0.5 = 0.75.
    m_animator->CrossFade("Outro", 0.2f);
    EXPECT_TRUE(m_animator->IsInTransition());
    Step(1, 0.1f);  // Outro at 0.1 s gives 0.5; half way through the blend from Intro's 1
    EXPECT_NEAR(m_group->alpha(), 0.75f, 1e-4f);
    Step(1, 0.1f);
    EXPECT_FALSE(m_animator->IsInTransition());
    // The fade and the outro end together after 0.2 s, so what remains is the outro's final alpha
    // with nothing of the old pose.
    EXPECT_NEAR(m_group->alpha(), 0.f, 1e-4f);
}

TEST_F(AnimatorPlay, ACorruptClipIsReportedAndFinishesAtOnceWithoutTouchingThePose) {
    Step(5, 0.1f);
    m_log.clear();
    m_animator->Play("Broken");
    Step(1, 0.1f);
    const AnimatorStateInfo info = m_animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Broken"));
    // With a length of 0 there is nothing to divide the time by, so the state counts as finished.
    // Code that waits for a normalised time of 1 therefore does not wait forever.
    EXPECT_EQ(info.length, 0.f);
    EXPECT_GE(info.normalizedTime, 1.f);
    EXPECT_FLOAT_EQ(m_group->alpha(), 1.f);
    m_animator->Play("Empty");
    // Checked without a frame in between: a state with nothing to play is finished as soon as it
    // is entered.
    EXPECT_GE(m_animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.f);
}

TEST_F(AnimatorPlay, AReceiverThatPlaysAnotherStateStopsTheRestOfTheFrame) {
    // The receiver registered below stays registered after this test, so it reads its target from
    // a static instead of capturing a local.
    static Ref<Animator> s_target;
    s_target = m_animator;
    // This adds to the registration made at start-up and does not replace it: the first receiver
    // still records "half", while this one changes the state.
    AnimationEvents::Register<EventProbe>("Ping", [](EventProbe&, const AnimationEvent& e) {
        if (e.stringParameter == "half" && s_target) s_target->Play("Outro");
    });
    Step(3, 0.1f);
    EXPECT_TRUE(IsIn("Outro"));
    EXPECT_EQ(PingTexts(),
              std::vector<std::string>{"half"});  // "end" of the left state never fires
    // With no target the extra receiver does nothing, so it cannot disturb tests that run later.
    s_target = nullptr;
}

TEST(AnimatorFiles, BrokenFilesGiveAClearErrorAndASafeDefault) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{ not json", "not JSON"},
        {"[1, 2]", "a clip must be a JSON object"},
        {R"({"curves": [{"type": "CanvasGroup", "property": "alpha", "keys": [[0, "x"]]}]})",
         "keys[0]"},
        {R"({"curves": [{"property": "alpha", "keys": [[0, 1]]}]})", "\"type\""},
        {R"({"events": [{"time": -1, "function": "F"}]})", "events[0]"},
        {R"({"length": -2})", "\"length\""},
    };
    // Parse returns null for bad text and describes the problem in the error. The expected parts,
    // such as keys[0] and events[0], show that the message points at the exact entry.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AnimationClip::Parse(c.text, "test", &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // A transition from "*" without a condition could be taken in every frame and would restart
    // its target endlessly, so the whole controller is refused.
    EXPECT_EQ(AnimatorController::Parse(
                  R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A"}]})",
                  "any", &error),
              nullptr);
    EXPECT_NE(error.find("any state"), std::string::npos);
}

class AnimatorAssets : public EngineFixture {};

TEST_F(AnimatorAssets, MissingFilesAreLoggedAndGiveEmptyDefaults) {
    // Load differs from Parse here: it logs the problem and hands back an empty default instead of
    // null, so callers can use the result without a check.
    auto clip = AnimationClip::Load("Animations/Missing.anim.json");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isDefault);
    EXPECT_EQ(clip->length, 0.f);
    auto bad = AnimationClip::Load("Animations/BadKeys.anim.json");
    EXPECT_TRUE(bad->isDefault);
    auto controller = AnimatorController::Load("Animations/AnyWithoutCondition.controller.json");
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->states.empty());
    const auto errors = Errors();
    // One error for each of the three loads, in the order of the calls, so index 1 belongs to the
    // clip with the bad key.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[1].find("BadKeys.anim.json"), std::string::npos);
    EXPECT_NE(errors[1].find("keys[0]"), std::string::npos);
    // An animator with such a controller just has no state.
    auto* a = GameObject::Create("A")->AddComponent<Animator>();
    a->SetController(controller);
    Step(2);
    // A hash of 0 stands for "no state". Two frames have run by now, so an animator without states
    // must also survive being updated.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().shortNameHash, 0);
}

TEST_F(AnimatorAssets, CodeBuiltControllersAnimateTransforms) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "grow";
    clip->length = 1.f;
    // The empty path addresses the object that carries the animator; the type and the property
    // name pick what is written there.
    clip->AddCurve("", "Transform", "localScale.x", AnimationCurve::Linear(0, 1, 1, 3));
    clip->AddCurve("", "Transform", "localPosition.z", AnimationCurve::Linear(0, 0, 1, -5));
    auto controller = std::make_shared<AnimatorController>();
    // No default state is named, so the only state added is the one SetController enters.
    controller->AddState("Grow", clip);
    GameObject* go = GameObject::Create("Box");
    auto* a = go->AddComponent<Animator>();
    a->SetController(controller);
    // Two frames of 0.25 s reach the middle of the clip: the scale is 1 + 2 × 0.5 = 2 and the
    // position 0 - 5 × 0.5 = -2.5.
    Step(2, 0.25f);
    EXPECT_NEAR(go->transform()->localScale().x, 2.f, 1e-5f);
    EXPECT_NEAR(go->transform()->localPosition().z, -2.5f, 1e-5f);
    EXPECT_EQ(Animator::StringToHash("Grow"), Animator::StringToHash("Grow"));
    // State names are case-sensitive: the clip's name "grow" does not find the state "Grow".
    EXPECT_NE(Animator::StringToHash("Grow"), Animator::StringToHash("grow"));
}

}  // namespace
}  // namespace EngineTest
