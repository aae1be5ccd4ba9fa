/*
 * Hands the vertices and the object's matrix to the affine base class, and later installs a
 * rebuilt mesh through the mesh filter beside the renderer.
 */
#include "slicing/engine/GvSliceMeshFilterAdapter.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/Transform.h"

namespace Gorvane::ObjectSlicer {

GvSliceMeshFilterAdapter::GvSliceMeshFilterAdapter(std::vector<glm::vec3> vertices,
                                                   const Engine::GameObject& object)
    : GvEngineSliceAdapter(object.transform()->localToWorldMatrix(), std::move(vertices)) {}

void GvSliceMeshFilterAdapter::RebuildMesh(std::shared_ptr<Engine::Mesh> mesh,
                                           std::vector<std::shared_ptr<Engine::Material>> materials,
                                           Engine::Renderer& renderer) const {
    // Without a mesh filter the new mesh is dropped, but the renderer still receives the
    // materials.
    if (auto* filter = renderer.gameObject()->GetComponent<Engine::MeshFilter>())
        filter->SetMesh(std::move(mesh));
    renderer.SetSharedMaterials(std::move(materials));
}

}  // namespace Gorvane::ObjectSlicer
