/*
 * Chooses the mesh and the matching adapter for each renderer of a character. Skinned renderers
 * bring their own mesh and get the posing adapter; plain ones take theirs from the mesh filter on
 * the same object.
 */
#include "slicing/character/GvSliceableCharacterBase.h"

#include "engine/animation/Animator.h"
#include "engine/io/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "slicing/character/GvSliceSkinnedMeshAdapter.h"
#include "slicing/engine/GvSliceMeshFilterAdapter.h"

namespace Gorvane::CharacterSlicer {

void GvSliceableCharacterBase::Awake() {
    if (GetComponentInChildren<Engine::Animator>(true))
        Engine::Log::Warning("'" + gameObject()->name() +
                             "': its animator does not update in the physics step");
}

std::optional<ObjectSlicer::GvSliceableBase::AdapterAndMesh>
GvSliceableCharacterBase::GetAdapterAndMesh(Engine::Renderer& renderer) {
    if (auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(&renderer)) {
        // No value means there is nothing to cut here: a renderer without a mesh, or one of
        // another kind.
        if (!skinned->sharedMesh()) return std::nullopt;
        AdapterAndMesh out;
        out.mesh = skinned->sharedMesh();
        // The adapter captures the bones as it is built, so the pose of this moment is the one
        // that gets cut.
        out.adapter = std::make_shared<const GvSliceSkinnedMeshAdapter>(*out.mesh, *skinned);
        return out;
    }
    if (!dynamic_cast<Engine::MeshRenderer*>(&renderer)) return std::nullopt;
    auto* filter = renderer.gameObject()->GetComponent<Engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return std::nullopt;
    AdapterAndMesh out;
    out.mesh = filter->sharedMesh();
    out.adapter = std::make_shared<const ObjectSlicer::GvSliceMeshFilterAdapter>(
        out.mesh->vertices(), *renderer.gameObject());
    return out;
}

}  // namespace Gorvane::CharacterSlicer
