/*
 * Picks the animator anew on each call, the set one before this object's own, then starts the
 * named state; without an animator both calls do nothing.
 */
#include "core/Utils/AnimationHelper.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"

namespace TNCore::Utils {

void AnimationHelper::Reflect(Engine::FieldList& f) {
    f.Field("m_animator", &AnimationHelper::m_animator);
}

Engine::Animator* AnimationHelper::Target() const {
    if (Engine::Animator* animator = m_animator.Get()) return animator;
    return GetComponent<Engine::Animator>();
}

void AnimationHelper::Play(const std::string& animation) {
    Engine::Animator* animator = Target();
    if (!animator) return;
    // Playing at time 0 would restart a state that is already current, so Play leaves here;
    // RewindThenPlay has no such check.
    if (animator->GetCurrentAnimatorStateInfo().IsName(animation)) return;
    animator->Play(animation, -1, 0.f);
}

void AnimationHelper::RewindThenPlay(const std::string& animation) {
    if (Engine::Animator* animator = Target()) animator->Play(animation, -1, 0.f);
}

ENGINE_REGISTER_COMPONENT(AnimationHelper, "TNCore.Utils.AnimationHelper");

}  // namespace TNCore::Utils
