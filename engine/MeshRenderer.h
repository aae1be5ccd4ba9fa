#pragma once
// Draws the mesh of the MeshFilter on the same object, submesh i with material i.

#include "engine/MeshFilter.h"
#include "engine/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
public:
    static void Reflect(FieldList& f) { Renderer::Reflect(f); }

    /// The mesh to draw: the sibling MeshFilter's shared mesh, or null.
    std::shared_ptr<Mesh> DrawnMesh() const;
    /// The mesh's bounds carried to world space.
    Bounds bounds() const override;
};

}  // namespace Engine
