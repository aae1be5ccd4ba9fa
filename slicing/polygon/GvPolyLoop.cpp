#include "slicing/polygon/GvPolyLoop.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace Gorvane::ObjectSlicer::Polygon {

glm::quat GvPolyLoop::ProjectionRotation(const glm::vec3& normal) {
    const glm::vec3 to(0.0f, 0.0f, -1.0f);
    const float len = glm::length(normal);
    if (!(len > 0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 from = normal / len;
    const float c = glm::dot(from, to);
    if (c < -0.999999f) return glm::quat(0.0f, 1.0f, 0.0f, 0.0f);  // half turn about x
    const glm::vec3 axis = glm::cross(from, to);
    // Half-angle form of the shortest arc: q = (1 + c, axis) normalised.
    return glm::normalize(glm::quat(1.0f + c, axis.x, axis.y, axis.z));
}

void GvPolyLoop::MakeMesh(bool right, GvEarClipper& clipper, std::vector<std::int32_t>& out) const {
    out.clear();
    std::vector<std::int32_t> ids(polyVertices2D.size());
    LoopNode<std::int32_t>* node = edgeLoop ? edgeLoop->first : nullptr;
    for (std::size_t i = 0; i < ids.size() && node != nullptr; ++i, node = node->next)
        ids[i] = node->value;
    clipper.Run(polyVertices2D, ids, right ? EarMode::LoopRight : EarMode::LoopLeft, out);
}

void GvPolyLoop::Build(LinkedLoop<std::int32_t>* loop, std::span<const glm::vec3> worldPositions,
                       const glm::vec3& normal, GvEarClipper& /*clipper*/) {
    edgeLoop = loop;
    OuterLoop = false;
    Created = false;
    m_convex = 0;
    if (loop == nullptr || loop->size <= 2) {
        polyVertices2D.clear();
        return;
    }
    const glm::quat r = ProjectionRotation(normal);
    const glm::mat3 m = glm::mat3_cast(r);
    const std::size_t n = worldPositions.size();
    // Every entry is written below: a loop of the size this one had last cut (each cut of a
    // mesh makes the same loops) keeps its entries as they are until then.
    polyVertices2D.resize(n);
    // A simple loop that walks clockwise (its convex corners turn right) bounds the face, one
    // that walks counter-clockwise is a hole: the right-turning ear-clipping pass takes the first
    // apart and barely touches the second, so the sign of the area says which pass would cut
    // more, at a fraction of the cost. A loop without area is neither; a tie counts as a hole.
    // The area is summed as the points are projected, from the closing edge (last point to
    // first) on.
    // The first two rows of m * world, summed as the matrix product sums them.
    const float m00 = m[0][0], m10 = m[1][0], m20 = m[2][0];
    const float m01 = m[0][1], m11 = m[1][1], m21 = m[2][1];
    double twice = 0.0;
    glm::vec2* const out = polyVertices2D.data();
#if defined(__SSE2__)
    // Both coordinates at once: each lane sums the same products in the same order as the
    // scalar projection below, and the area term subtracts the same two double products.
    const __m128 c0 = _mm_setr_ps(m00, m01, 0.0f, 0.0f), c1 = _mm_setr_ps(m10, m11, 0.0f, 0.0f),
                 c2 = _mm_setr_ps(m20, m21, 0.0f, 0.0f);
    auto projectLanes = [&](const glm::vec3& world) {
        return _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(world.x)), _mm_mul_ps(c1, _mm_set1_ps(world.y))),
            _mm_mul_ps(c2, _mm_set1_ps(world.z)));
    };
    __m128d a = _mm_cvtps_pd(n > 0 ? projectLanes(worldPositions[n - 1]) : _mm_setzero_ps());
    for (std::size_t i = 0; i < n; ++i) {
        const __m128 q = projectLanes(worldPositions[i]);
        _mm_storel_pi(reinterpret_cast<__m64*>(&out[i].x), q);
        const __m128d b = _mm_cvtps_pd(q);
        const __m128d products = _mm_mul_pd(a, _mm_shuffle_pd(b, b, 1));
        twice += _mm_cvtsd_f64(_mm_sub_sd(products, _mm_unpackhi_pd(products, products)));
        a = b;
    }
#else
    auto project = [=](const glm::vec3& world) {
        return glm::vec2(m00 * world.x + m10 * world.y + m20 * world.z,
                         m01 * world.x + m11 * world.y + m21 * world.z);
    };
    glm::dvec2 a(n > 0 ? project(worldPositions[n - 1]) : glm::vec2(0.0f));
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 q = project(worldPositions[i]);
        out[i] = q;
        const glm::dvec2 b(q);
        twice += a.x * b.y - a.y * b.x;
        a = b;
    }
#endif
    if (!std::isfinite(twice) || twice == 0.0) return;
    Created = true;
    OuterLoop = twice < 0.0;
    m_convex = OuterLoop ? -1 : 0;
}

}  // namespace Gorvane::ObjectSlicer::Polygon
