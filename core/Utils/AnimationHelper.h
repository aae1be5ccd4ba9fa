#pragma once
// Plays named animations of an editor-set animator on behalf of scene bindings (button and
// animation events); nothing in code calls it.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
}

namespace TNCore::Utils {

class AnimationHelper : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);

    /// Plays the animation; one already playing goes on from where it is.
    void Play(const std::string& animation);
    /// Rewinds the animation to its start, then plays it.
    void RewindThenPlay(const std::string& animation);

    /// The animator to drive; this object's own when not set.
    Engine::Ref<Engine::Animator> m_animator;

private:
    Engine::Animator* Target() const;
};

}  // namespace TNCore::Utils
