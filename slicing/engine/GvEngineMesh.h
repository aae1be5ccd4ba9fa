#pragma once
// Conversion between the engine's run-time mesh and the slicer's plain mesh data. Materials cross
// as opaque ids through a GvMaterialTable so the slicer never holds an engine object.

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "slicing/GvMeshData.h"
#include "slicing/engine/GvMaterialTable.h"

namespace Gorvane::ObjectSlicer {

class GvEngineMesh {
public:
    /// Copies every channel, the bind poses and every submesh's triangles of `mesh`; empty
    /// channels become absent. `materials` (may be empty) are registered in `table` and listed
    /// one per entry.
    static GvMeshData FromMesh(const Engine::Mesh& mesh,
                               const std::vector<std::shared_ptr<Engine::Material>>& materials,
                               GvMaterialTable& table);
    /// Same without materials.
    static GvMeshData FromMesh(const Engine::Mesh& mesh);

    /// A new engine mesh holding every present channel and submesh of `data`, with recalculated
    /// bounds. Byte colours are used only when there are no float colours.
    static std::shared_ptr<Engine::Mesh> GenerateMesh(const GvMeshData& data,
                                                      const std::string& name = {});

    /// The engine materials of `data`'s list, resolved through `table` (an unknown id gives null).
    static std::vector<std::shared_ptr<Engine::Material>> Materials(const GvMeshData& data,
                                                                    const GvMaterialTable& table);
};

}  // namespace Gorvane::ObjectSlicer
