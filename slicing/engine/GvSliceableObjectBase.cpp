/*
 * Offers a renderer for cutting only when it is a mesh renderer whose object has a mesh filter
 * with a shared mesh; any other renderer yields nullopt.
 */
#include "slicing/engine/GvSliceableObjectBase.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "slicing/engine/GvSliceMeshFilterAdapter.h"

namespace Gorvane::ObjectSlicer {

std::optional<GvSliceableBase::AdapterAndMesh> GvSliceableObjectBase::GetAdapterAndMesh(
    Engine::Renderer& renderer) {
    if (!dynamic_cast<Engine::MeshRenderer*>(&renderer)) return std::nullopt;
    auto* filter = renderer.gameObject()->GetComponent<Engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return std::nullopt;
    AdapterAndMesh out;
    out.mesh = filter->sharedMesh();
    // Built from the vertices of the same mesh that is returned beside it, so the two match.
    out.adapter = std::make_shared<const GvSliceMeshFilterAdapter>(out.mesh->vertices(),
                                                                   *renderer.gameObject());
    return out;
}

}  // namespace Gorvane::ObjectSlicer
