#include "slicing/GvVertexPass.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Gorvane::ObjectSlicer {
namespace {
static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "positions are packed float triples");

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// One vertex of ClassifyVertices.
inline void ClassifyOne(const glm::vec3& normal, float distance, float nearDistance,
                        const glm::vec3& w, std::size_t i, std::uint8_t* flags, float* distances,
                        std::vector<std::int32_t>& nearPlane) {
    const float d = glm::dot(normal, w) + distance;  // GvPlane::GetDistanceToPoint
    distances[i] = d;
    // A non-finite coordinate always makes the distance non-finite, so a finite distance settles
    // the check without testing the coordinates.
    const bool usable = d - d == 0.0f || Finite(w);
    flags[i] = !usable ? VERTEX_UNUSABLE : (d > 0.0f ? VERTEX_POSITIVE : 0);
    if (std::abs(d) <= nearDistance) [[unlikely]]
        nearPlane.push_back(std::int32_t(i));
}

#if defined(__SSE2__)
/// Four packed positions (12 floats at p) as their x, y and z lanes.
inline void Load4(const float* p, __m128& x, __m128& y, __m128& z) {
    const __m128 a = _mm_loadu_ps(p);                                // x0 y0 z0 x1
    const __m128 b = _mm_loadu_ps(p + 4);                            // y1 z1 x2 y2
    const __m128 c = _mm_loadu_ps(p + 8);                            // z2 x3 y3 z3
    const __m128 t = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 0, 3, 2));  // x2 y2 z2 x3
    x = _mm_shuffle_ps(a, t, _MM_SHUFFLE(3, 0, 3, 0));
    const __m128 u = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1));  // y0 z0 y1 z1
    const __m128 v = _mm_shuffle_ps(t, c, _MM_SHUFFLE(3, 2, 2, 1));  // y2 z2 y3 z3
    y = _mm_shuffle_ps(u, v, _MM_SHUFFLE(2, 0, 2, 0));
    z = _mm_shuffle_ps(u, v, _MM_SHUFFLE(3, 1, 3, 1));
}

/// The inverse of Load4.
inline void Store4(float* p, __m128 x, __m128 y, __m128 z) {
    const __m128 xyLow = _mm_unpacklo_ps(x, y);                                  // x0 y0 x1 y1
    const __m128 xyHigh = _mm_unpackhi_ps(x, y);                                 // x2 y2 x3 y3
    const __m128 zx0 = _mm_shuffle_ps(z, xyLow, _MM_SHUFFLE(2, 2, 0, 0));        // z0 z0 x1 x1
    const __m128 yz1 = _mm_shuffle_ps(xyLow, z, _MM_SHUFFLE(1, 1, 3, 3));        // y1 y1 z1 z1
    const __m128 zx2 = _mm_shuffle_ps(z, xyHigh, _MM_SHUFFLE(2, 2, 2, 2));       // z2 z2 x3 x3
    const __m128 yz3 = _mm_shuffle_ps(xyHigh, z, _MM_SHUFFLE(3, 3, 3, 3));       // y3 y3 z3 z3
    _mm_storeu_ps(p, _mm_shuffle_ps(xyLow, zx0, _MM_SHUFFLE(2, 0, 1, 0)));       // x0 y0 z0 x1
    _mm_storeu_ps(p + 4, _mm_shuffle_ps(yz1, xyHigh, _MM_SHUFFLE(1, 0, 2, 0)));  // y1 z1 x2 y2
    _mm_storeu_ps(p + 8, _mm_shuffle_ps(zx2, yz3, _MM_SHUFFLE(2, 0, 2, 0)));     // z2 x3 y3 z3
}
#endif
}  // namespace

namespace {
/// TransformAffine's loop; `block(ox, oy, oz, i)` sees each block of four results (vertices i to
/// i + 3, one coordinate a register) and `one(i)` each single one, after they are written.
template <class Block, class One>
[[gnu::always_inline]] inline void TransformEach(const glm::vec3& x, const glm::vec3& y,
                                                 const glm::vec3& z, const glm::vec3& w,
                                                 const glm::vec3* in, glm::vec3* out,
                                                 std::size_t count, Block&& block, One&& one) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Lane k of each row holds one coordinate of four vertices; each output coordinate is the same
    // sum of the same products as below.
    const __m128 xx = _mm_set1_ps(x.x), xy = _mm_set1_ps(x.y), xz = _mm_set1_ps(x.z);
    const __m128 yx = _mm_set1_ps(y.x), yy = _mm_set1_ps(y.y), yz = _mm_set1_ps(y.z);
    const __m128 zx = _mm_set1_ps(z.x), zy = _mm_set1_ps(z.y), zz = _mm_set1_ps(z.z);
    const __m128 wx = _mm_set1_ps(w.x), wy = _mm_set1_ps(w.y), wz = _mm_set1_ps(w.z);
    const float* src = &in[0].x;
    float* dst = &out[0].x;
    for (; i + 4 <= count; i += 4, src += 12, dst += 12) {
        __m128 px, py, pz;
        Load4(src, px, py, pz);
        const __m128 ox = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(xx, px), _mm_mul_ps(yx, py)), _mm_mul_ps(zx, pz)), wx);
        const __m128 oy = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(xy, px), _mm_mul_ps(yy, py)), _mm_mul_ps(zy, pz)), wy);
        const __m128 oz = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(xz, px), _mm_mul_ps(yz, py)), _mm_mul_ps(zz, pz)), wz);
        Store4(dst, ox, oy, oz);
        block(ox, oy, oz, i);
    }
#endif
    for (; i < count; ++i) {
        const glm::vec3 p = in[i];
        out[i] = x * p.x + y * p.y + z * p.z + w;
        one(i);
    }
}
}  // namespace

void TransformAffine(const glm::vec3& x, const glm::vec3& y, const glm::vec3& z, const glm::vec3& w,
                     const glm::vec3* in, glm::vec3* out, std::size_t count) {
    if (count == 0) return;  // the lists may be null then
    TransformEach(
        x, y, z, w, in, out, count, [](auto, auto, auto, std::size_t) {}, [](std::size_t) {});
}

namespace {
/// The plane and the output lists of ClassifyVertices, held in locals, so that the flag stores
/// (bytes, which may alias anything) do not make the compiler read them again for every vertex.
struct Classifier {
    glm::vec3 normal;
    float distance, nearDistance;
    std::uint8_t* flags;
    float* distances;
    std::vector<std::int32_t>& nearPlane;
#if defined(__SSE2__)
    __m128 nx, ny, nz, dd, near, magnitude;
#endif

    Classifier(const GvPlane& plane, float nearDist, std::uint8_t* f, float* ds,
               std::vector<std::int32_t>& n)
        : normal(plane.normal),
          distance(plane.distance),
          nearDistance(nearDist),
          flags(f),
          distances(ds),
          nearPlane(n) {
#if defined(__SSE2__)
        nx = _mm_set1_ps(normal.x);
        ny = _mm_set1_ps(normal.y);
        nz = _mm_set1_ps(normal.z);
        dd = _mm_set1_ps(distance);
        near = _mm_set1_ps(nearDistance);
        magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
#endif
    }
    void One(const glm::vec3& w, std::size_t i) {
        ClassifyOne(normal, distance, nearDistance, w, i, flags, distances, nearPlane);
    }
#if defined(__SSE2__)
    /// Vertices i to i + 3, whose coordinates are the lanes of x, y and z (world[i] on).
    [[gnu::always_inline]] void Four(__m128 x, __m128 y, __m128 z, const glm::vec3* world,
                                     std::size_t i) {
        // The four flag bytes of each positive-side pattern, lane 0 first.
        static constexpr std::uint32_t SIDES[16] = {0x00000000, 0x00000001, 0x00000100, 0x00000101,
                                                    0x00010000, 0x00010001, 0x00010100, 0x00010101,
                                                    0x01000000, 0x01000001, 0x01000100, 0x01000101,
                                                    0x01010000, 0x01010001, 0x01010100, 0x01010101};
        // glm::dot(normal, w) + distance, lane by lane.
        const __m128 d = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, x), _mm_mul_ps(ny, y)), _mm_mul_ps(nz, z)), dd);
        _mm_storeu_ps(distances + i, d);
        if (_mm_movemask_ps(_mm_cmpeq_ps(_mm_sub_ps(d, d), _mm_setzero_ps())) != 0xf) [[unlikely]] {
            // A distance that is not finite: its coordinates decide, one vertex at a time.
            for (std::size_t k = 0; k < 4; ++k) One(world[k], i + k);
            return;
        }
        // Little-endian byte order puts lane 0's flag first.
        const std::uint32_t sides = SIDES[_mm_movemask_ps(_mm_cmpgt_ps(d, _mm_setzero_ps()))];
        std::memcpy(flags + i, &sides, sizeof sides);
        const int nearMask = _mm_movemask_ps(_mm_cmple_ps(_mm_and_ps(d, magnitude), near));
        if (nearMask != 0) [[unlikely]] {
            for (int k = 0; k < 4; ++k) {
                if (nearMask & (1 << k)) nearPlane.push_back(std::int32_t(i) + k);
            }
        }
    }
#endif
};
}  // namespace

void ClassifyVertices(const GvPlane& plane, std::span<const glm::vec3> world, float nearDistance,
                      std::uint8_t* flags, float* distances, std::vector<std::int32_t>& nearPlane) {
    const std::size_t n = world.size();
    if (n == 0) return;  // the lists may be null then
    Classifier classify(plane, nearDistance, flags, distances, nearPlane);
    std::size_t i = 0;
#if defined(__SSE2__)
    const float* src = &world[0].x;
    for (; i + 4 <= n; i += 4, src += 12) {
        __m128 x, y, z;
        Load4(src, x, y, z);
        classify.Four(x, y, z, &world[i], i);
    }
#endif
    for (; i < n; ++i) classify.One(world[i], i);
}

void TransformAndClassify(const glm::vec3& x, const glm::vec3& y, const glm::vec3& z,
                          const glm::vec3& w, const glm::vec3* in, glm::vec3* out,
                          std::size_t count, const GvPlane& plane, float nearDistance,
                          std::uint8_t* flags, float* distances,
                          std::vector<std::int32_t>& nearPlane) {
    if (count == 0) return;  // the lists may be null then
    // The sides of four transformed positions while they are still in registers.
    Classifier classify(plane, nearDistance, flags, distances, nearPlane);
#if defined(__SSE2__)
    auto four = [&](__m128 ox, __m128 oy, __m128 oz, std::size_t i) {
        classify.Four(ox, oy, oz, out + i, i);
    };
#else
    auto four = [](auto, auto, auto, std::size_t) {};  // without SSE2 there are no blocks
#endif
    TransformEach(x, y, z, w, in, out, count, four,
                  [&](std::size_t i) { classify.One(out[i], i); });
}

}  // namespace Gorvane::ObjectSlicer
