#pragma once
// A sliceable for characters: cuts skinned meshes (posed as they are now) and plain meshes.

#include "slicing/engine/GvSliceableBase.h"

namespace Gorvane::CharacterSlicer {

class GvSliceableCharacterBase : public ObjectSlicer::GvSliceableBase {
public:
    /// Warns when the object's animator does not run in the physics step (the engine's animators
    /// run after LateUpdate), since the halves' ragdoll bodies then lag one step behind the pose.
    void Awake() override;

protected:
    std::optional<AdapterAndMesh> GetAdapterAndMesh(Engine::Renderer& renderer) override;
};

}  // namespace Gorvane::CharacterSlicer
