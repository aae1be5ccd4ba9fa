#pragma once
// Plays named states of a UI element's animator and calls back once when the requested state has
// finished. Only the states listed in `m_animStates` are known. While a state that moves the
// element plays, the element's position is kept either relative to where it stood when the state
// was requested, or blended from there into the animated position.
//
// Every request ends in exactly one callback: a request that cannot play (a state that is not
// listed or that the animator's controller lacks, no animator or a disabled one, an inactive
// element) calls back at once, and a request that replaces one whose callback is still pending
// calls that earlier callback first, so no caller waits forever. The one exception is
// `checkIsPlayingFirst` on the state already playing: that request changes nothing and is
// dropped, since the running state's own callback still comes. Main thread only.

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/Utils/BaseBehaviour.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

namespace TNCore::UI {

class UIAnimator : public Utils::BaseBehaviour {
public:
    /// One named state of the animator, as the editor lists it.
    struct UIAnimState {
        static void Reflect(Engine::FieldList& f);
        /// The engine's hash of `animationName`, computed on first use and cached.
        int GetAnimNameHash();

        std::string animationName;
        /// Animated positions are offsets added to the element's start position.
        bool isPositionRelative = false;
        /// The element blends from its start position to the animated one over the state.
        bool overrideFirstPosition = false;
        int animationNameHash = -1;
    };

    static void Reflect(Engine::FieldList& f);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    /// Plays a listed state on layer 0: cross-faded over `crossFade` seconds when above 0, else
    /// entered at normalised time `startTime`. `onFinished` runs once when the state has finished
    /// (see the class comment for requests that cannot play).
    void PlayAnimation(const std::string& name, std::function<void()> onFinished = nullptr,
                       float startTime = 0.f, bool checkIsPlayingFirst = false,
                       float crossFade = 0.f);

    bool HasAnimationStateWithName(const std::string& name) const;
    /// The first listed state with that name or hash; none when not listed.
    UIAnimState* GetAnimStateFromAnimationName(const std::string& name);
    UIAnimState* GetAnimStateFromAnimationNameHash(int hash);
    /// Appends a state with that name unless one is listed.
    void AddState(const std::string& name);
    /// Renames the state at `index` (ignored when out of range) and clears its cached hash.
    void ChangeAnimaState(int index, const std::string& name);
    const std::vector<UIAnimState>& GetAnimationList() const { return m_animStates; }
    /// The active state's name, empty when none.
    std::string GetCurrentAnim() const;

    void SetAnimator(Engine::Animator* animator);
    Engine::Animator* GetAnimator() const { return m_animator.Get(); }
    void SetAnimatorSpeed(float speed);
    /// Disables the animator.
    void StopAnimator();

    // Editor-set fields.
    std::vector<UIAnimState> m_animStates;
    Engine::Ref<Engine::Animator> m_animator;
    /// Advance the animator by 0.02 s once at start, so the first frame shows the animated pose.
    bool m_useFirstFrameHack = false;
    /// On re-enable, the active state resumes at the normalised time it had reached.
    bool m_continueAnimationOnEnable = true;
    /// The animator's enabled state whenever the element is enabled.
    bool m_turnOnAnimatorOnEnable = true;

private:
    void Subscribe();
    void Unsubscribe();
    /// After each applied pose: keeps the element's position for the active state's mode.
    void KeepPosition();
    /// Whether the clip of the state with `hash` animates the element's own position on `axis`.
    bool AnimatesOwnPosition(int hash, int axis) const;
    /// Takes the kept callback out and calls it (when there is one).
    void CallFinished();

    glm::vec3 m_startPosition{0.f};
    bool m_animStarted = false;
    std::function<void()> m_animFinishedCallback;
    std::optional<UIAnimState> m_activeUIAnimState;
    std::optional<UIAnimState> m_incomingUIAnimState;
    bool m_activeAnimHasFinished = true;
    float m_currentClipTime = 0.f;
    bool m_isOverrideFirstPosition = false;
    bool m_isRelativePosition = false;
    Engine::Ref<Engine::Animator> m_subscribed;
};

}  // namespace TNCore::UI
