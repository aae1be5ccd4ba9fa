#pragma once
// Plays the states of an AnimatorController on its object: each frame (in the Animation phase,
// after LateUpdate) the current state advances by the frame's delta times the state's and the
// animator's speed, the clip's curves are applied to the bound properties, the events passed are
// sent to the object's components, and transitions are taken. A non-looping state holds its last
// pose once its normalised time reaches 1; its normalised time keeps growing, so "finished" is
// `normalizedTime >= 1`. Play switches at once; CrossFade blends from the pose at the moment it is
// called. Update(dt) advances by hand (also while disabled, as an explicit request).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

namespace Engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    /// Seconds played divided by the clip length (1 for a clip of length 0 once entered).
    float normalizedTime = 0.f;
    float length = 0.f;
    float speed = 1.f;
    bool loop = false;
    /// Whether the state has this name (short name or "Base Layer.name").
    bool IsName(const std::string& name) const;
};

class Animator final : public Behaviour {
public:
    enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

    static void Reflect(FieldList& f);
    void OnEnable() override;

    /// Hash of a state name (CRC-32 of its bytes, as a signed 32-bit number).
    static int StringToHash(const std::string& name);

    const std::shared_ptr<const AnimatorController>& controller() const;
    void SetController(std::shared_ptr<const AnimatorController> controller);

    /// Enters a state at a normalised time; unknown names are logged and ignored.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.f);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = 0.f);
    /// Enters a state blending over `duration` seconds from the current pose.
    void CrossFade(const std::string& stateName, float duration, int layer = -1,
                   float normalizedTime = 0.f);
    void CrossFadeInFixedTime(const std::string& stateName, float duration) {
        CrossFade(stateName, duration);
    }
    bool HasState(int layer, int stateHash) const;

    /// The state playing (layer 0 only; other layers read as empty). No state: all zero.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const { return layer == 0 && m_blendFrom >= 0; }

    float speed() const { return m_speed; }
    void SetSpeed(float s) { m_speed = s; }

    void SetTrigger(const std::string& name) { m_triggers[name] = true; }
    void ResetTrigger(const std::string& name) { m_triggers.erase(name); }
    void SetBool(const std::string& name, bool v) { m_bools[name] = v; }
    bool GetBool(const std::string& name) const;

    /// Advances by `deltaSeconds` (before speeds) and applies the pose.
    void Update(float deltaSeconds);

    /// Raised after each pose is applied (for components that adjust the animated pose).
    Event<> onAnimated;

    AssetPath m_controller;
    float m_speed = 1.f;
    UpdateMode m_updateMode = UpdateMode::Normal;

private:
    friend class AnimationSystem;
    void Enter(int state, float normalizedTime, float blend);
    void Apply();
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeStart);
    bool TakeTransition();
    float StateTime(int state, float seconds) const;

    mutable std::shared_ptr<const AnimatorController> m_loaded;
    mutable std::string m_loadedPath;
    int m_state = -1;
    long m_serial = 0;       // changes whenever a state is entered
    float m_time = 0.f;      // seconds into the current state (before wrapping)
    bool m_entered = false;  // the state started and its first update has not run yet
    int m_blendFrom = -1;
    float m_blendDuration = 0.f;
    float m_blendElapsed = 0.f;
    std::vector<float> m_blendStart;  // per curve of the entered clip: value when the fade began
    std::map<std::string, bool> m_triggers;
    std::map<std::string, bool> m_bools;
    std::string m_reportedMissing;
};

}  // namespace Engine
