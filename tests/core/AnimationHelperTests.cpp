// The animation helper of scene bindings: play keeps a running animation going, rewind starts
// it over.

#include <memory>

#include "CoreTestSupport.h"
#include "core/Utils/AnimationHelper.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/GameObject.h"

namespace CoreTest {
namespace {

// Puts an animator with two one-second states next to the helper on one object. The controller is
// set before the helper is added.
class AnimationHelperTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        auto controller = std::make_shared<Engine::AnimatorController>();
        for (const char* name : {"Idle", "Pulse"}) {
            auto clip = std::make_shared<Engine::AnimationClip>();
            clip->name = name;
            clip->length = 1.f;
            // The scale runs from 1 to 3 over the clip's single second.
            clip->AddCurve("", "Transform", "localScale.x",
                           Engine::AnimationCurve::Linear(0, 1, 1, 3));
            controller->AddState(name, clip);
        }
        Engine::GameObject* go = Engine::GameObject::Create("Badge");
        m_animator = go->AddComponent<Engine::Animator>();
        m_animator->SetController(controller);
        m_helper = go->AddComponent<TNCore::Utils::AnimationHelper>();
    }
    // With clips of one second, normalized time equals the seconds played at normal speed.
    float Time() const { return m_animator->GetCurrentAnimatorStateInfo().normalizedTime; }

    Engine::Animator* m_animator = nullptr;
    TNCore::Utils::AnimationHelper* m_helper = nullptr;
};

TEST_F(AnimationHelperTest, PlayKeepsTheRunningAnimationAndRewindStartsItOver) {
    m_helper->Play("Pulse");
    // 15 frames of 1/60 s are 0.25 s, well above the 0.1 checked below and well before the clip's
    // end.
    for (int i = 0; i < 15; ++i) m_world->Tick(1.f / 60.f);
    EXPECT_TRUE(m_animator->GetCurrentAnimatorStateInfo().IsName("Pulse"));
    const float running = Time();
    EXPECT_GT(running, 0.1f);

    m_helper->Play("Pulse");
    // No frame runs between the two readings, so a difference could only come from Play itself.
    EXPECT_FLOAT_EQ(Time(), running);

    m_helper->RewindThenPlay("Pulse");
    EXPECT_FLOAT_EQ(Time(), 0.f);
}

TEST_F(AnimationHelperTest, WithoutAnAnimatorNothingHappens) {
    // This object has no animator, so both calls must return without touching one; the test passes
    // by getting through them.
    auto* lone = Engine::GameObject::Create("Lone")->AddComponent<TNCore::Utils::AnimationHelper>();
    lone->Play("Pulse");
    lone->RewindThenPlay("Pulse");
}

}  // namespace
}  // namespace CoreTest
