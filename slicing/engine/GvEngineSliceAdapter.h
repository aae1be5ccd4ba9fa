#pragma once
// The adapter the engine side hands to a dissector: the affine geometry captured on the main
// thread, plus the step that puts a rebuilt mesh on a renderer.

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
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

}  // namespace Gorvane::ObjectSlicer
