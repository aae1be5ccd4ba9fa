#pragma once
// The mesh standing in for a sphere collider (42 vertices at recursion level 1).
// Vertex order and counts are fixed because the cut colliders' shapes depend on them.

#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Mesh.h"

namespace Gorvane::ObjectSlicer::MeshGenerator {

class IcoSphere {
public:
    struct TriangleIndices {
        int V1, V2, V3;
    };
    /// An icosahedron subdivided `recursionLevel` times, every vertex at `radius` from `center`.
    static std::shared_ptr<Engine::Mesh> Create(float radius, const glm::vec3& center,
                                                int recursionLevel);
};

}  // namespace Gorvane::ObjectSlicer::MeshGenerator
