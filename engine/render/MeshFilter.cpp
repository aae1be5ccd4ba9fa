/*
 * The weak m_instance marks the mesh this filter owns, so mesh() clones only a mesh that is not
 * yet its own.
 */
#include "engine/render/MeshFilter.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(MeshFilter, "MeshFilter");

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh = std::move(mesh);
    m_instance.reset();
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    // A mesh written straight to the public m_mesh, as by scene loading, does not match m_instance
    // and so gets copied too.
    const bool own = m_mesh && !m_instance.expired() && m_instance.lock() == m_mesh;
    if (!own) {
        auto copy = m_mesh ? m_mesh->Clone() : Mesh::Create();
        if (m_mesh) copy->SetName(m_mesh->name() + " Instance");
        m_mesh = std::move(copy);
        m_instance = m_mesh;
    }
    return m_mesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh = std::move(mesh);
    m_instance = m_mesh;
}

}  // namespace Engine
