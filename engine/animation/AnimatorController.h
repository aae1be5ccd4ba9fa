#pragma once
// The state machine an Animator runs: named states, each playing one clip at a speed, the state
// entered first, and transitions. A transition leaves its state (or any state, "from": "*") when
// its conditions hold (triggers set, bools equal) and, with an exit time, once the state's
// normalised time reached it; it blends over `duration` seconds into the target.
// Controller files (JSON) load by asset path:
//   {"defaultState": "Intro",
//    "states": [{"name": "Intro", "clip": "Animations/PopupIntro.anim.json", "speed": 1},
//               {"name": "Idle", "clip": "Animations/Idle.anim.json"},
//               {"name": "Outro", "clip": "Animations/PopupOutro.anim.json"}],
//    "transitions": [{"from": "Intro", "to": "Idle", "exitTime": 1.0, "duration": 0},
//                    {"from": "*", "to": "Outro", "trigger": "Close"}]}
// A missing or malformed file gives a controller without states (logged with the reason).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Engine {

class AnimatorController {
public:
    struct State {
        std::string name;
        int nameHash = 0;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.f;
    };
    struct Condition {
        enum class Kind { Trigger, BoolTrue, BoolFalse } kind = Kind::Trigger;
        std::string parameter;
    };
    struct Transition {
        int from = -1;  // state index; -1: any state
        int to = 0;
        std::optional<float> exitTime;  // normalised
        float duration = 0.f;           // seconds of blend
        std::vector<Condition> conditions;
    };

    std::string name;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    static std::shared_ptr<const AnimatorController> Load(const std::string& assetPath);
    static std::shared_ptr<AnimatorController> Parse(const std::string& text,
                                                     const std::string& name, std::string* error);

    /// Adds a state (code-built controllers); returns its index.
    int AddState(const std::string& stateName, std::shared_ptr<const AnimationClip> clip,
                 float speed = 1.f);
    /// Index of a state by name or hash; -1 when absent.
    int FindState(const std::string& stateName) const;
    int FindState(int hash) const;
};

}  // namespace Engine
