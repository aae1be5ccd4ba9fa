#pragma once
// The adapter of a collider's mesh: only the geometry is used; rebuilding a renderer from it is
// refused.

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "slicing/engine/GvEngineSliceAdapter.h"

namespace Gorvane::ObjectSlicer {

class GvSliceColliderAdapter final : public GvEngineSliceAdapter {
public:
    /// Captures `vertices` and the collider object's local-to-world matrix (with its scale) now.
    GvSliceColliderAdapter(std::vector<glm::vec3> vertices, const Engine::GameObject& object);
    /// Throws NotSupportedError.
    void RebuildMesh(std::shared_ptr<Engine::Mesh> mesh,
                     std::vector<std::shared_ptr<Engine::Material>> materials,
                     Engine::Renderer& renderer) const override;
};

}  // namespace Gorvane::ObjectSlicer
