#pragma once
// Collider repair for ragdolls: after the colliders of both halves are repaired, each half keeps
// only the bodies that still own a collider, drops joints to bodies it no longer holds, and ties
// every body that lost its path to the half's root body back to it with a new joint.

#include "slicing/engine/StaticComponentManager.h"

namespace Gorvane::CharacterSlicer {

class CharacterComponentManagerFast final : public ObjectSlicer::StaticComponentManager {
public:
    using StaticComponentManager::StaticComponentManager;

    void OnSlicedMainThread(Engine::GameObject* resultObjNeg, Engine::GameObject* resultObjPos,
                            const std::vector<Engine::Renderer*>& renderersNeg,
                            const std::vector<Engine::Renderer*>& renderersPos) override;

    /// The root body object of `half`: the descendant named "rootChrSlr", else the first bone of
    /// its skinned renderer when that bone has a body, else the single descendant with a body.
    /// Throws InvalidOperationError when there are several or none.
    static Engine::GameObject* FindRoot(Engine::GameObject* half);
    /// Ties `body` to `to` with a fixed joint, unless a joint already connects the two.
    static void CreateJoint(Engine::Rigidbody& body, Engine::Rigidbody& to);

private:
    static void FixHalf(Engine::GameObject* half);
};

}  // namespace Gorvane::CharacterSlicer
