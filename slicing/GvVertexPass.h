#pragma once
// The per-vertex passes at the start of a cut: source positions to world space by an affine
// matrix, and the side of the plane of every world position. Four vertices at a time where SSE2 is
// there, with the same operations in the same order as one at a time, so the results are the same
// bits either way.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "slicing/GvPlane.h"

namespace Gorvane::ObjectSlicer {

/// Side flags of ClassifyVertices.
constexpr std::uint8_t VERTEX_POSITIVE = 1;  ///< distance above zero
constexpr std::uint8_t VERTEX_UNUSABLE = 2;  ///< a coordinate is not finite

/// out[i] = x * in[i].x + y * in[i].y + z * in[i].z + w, summed left to right, for `count`
/// vertices. `in` and `out` do not overlap.
void TransformAffine(const glm::vec3& x, const glm::vec3& y, const glm::vec3& z, const glm::vec3& w,
                     const glm::vec3* in, glm::vec3* out, std::size_t count);

/// flags[i]: VERTEX_UNUSABLE for a position with a coordinate that is not finite, else
/// VERTEX_POSITIVE when plane.GetDistanceToPoint(world[i]) > 0, else 0; distances[i]: that
/// distance. Appends to `nearPlane`, in order, every i whose distance is within `nearDistance`.
void ClassifyVertices(const GvPlane& plane, std::span<const glm::vec3> world, float nearDistance,
                      std::uint8_t* flags, float* distances, std::vector<std::int32_t>& nearPlane);

/// TransformAffine, then ClassifyVertices of the `count` positions written, in one pass over them:
/// the same positions, flags, distances and near-plane list as the two calls.
void TransformAndClassify(const glm::vec3& x, const glm::vec3& y, const glm::vec3& z,
                          const glm::vec3& w, const glm::vec3* in, glm::vec3* out,
                          std::size_t count, const GvPlane& plane, float nearDistance,
                          std::uint8_t* flags, float* distances,
                          std::vector<std::int32_t>& nearPlane);

}  // namespace Gorvane::ObjectSlicer
