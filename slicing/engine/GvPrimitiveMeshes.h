#pragma once
// Small meshes standing in for primitive colliders so the collider shapes can be cut like any mesh.
// Vertex order and counts are fixed (box 24, icosphere level 1 42, capsule 12x4 98) because the
// cut colliders' shapes depend on them.

#include <glm/glm.hpp>
#include <memory>

#include "engine/Mesh.h"

namespace Gorvane::ObjectSlicer::MeshGenerator {

class Cube {
public:
    /// 24 vertices, four per face with the face's normal; 12 triangles.
    static std::shared_ptr<Engine::Mesh> Create(const glm::vec3& size, const glm::vec3& center);
};

class IcoSphere {
public:
    struct TriangleIndices {
        int V1, V2, V3;
    };
    /// An icosahedron subdivided `recursionLevel` times, every vertex at `radius` from `center`.
    static std::shared_ptr<Engine::Mesh> Create(float radius, const glm::vec3& center,
                                                int recursionLevel);
};

class Capsule {
public:
    /// `nbLong` segments around, `nbLat` rings per hemisphere; direction 0 x, 1 y, 2 z (others y).
    /// Positions and triangles only.
    static std::shared_ptr<Engine::Mesh> Create(float radius, float height, int direction,
                                                const glm::vec3& center, int nbLong, int nbLat);
};

}  // namespace Gorvane::ObjectSlicer::MeshGenerator
