#pragma once
// The mesh standing in for a capsule collider (98 vertices for 12 x 4).
// Vertex order and counts are fixed because the cut colliders' shapes depend on them.

#include <glm/glm.hpp>
#include <memory>

#include "engine/Mesh.h"

namespace Gorvane::ObjectSlicer::MeshGenerator {

class Capsule {
public:
    /// `nbLong` segments around, `nbLat` rings per hemisphere; direction 0 x, 1 y, 2 z (others y).
    /// Positions and triangles only.
    static std::shared_ptr<Engine::Mesh> Create(float radius, float height, int direction,
                                                const glm::vec3& center, int nbLong, int nbLat);
};

}  // namespace Gorvane::ObjectSlicer::MeshGenerator
