#pragma once
// Advances the enabled animators of a World once per frame in its Animation phase (after
// LateUpdate), with the frame's scaled delta, or the real delta for unscaled animators.

#include <vector>

#include "engine/scene/Object.h"

namespace Engine {

class Animator;
class World;

class AnimationSystem {
public:
    /// The current World's system, attached to its frame; null without a World.
    static AnimationSystem* Current();
    void Add(Animator* animator);

private:
    void Attach(World& world);
    void Tick();
    World* m_world = nullptr;
    std::vector<Ref<Animator>> m_animators;
};

}  // namespace Engine
