#pragma once
// The adapter of a mesh renderer: the object's mesh filter gets the rebuilt mesh as its own
// instance.

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "slicing/engine/GvEngineSliceAdapter.h"

namespace Gorvane::ObjectSlicer {

class GvSliceMeshFilterAdapter final : public GvEngineSliceAdapter {
public:
    /// Captures `vertices` and the object's local-to-world matrix now (main thread).
    GvSliceMeshFilterAdapter(std::vector<glm::vec3> vertices, const Engine::GameObject& object);
    void RebuildMesh(std::shared_ptr<Engine::Mesh> mesh,
                     std::vector<std::shared_ptr<Engine::Material>> materials,
                     Engine::Renderer& renderer) const override;
};

}  // namespace Gorvane::ObjectSlicer
