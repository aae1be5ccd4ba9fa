#pragma once
// The mesh of one cap face. After the cut its `triangles` index the half's final vertex list.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "slicing/GvMeshData.h"

namespace Gorvane::ObjectSlicer::Polygon {

class PolyMeshData {
public:
    std::vector<glm::vec3> vertices;  ///< local space of the cut mesh
    std::vector<glm::vec3> normals;   ///< one per vertex
    std::vector<glm::vec2> uv;        ///< one per vertex
    std::vector<std::int32_t> triangles;
    std::vector<GvBoneWeight> boneWeights;  ///< one per vertex, or empty without bone weights
    std::vector<glm::vec4> tangents;        ///< one per vertex, or empty without tangents
};

}  // namespace Gorvane::ObjectSlicer::Polygon
