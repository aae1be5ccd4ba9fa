/*
 * Plays listed animator states by name, calls back when a requested one is over, and corrects the
 * element's position meanwhile. PlayAnimation stores a request as incoming; Update makes it active
 * once the animator has really entered that state, then watches for its end. KeepPosition runs
 * from the animator's onAnimated event and relies on the start position, flags and clip time that
 * those two methods maintain. States are matched to the animator by name hash, cached in each
 * UIAnimState.
 */
#include "core/UI/UIAnimator.h"

#include <limits>
#include <utility>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace TNCore::UI {

namespace {
constexpr float FIRST_FRAME_STEP = 0.02f;
}

void UIAnimator::UIAnimState::Reflect(Engine::FieldList& f) {
    f.Field("animationName", &UIAnimState::animationName)
        .Field("isPositionRelative", &UIAnimState::isPositionRelative)
        .Field("overrideFirstPosition", &UIAnimState::overrideFirstPosition);
}

// The hash is computed on first use, with -1 meaning not yet known. Code that changes
// animationName must set it back to -1, as ChangeAnimaState does, or the old state is still
// matched.
int UIAnimator::UIAnimState::GetAnimNameHash() {
    if (animationNameHash == -1) animationNameHash = Engine::Animator::StringToHash(animationName);
    return animationNameHash;
}

void UIAnimator::Reflect(Engine::FieldList& f) {
    f.Field("m_animStates", &UIAnimator::m_animStates)
        .Field("m_animator", &UIAnimator::m_animator)
        .Field("m_useFirstFrameHack", &UIAnimator::m_useFirstFrameHack)
        .Field("m_continueAnimationOnEnable", &UIAnimator::m_continueAnimationOnEnable)
        .Field("m_turnOnAnimatorOnEnable", &UIAnimator::m_turnOnAnimatorOnEnable);
}

void UIAnimator::Awake() {
    // An animator set in the editor wins over the one on this object.
    if (!m_animator) m_animator = GetComponent<Engine::Animator>();
    Subscribe();
}

void UIAnimator::Start() {
    if (m_useFirstFrameHack) {
        if (Engine::Animator* animator = m_animator.Get()) animator->Update(FIRST_FRAME_STEP);
    }
}

void UIAnimator::OnEnable() {
    Engine::Animator* animator = m_animator.Get();
    if (!animator) return;
    // With the switch off this disables the animator, and PlayAnimation then answers its callers
    // at once without playing.
    animator->SetEnabled(m_turnOnAnimatorOnEnable);
    // Re-enters the active state at the time Update last recorded, so one left at 0.4 goes on from
    // 0.4 instead of restarting.
    if (m_activeUIAnimState && m_continueAnimationOnEnable)
        animator->Play(m_activeUIAnimState->GetAnimNameHash(), 0, m_currentClipTime);
}

void UIAnimator::OnDisable() {
    if (Engine::Animator* animator = m_animator.Get()) animator->SetEnabled(false);
}

void UIAnimator::OnDestroy() {
    // The handler captures `this`, so it must be off the animator before this component goes.
    Unsubscribe();
    BaseBehaviour::OnDestroy();
}

// Moves the position handler along with the animator; null just detaches it.
void UIAnimator::SetAnimator(Engine::Animator* animator) {
    Unsubscribe();
    m_animator = animator;
    Subscribe();
}

void UIAnimator::Subscribe() {
    Engine::Animator* animator = m_animator.Get();
    // m_subscribed records which animator holds the handler, so a repeated call does not add it
    // twice.
    if (!animator || m_subscribed.Get() == animator) return;
    animator->onAnimated.Add(Engine::HandlerKey(this), [this] { KeepPosition(); });
    m_subscribed = animator;
}

void UIAnimator::Unsubscribe() {
    // Goes by m_subscribed, not m_animator, so the handler leaves the animator that received it
    // even if the field has changed since.
    if (Engine::Animator* animator = m_subscribed.Get())
        animator->onAnimated.Remove(Engine::HandlerKey(this));
    m_subscribed.Reset();
}

void UIAnimator::SetAnimatorSpeed(float speed) {
    if (Engine::Animator* animator = m_animator.Get()) animator->SetSpeed(speed);
}

// Does not fire a waiting callback; until the animator is enabled again, new PlayAnimation
// requests are answered without playing.
void UIAnimator::StopAnimator() {
    if (Engine::Animator* animator = m_animator.Get()) animator->SetEnabled(false);
}

bool UIAnimator::HasAnimationStateWithName(const std::string& name) const {
    for (const UIAnimState& state : m_animStates) {
        if (state.animationName == name) return true;
    }
    return false;
}

// The pointer goes into m_animStates, so an AddState call can leave it dangling.
UIAnimator::UIAnimState* UIAnimator::GetAnimStateFromAnimationName(const std::string& name) {
    for (UIAnimState& state : m_animStates) {
        if (state.animationName == name) return &state;
    }
    return nullptr;
}

UIAnimator::UIAnimState* UIAnimator::GetAnimStateFromAnimationNameHash(int hash) {
    for (UIAnimState& state : m_animStates) {
        if (state.GetAnimNameHash() == hash) return &state;
    }
    return nullptr;
}

void UIAnimator::AddState(const std::string& name) {
    if (HasAnimationStateWithName(name)) return;
    UIAnimState state;
    state.animationName = name;
    m_animStates.push_back(std::move(state));
}

void UIAnimator::ChangeAnimaState(int index, const std::string& name) {
    if (index < 0 || index >= static_cast<int>(m_animStates.size())) return;
    m_animStates[index].animationName = name;
    // Forces the hash to be computed again from the new name. The active and incoming states are
    // copies and keep the old one.
    m_animStates[index].animationNameHash = -1;
}

// While a request is still incoming this names the previous state, or is empty if there was none.
std::string UIAnimator::GetCurrentAnim() const {
    return m_activeUIAnimState ? m_activeUIAnimState->animationName : std::string();
}

// The callback is taken out and cleared before it runs, so it may call PlayAnimation and the
// callback stored there is not wiped afterwards.
void UIAnimator::CallFinished() {
    std::function<void()> callback = std::move(m_animFinishedCallback);
    m_animFinishedCallback = nullptr;
    if (callback) callback();
}

void UIAnimator::PlayAnimation(const std::string& name, std::function<void()> onFinished,
                               float startTime, bool checkIsPlayingFirst, float crossFade) {
    Engine::Animator* animator = m_animator.Get();
    // A request that cannot play answers at once: its caller must not wait for a state that
    // never runs.
    if (!animator || !animator->enabled()) {
        if (onFinished) onFinished();
        return;
    }
    if (checkIsPlayingFirst && animator->GetCurrentAnimatorStateInfo(0).IsName(name)) return;
    if (!gameObject()->activeInHierarchy()) {
        if (onFinished) onFinished();
        return;
    }
    UIAnimState* state = GetAnimStateFromAnimationName(name);
    if (!state) {
        if (onFinished) onFinished();
        return;
    }
    // A listed state that the controller lacks never becomes current, so its wait would never
    // end (a pop-up's outro would keep it open for good).
    if (!animator->HasState(0, state->GetAnimNameHash())) {
        if (onFinished) onFinished();
        return;
    }
    // The replaced request is answered before the new one is kept, so it is never lost.
    UIAnimState requested = *state;
    // The state was copied first because this callback may alter m_animStates and invalidate
    // `state`.
    CallFinished();
    // The callback may have removed or stopped this element.
    if (IsDestroyed() || !m_animator.Get()) {
        if (onFinished) onFinished();
        return;
    }
    m_animFinishedCallback = std::move(onFinished);
    m_incomingUIAnimState = requested;
    // The position at the moment of the request is the base for KeepPosition's corrections.
    m_startPosition = transform()->localPosition();
    m_isRelativePosition = requested.isPositionRelative;
    m_isOverrideFirstPosition = requested.overrideFirstPosition;
    if (crossFade > 0.f) {
        animator->CrossFade(requested.animationName, crossFade, 0, startTime);
    } else {
        // The copied hash is already filled in, because the HasState check computed it before the
        // copy was made.
        animator->Play(requested.animationNameHash, 0, startTime);
    }
    // Until Update sees the state become current, KeepPosition works with time 0.
    m_animStarted = false;
    m_currentClipTime = 0.f;
}

void UIAnimator::Update() {
    Engine::Animator* animator = m_animator.Get();
    if (!animator) return;
    const Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    m_currentClipTime = info.normalizedTime;

    if (m_incomingUIAnimState) {
        if (info.shortNameHash == m_incomingUIAnimState->GetAnimNameHash()) {
            m_activeUIAnimState = std::move(m_incomingUIAnimState);
            // A moved-from optional still holds a value, so without the reset the request would
            // seem to be incoming forever.
            m_incomingUIAnimState.reset();
            m_activeAnimHasFinished = false;
            m_animStarted = true;
            m_isRelativePosition = m_activeUIAnimState->isPositionRelative;
            m_isOverrideFirstPosition = m_activeUIAnimState->overrideFirstPosition;
        }
        // Returns while still waiting too, so the end of the previous state cannot fire the new
        // request's callback.
        return;
    }

    const int activeHash = m_activeUIAnimState ? m_activeUIAnimState->GetAnimNameHash() : -1;
    if (!m_activeAnimHasFinished) {
        const bool left = info.shortNameHash != activeHash;
        const bool ended = info.normalizedTime >= 1.f;
        // The limit is the smallest positive normal float, so this catches states of practically
        // zero length, which count as finished at the first check.
        const bool empty = info.length <= std::numeric_limits<float>::min();
        if (left || ended || empty) {
            // Set before the callback, so the same ending is not reported again next frame.
            m_activeAnimHasFinished = true;
            CallFinished();
            // The callback may have destroyed this element.
            if (IsDestroyed()) return;
        }
    }

    // States entered by the animator's own transitions are tracked too (without a callback).
    if (info.shortNameHash != activeHash) {
        // A state missing from the list is ignored and the old active one stays. m_startPosition
        // is not taken anew, so an adopted relative state builds on its last value.
        if (UIAnimState* adopted = GetAnimStateFromAnimationNameHash(info.shortNameHash)) {
            m_activeUIAnimState = *adopted;
            m_activeAnimHasFinished = false;
            m_isRelativePosition = adopted->isPositionRelative;
            m_isOverrideFirstPosition = adopted->overrideFirstPosition;
        }
    }
}

// Tells whether the state's clip has a position curve for this axis with an empty path. Without a
// controller, state or clip the answer is false, and KeepPosition leaves the axis alone.
bool UIAnimator::AnimatesOwnPosition(int hash, int axis) const {
    const Engine::Animator* animator = m_animator.Get();
    if (!animator || !animator->controller()) return false;
    const Engine::AnimatorController& controller = *animator->controller();
    const int index = controller.FindState(hash);
    if (index < 0 || !controller.states[index].clip) return false;
    static const char* const TRANSFORM_AXES[] = {"localPosition.x", "localPosition.y",
                                                 "localPosition.z"};
    static const char* const RECT_AXES[] = {"anchoredPosition.x", "anchoredPosition.y", ""};
    for (const auto& binding : controller.states[index].clip->curves) {
        if (!binding.path.empty()) continue;
        if (binding.type == "Transform" && binding.property == TRANSFORM_AXES[axis]) return true;
        if (binding.type == "RectTransform" && binding.property == RECT_AXES[axis]) return true;
    }
    return false;
}

void UIAnimator::KeepPosition() {
    if (!m_isRelativePosition && !m_isOverrideFirstPosition) return;
    // An incoming state goes first because PlayAnimation has already set the flags to match it.
    // The reference is const, so the hash is worked out below without GetAnimNameHash, which
    // writes its cache.
    const std::optional<UIAnimState>& state =
        m_incomingUIAnimState ? m_incomingUIAnimState : m_activeUIAnimState;
    if (!state) return;
    // Only the axes the state's clip writes are adjusted: an axis the clip leaves alone already
    // holds the element's own position, and adding the start position to it again each frame
    // would make the element drift.
    const int hash = state->animationNameHash == -1
                         ? Engine::Animator::StringToHash(state->animationName)
                         : state->animationNameHash;
    const glm::vec3 animated = transform()->localPosition();
    glm::vec3 kept = animated;
    const float t = m_animStarted ? m_currentClipTime : 0.f;
    for (int axis = 0; axis < 3; ++axis) {
        if (!AnimatesOwnPosition(hash, axis)) continue;
        // When both flags are set, relative wins.
        if (m_isRelativePosition) {
            // The clip's value is an offset from the start: start 100 and animated -20 give 80.
            kept[axis] = animated[axis] + m_startPosition[axis];
        } else {
            // Fades from the start position into the clip's own path. With start 100 and animated
            // 20, t = 0 gives 100, t = 0.5 gives 60 and t = 1 gives 20; the clamp keeps later
            // times on the clip's value.
            kept[axis] = animated[axis] + glm::mix(m_startPosition[axis] - animated[axis], 0.f,
                                                   glm::clamp(t, 0.f, 1.f));
        }
    }
    transform()->SetLocalPosition(kept);
}

ENGINE_REGISTER_COMPONENT(UIAnimator, "TNCore.UI.UIAnimator");

}  // namespace TNCore::UI
