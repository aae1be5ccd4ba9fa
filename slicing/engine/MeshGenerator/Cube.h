#pragma once
// The mesh standing in for a box collider so the box can be cut like any mesh.
// Vertex order and counts are fixed because the cut colliders' shapes depend on them.

#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Mesh.h"

namespace Gorvane::ObjectSlicer::MeshGenerator {

class Cube {
public:
    /// 24 vertices, four per face with the face's normal; 12 triangles.
    static std::shared_ptr<Engine::Mesh> Create(const glm::vec3& size, const glm::vec3& center);
};

}  // namespace Gorvane::ObjectSlicer::MeshGenerator
