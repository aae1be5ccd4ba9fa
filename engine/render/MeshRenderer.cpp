/*
 * Looks up the sibling MeshFilter's mesh anew on each call and queues one DrawItem per submesh,
 * placed by the object's local-to-world matrix.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderBackend.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");

std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    auto mesh = DrawnMesh();
    // Without a mesh the base class's bounds stand in.
    if (!mesh) return Renderer::bounds();
    return mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::CollectDraws(RenderQueue& queue, const Camera&) {
    auto mesh = DrawnMesh();
    if (mesh) AddMeshDraws(queue, mesh, transform()->localToWorldMatrix());
}

void MeshRenderer::AddMeshDraws(RenderQueue& queue, const std::shared_ptr<Mesh>& mesh,
                                const glm::mat4& model) const {
    // mesh must not be null here; CollectDraws checks it first.
    for (int i = 0; i < mesh->subMeshCount(); ++i) {
        DrawItem item;
        item.mesh = mesh;
        item.subMesh = i;
        // Submeshes beyond the material list are still queued: with 3 submeshes and 2 materials,
        // submesh 2 keeps DrawItem's default material.
        if (static_cast<std::size_t>(i) < m_materials.size())
            item.material = m_materials[static_cast<std::size_t>(i)];
        item.model = model;
        item.sortingOrder = m_sortingOrder;
        queue.Add(std::move(item));
    }
}

}  // namespace Engine
