#pragma once
// Takes cut vertices that lie on a straight line between their neighbours along the cut out of the
// split triangles of one half's submesh, replacing the triangles around such a point by fewer ones.

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "slicing/GvTriangle.h"

namespace Gorvane::ObjectSlicer {

class GvMeshDataEditor;
struct GvOptimizerBuffers;

class MeshTriangleOptimizer {
public:
    /// Largest angle (radians) that still counts as a straight line.
    static constexpr float _angleTrashold = 0.00001f;
    static constexpr const char* _middleAndSameRoot =
        "Middle triangles found, but root vertices is the same";

    /// Chains of vertex indices, flat: chain c is points[starts[c], starts[c + 1]).
    struct Chains {
        std::vector<std::int32_t> points, starts;
    };

    /// Rewrites `gvTriangles` (one half's split triangles of the current submesh) in place.
    /// `chainPoints` / `chainStarts` are the chains of all cut edges of the half so far
    /// (meshData's CapEdges), flat as in `Chains`; they are only read. A point merged away leaves
    /// its chain: the chains as the merges leave them go to `left` when one is given.
    static void OptimizeEdgeTriangles(std::span<const std::int32_t> chainPoints,
                                      std::span<const std::int32_t> chainStarts,
                                      const GvMeshDataEditor& meshData,
                                      std::vector<GvTriangle>& gvTriangles,
                                      GvOptimizerBuffers& buffers, Chains* left = nullptr);
    /// GetAngleRad(dir1, dir2) < _angleTrashold, answered without the arc cosine (and for most
    /// bent pairs without square roots).
    static bool Straight(const glm::vec3& dir1, const glm::vec3& dir2);
    /// arccos of the cosine quotient, unclamped: a quotient that rounds above 1 gives NaN.
    static float GetAngleRad(const glm::vec3& dir1, const glm::vec3& dir2);
    /// The two vertices that follow `i1` in `tr`'s winding; false with -1 and -2 when `tr` lacks
    /// it.
    static bool GetIndexesOrdered(const GvTriangle& tr, std::int32_t i1, std::int32_t& i2,
                                  std::int32_t& i3);

private:
    class Context;
};

}  // namespace Gorvane::ObjectSlicer
