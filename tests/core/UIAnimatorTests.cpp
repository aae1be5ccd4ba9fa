// The UI animator's finish rules: one callback per request, at once for requests that cannot
// play, when the state ends or is left, never twice; replaced requests answered first; states
// entered by transitions adopted; and the two position modes.

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/UI/UIAnimator.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace CoreTest {
namespace {

using TNCore::UI::UIAnimator;

std::shared_ptr<Engine::AnimationClip> Clip(float length, bool loop = false) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    return clip;
}

/// A clip moving the element's own x from `from` to `to` over `length` seconds.
std::shared_ptr<Engine::AnimationClip> SlideX(float length, float from, float to) {
    auto clip = Clip(length);
    Engine::AnimationCurve curve;
    curve.AddKey(0.f, from);
    curve.AddKey(length, to);
    clip->AddCurve("", "Transform", "localPosition.x", curve);
    return clip;
}

// An element with an animator whose controller has: Intro (0.5 s, then Idle by its exit time),
// Idle (looping), Outro (0.5 s), Empty (length 0), Slide (x 0 -> 100 in 0.5 s) and Hidden (not
// listed in the UI animator). Every listed state is known to the UI animator.
class UIAnimatorTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        BuildElement();
    }
    /// A new element (the old one, if any, destroyed) and an empty journal.
    void BuildElement() {
        if (m_element) Engine::Object::DestroyImmediate(m_element);
        m_calls.clear();
        m_element = Engine::GameObject::Create("Element");
        m_animator = m_element->AddComponent<Engine::Animator>();
        auto controller = std::make_shared<Engine::AnimatorController>();
        const int intro = controller->AddState("Intro", Clip(0.5f));
        const int idle = controller->AddState("Idle", Clip(1.f, true));
        controller->AddState("Outro", Clip(0.5f));
        controller->AddState("Empty", Clip(0.f));
        controller->AddState("Slide", SlideX(0.5f, 0.f, 100.f));
        controller->AddState("Hidden", Clip(0.5f));
        Engine::AnimatorController::Transition toIdle;
        toIdle.from = intro;
        toIdle.to = idle;
        toIdle.exitTime = 1.f;
        controller->transitions.push_back(toIdle);
        controller->defaultState = idle;
        m_animator->SetController(controller);
        m_ui = m_element->AddComponent<UIAnimator>();
        for (const char* name : {"Intro", "Idle", "Outro", "Empty", "Slide"}) m_ui->AddState(name);
    }

    std::function<void()> Note(const std::string& what) {
        return [this, what] { m_calls.push_back(what); };
    }

    Engine::GameObject* m_element = nullptr;
    Engine::Animator* m_animator = nullptr;
    UIAnimator* m_ui = nullptr;
    std::vector<std::string> m_calls;
};

TEST_F(UIAnimatorTest, ARequestThatCannotPlayCallsBackAtOnce) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* state;
    };
    const std::vector<Case> cases = {
        {"a state that is not listed", [] {}, "Hidden"},
        {"a state the animator lacks too", [] {}, "Nowhere"},
        {"a listed state the animator lacks", [this] { m_ui->AddState("Missing"); }, "Missing"},
        {"a disabled animator", [this] { m_animator->SetEnabled(false); }, "Outro"},
        {"an inactive element", [this] { m_element->SetActive(false); }, "Outro"},
        {"no animator", [this] { m_ui->SetAnimator(nullptr); }, "Outro"},
    };
    for (const Case& c : cases) {
        BuildElement();
        c.arrange();
        m_ui->PlayAnimation(c.state, Note("done"));
        EXPECT_EQ(m_calls, std::vector<std::string>{"done"}) << c.what;
        Step(60);
        EXPECT_EQ(m_calls.size(), 1u) << c.what << ": and never again";
    }
}

TEST_F(UIAnimatorTest, AFinishedStateCallsBackOnceAtItsEnd) {
    m_ui->PlayAnimation("Outro", Note("outro"));
    Step(25);  // 0.42 s
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(m_ui->GetCurrentAnim(), "Outro");
    Step(10);
    EXPECT_EQ(m_calls, std::vector<std::string>{"outro"});
    Step(120);  // the animator stays in the ended state
    EXPECT_EQ(m_calls.size(), 1u);
}

TEST_F(UIAnimatorTest, AZeroLengthStateFinishesInTheFirstFrameAfterItIsEntered) {
    m_ui->PlayAnimation("Empty", Note("empty"));
    Step();  // entered
    EXPECT_TRUE(m_calls.empty());
    Step();
    EXPECT_EQ(m_calls, std::vector<std::string>{"empty"});
}

TEST_F(UIAnimatorTest, CheckingTheStatePlayingNeitherRestartsItNorCallsBack) {
    m_ui->PlayAnimation("Outro", Note("first"));
    Step(15);
    const float reached = m_animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    m_ui->PlayAnimation("Outro", Note("second"), 0.f, true);
    EXPECT_GE(m_animator->GetCurrentAnimatorStateInfo(0).normalizedTime, reached);
    EXPECT_TRUE(m_calls.empty());
    Step(30);
    EXPECT_EQ(m_calls, std::vector<std::string>{"first"});
}

TEST_F(UIAnimatorTest, AReplacedRequestIsAnsweredBeforeTheNewOneIsKept) {
    m_ui->PlayAnimation("Outro", Note("outro"));
    Step(3);
    m_ui->PlayAnimation("Intro", Note("intro"));
    EXPECT_EQ(m_calls, std::vector<std::string>{"outro"});
    Step(40);
    const std::vector<std::string> expected = {"outro", "intro"};
    EXPECT_EQ(m_calls, expected);
}

TEST_F(UIAnimatorTest, AStateLeftByATransitionCallsBackAndTheNextIsAdoptedWithout) {
    m_ui->PlayAnimation("Intro", Note("intro"));
    // Intro ends at 0.5 s and its exit time moves the animator into Idle in the same step; the
    // callback comes in the frame that sees the animator in Idle.
    for (int frame = 0; frame < 40 && m_calls.empty(); ++frame) Step();
    EXPECT_EQ(m_calls, std::vector<std::string>{"intro"});
    EXPECT_EQ(m_ui->GetCurrentAnim(), "Idle");
    Step(180);  // Idle loops on; no request of its own, no callback
    EXPECT_EQ(m_calls.size(), 1u);
}

TEST_F(UIAnimatorTest, RelativeStatesOffsetTheAnimatedAxesByTheStartPosition) {
    m_ui->GetAnimStateFromAnimationName("Slide")->isPositionRelative = true;
    m_element->transform()->SetLocalPosition({40.f, 7.f, 0.f});
    m_ui->PlayAnimation("Slide", Note("slide"));
    Step(45);
    const glm::vec3 p = m_element->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.x, 140.f);
    EXPECT_FLOAT_EQ(p.y, 7.f) << "an axis the clip does not animate keeps its place";
    Step(30);
    EXPECT_FLOAT_EQ(m_element->transform()->localPosition().y, 7.f) << "and never drifts";
}

TEST_F(UIAnimatorTest, FirstPositionOverrideBlendsFromTheStartIntoTheAnimation) {
    m_ui->GetAnimStateFromAnimationName("Slide")->overrideFirstPosition = true;
    m_element->transform()->SetLocalPosition({40.f, 7.f, 0.f});
    m_ui->PlayAnimation("Slide", Note("slide"));
    Step(1);
    EXPECT_NEAR(m_element->transform()->localPosition().x, 40.f, 0.5f)
        << "the element starts where it stood";
    Step(45);
    EXPECT_NEAR(m_element->transform()->localPosition().x, 100.f, 0.01f)
        << "and ends at the animated position";
    EXPECT_FLOAT_EQ(m_element->transform()->localPosition().y, 7.f);
}

TEST_F(UIAnimatorTest, ReEnablingResumesTheActiveStateWhereItWas) {
    m_ui->PlayAnimation("Outro", Note("outro"));
    Step(15);
    m_element->SetActive(false);
    EXPECT_FALSE(m_animator->enabled());
    m_element->SetActive(true);
    EXPECT_TRUE(m_animator->enabled());
    EXPECT_GT(m_animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f);
    Step(20);
    EXPECT_EQ(m_calls, std::vector<std::string>{"outro"});
}

}  // namespace
}  // namespace CoreTest
