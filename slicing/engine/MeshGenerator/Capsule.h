#pragma once
// The mesh standing in for a capsule collider (98 vertices for 12 x 4).
// Vertex order and counts are fixed because the cut colliders' shapes depend on them.

#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"
#include "slicing/GvPlane.h"
#include "slicing/SliceResult.h"

namespace Gorvane::ObjectSlicer::MeshGenerator {

class Capsule {
public:
    /// `nbLong` segments around, `nbLat` rings per hemisphere; direction 0 x, 1 y, 2 z (others y).
    /// Positions and triangles only.
    static std::shared_ptr<Engine::Mesh> Create(float radius, float height, int direction,
                                                const glm::vec3& center, int nbLong, int nbLat);
    /// Which side of `plane` a capsule of `radius` and `height` on `transform` lies on, judged
    /// from its two end points along the local y axis pushed `radius` towards and away from the
    /// plane (`direction` and `center` are not taken into account): Pos, Neg or Sliced.
    static SliceResult IntersectsPlane(const Engine::Transform& transform, float radius,
                                       float height, int direction, const glm::vec3& center,
                                       const GvPlane& plane);
};

}  // namespace Gorvane::ObjectSlicer::MeshGenerator
