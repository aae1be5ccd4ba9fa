#pragma once
// The adapters the engine side hands to dissectors: the affine geometry captured on the main
// thread, plus the step that puts a rebuilt mesh on a renderer.

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "slicing/IGvSliceAdapter.h"

namespace Gorvane::ObjectSlicer {

class GvEngineSliceAdapter : public GvAffineSliceAdapter {
public:
    using GvAffineSliceAdapter::GvAffineSliceAdapter;
    /// Puts `mesh` and `materials` on `renderer`.
    virtual void RebuildMesh(std::shared_ptr<Engine::Mesh> mesh,
                             std::vector<std::shared_ptr<Engine::Material>> materials,
                             Engine::Renderer& renderer) const = 0;
};

/// For a mesh renderer: the object's mesh filter gets the new mesh as its own instance.
class GvSliceMeshFilterAdapter final : public GvEngineSliceAdapter {
public:
    /// Captures `vertices` and the object's local-to-world matrix now (main thread).
    GvSliceMeshFilterAdapter(std::vector<glm::vec3> vertices, const Engine::GameObject& object);
    void RebuildMesh(std::shared_ptr<Engine::Mesh> mesh,
                     std::vector<std::shared_ptr<Engine::Material>> materials,
                     Engine::Renderer& renderer) const override;
};

/// For a collider's mesh: only the geometry is used; rebuilding a renderer from it is refused.
class GvSliceColliderAdapter final : public GvEngineSliceAdapter {
public:
    GvSliceColliderAdapter(std::vector<glm::vec3> vertices, const Engine::GameObject& object);
    /// Throws NotSupportedError.
    void RebuildMesh(std::shared_ptr<Engine::Mesh> mesh,
                     std::vector<std::shared_ptr<Engine::Material>> materials,
                     Engine::Renderer& renderer) const override;
};

}  // namespace Gorvane::ObjectSlicer
