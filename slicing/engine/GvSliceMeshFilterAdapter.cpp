#include "slicing/engine/GvSliceMeshFilterAdapter.h"

#include "engine/MeshFilter.h"
#include "engine/Transform.h"
#include "slicing/SliceErrors.h"

namespace Gorvane::ObjectSlicer {

GvSliceMeshFilterAdapter::GvSliceMeshFilterAdapter(std::vector<glm::vec3> vertices,
                                                   const Engine::GameObject& object)
    : GvEngineSliceAdapter(object.transform()->localToWorldMatrix(), std::move(vertices)) {}

void GvSliceMeshFilterAdapter::RebuildMesh(std::shared_ptr<Engine::Mesh> mesh,
                                           std::vector<std::shared_ptr<Engine::Material>> materials,
                                           Engine::Renderer& renderer) const {
    if (auto* filter = renderer.gameObject()->GetComponent<Engine::MeshFilter>())
        filter->SetMesh(std::move(mesh));
    renderer.SetSharedMaterials(std::move(materials));
}

GvSliceColliderAdapter::GvSliceColliderAdapter(std::vector<glm::vec3> vertices,
                                               const Engine::GameObject& object)
    : GvEngineSliceAdapter(object.transform()->localToWorldMatrix(), std::move(vertices)) {}

void GvSliceColliderAdapter::RebuildMesh(std::shared_ptr<Engine::Mesh>,
                                         std::vector<std::shared_ptr<Engine::Material>>,
                                         Engine::Renderer&) const {
    throw NotSupportedError("A collider adapter does not rebuild renderer meshes");
}

}  // namespace Gorvane::ObjectSlicer
