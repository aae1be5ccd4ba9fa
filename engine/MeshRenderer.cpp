/*
 * Looks up the sibling MeshFilter on every call instead of keeping its mesh, and uses the base
 * class's bounds when there is no mesh.
 */
#include "engine/MeshRenderer.h"

#include "engine/Transform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");

std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    auto mesh = DrawnMesh();
    if (!mesh) return Renderer::bounds();
    return mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

}  // namespace Engine
