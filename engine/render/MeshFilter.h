#pragma once
// Holds the mesh a MeshRenderer on the same object draws. `sharedMesh` is the shared asset;
// `mesh()` gives this filter its own copy on first use (edits then stay on this object), and
// `SetMesh` installs a mesh as this filter's own. In scene files: "mesh": "Cube" (a primitive)
// or "mesh": "Meshes/Ramp" (a mesh resource).

#include <memory>

#include "engine/render/MeshLibrary.h"
#include "engine/scene/Component.h"

namespace Engine {

class MeshFilter : public Component {
public:
    static void Reflect(FieldList& f) { f.Field("mesh", &MeshFilter::m_mesh); }

    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This filter's own mesh: a copy of the shared mesh made on first use (an empty new mesh
    /// when there is none).
    const std::shared_ptr<Mesh>& mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);

    std::shared_ptr<Mesh> m_mesh;

private:
    std::weak_ptr<Mesh> m_instance;
};

}  // namespace Engine
