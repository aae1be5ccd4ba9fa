#pragma once
// Draws the mesh of the MeshFilter on the same object, submesh i with material i.

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
public:
    static void Reflect(FieldList& f) { Renderer::Reflect(f); }

    /// The mesh to draw: the sibling MeshFilter's shared mesh, or null.
    std::shared_ptr<Mesh> DrawnMesh() const;
    /// The mesh's bounds carried to world space.
    Bounds bounds() const override;
    void CollectDraws(RenderQueue& queue, const Camera& camera) override;

    /// Adds one item per submesh of `mesh` drawn with `model` and this renderer's materials.
    void AddMeshDraws(RenderQueue& queue, const std::shared_ptr<Mesh>& mesh,
                      const glm::mat4& model) const;
};

}  // namespace Engine
