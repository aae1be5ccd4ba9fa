// The vertex passes at the start of a cut (world transform, side of the plane) against the plain
// one-vertex-at-a-time arithmetic, on random positions with the awkward values mixed in: points on
// and near the plane, coordinates that are not finite and ones whose distance overflows. Lengths
// around the four-vertex blocks check the tails.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "slicing/GvVertexPass.h"
#include "slicing/IGvSliceAdapter.h"

using namespace Gorvane::ObjectSlicer;

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

/// Same bits, or both not a number (which NaN a sum keeps may depend on the operand order).
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// Random positions; about one in six is awkward (on or next to the plane, not finite, or huge).
std::vector<glm::vec3> Positions(std::size_t count, const GvPlane& plane, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> kind(0, 17);
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < count; ++i) {
        glm::vec3 p(unit(rng), unit(rng), unit(rng));
        switch (kind(rng)) {
            case 0:  // on the plane, as far as rounding lets it
                p -= plane.normal * plane.GetDistanceToPoint(p);
                break;
            case 1:  // within or just outside the near distance
                p -= plane.normal * (plane.GetDistanceToPoint(p) - 1.4e-4f * unit(rng));
                break;
            case 2:
                p.y = NaN;
                break;
            case 3:
                p.z = unit(rng) < 0 ? -INF : INF;
                break;
            case 4:  // finite, but the distance overflows
                p = glm::vec3(3e38f, 3e38f, -3e38f) * (unit(rng) < 0 ? -1.0f : 1.0f);
                break;
            default:
                break;
        }
        out.push_back(p);
    }
    return out;
}

std::vector<std::size_t> Lengths() {
    return {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 15, 16, 17, 999};
}

}  // namespace

TEST(VertexPass, TransformMatchesThePlainSumOnEveryLength) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-2.0f, 2.0f);
    const GvPlane plane(glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f)), 0.1f);
    for (std::size_t count : Lengths()) {
        const glm::vec3 x(unit(rng), unit(rng), unit(rng)), y(unit(rng), unit(rng), unit(rng)),
            z(unit(rng), unit(rng), unit(rng)), w(unit(rng), unit(rng), unit(rng));
        const std::vector<glm::vec3> in = Positions(count, plane, rng);
        std::vector<glm::vec3> out(count + 1, glm::vec3(7.0f));  // one past the end stays
        TransformAffine(x, y, z, w, in.data(), out.data(), count);
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec3 p = in[i];
            const glm::vec3 plain = x * p.x + y * p.y + z * p.z + w;
            for (int c = 0; c < 3; ++c) {
                ASSERT_TRUE(SameFloat(out[i][c], plain[c]))
                    << "length " << count << " vertex " << i << " coordinate " << c;
            }
        }
        EXPECT_EQ(out[count], glm::vec3(7.0f)) << "length " << count;
    }
}

TEST(VertexPass, SidesAndNearPointsMatchThePlainTestOnEveryLength) {
    std::mt19937 rng(9);
    constexpr float NEAR = 1.5e-4f;
    int positive = 0, unusable = 0, nearCount = 0;
    for (std::size_t count : Lengths()) {
        const GvPlane plane(
            glm::normalize(glm::vec3(std::uniform_real_distribution<float>(-1, 1)(rng), 1.0f,
                                     std::uniform_real_distribution<float>(-1, 1)(rng))),
            std::uniform_real_distribution<float>(-0.5f, 0.5f)(rng));
        const std::vector<glm::vec3> world = Positions(count, plane, rng);
        std::vector<std::uint8_t> flags(count + 1, 0xee);  // one past the end stays
        std::vector<float> distances(count + 1, 7.0f);
        std::vector<std::int32_t> nearPlane = {-5};  // appended to, not replaced
        ClassifyVertices(plane, world, NEAR, flags.data(), distances.data(), nearPlane);
        std::vector<std::int32_t> plainNear = {-5};
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec3 p = world[i];
            const float d = plane.GetDistanceToPoint(p);
            const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            const std::uint8_t plain =
                !finite ? VERTEX_UNUSABLE : (d > 0.0f ? VERTEX_POSITIVE : std::uint8_t(0));
            ASSERT_EQ(flags[i], plain) << "length " << count << " vertex " << i;
            ASSERT_TRUE(SameFloat(distances[i], d)) << "length " << count << " vertex " << i;
            if (std::abs(d) <= NEAR) plainNear.push_back(std::int32_t(i));
            positive += plain == VERTEX_POSITIVE;
            unusable += plain == VERTEX_UNUSABLE;
        }
        EXPECT_EQ(flags[count], 0xee) << "length " << count;
        EXPECT_EQ(distances[count], 7.0f) << "length " << count;
        EXPECT_EQ(nearPlane, plainNear) << "length " << count;
        nearCount += int(plainNear.size()) - 1;
    }
    // The mix reaches every answer, or the comparison proves little.
    EXPECT_GT(positive, 100);
    EXPECT_GT(unusable, 50);
    EXPECT_GT(nearCount, 20);
}

TEST(VertexPass, TransformAndSidesInOnePassMatchTheTwoPasses) {
    // A matrix that keeps some awkward inputs awkward (a NaN stays one) and makes new ones (huge
    // products overflow), so the fused pass meets the per-vertex fallback in its blocks too.
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> unit(-2.0f, 2.0f);
    constexpr float NEAR = 1.5e-4f;
    for (std::size_t count : Lengths()) {
        const GvPlane plane(glm::normalize(glm::vec3(unit(rng), 1.0f, unit(rng))), 0.05f);
        const glm::vec3 x(1.0f, unit(rng) * 0.01f, 0.0f), y(0.0f, 1.0f, unit(rng) * 0.01f),
            z(unit(rng) * 0.01f, 0.0f, 1.0f), w(unit(rng) * 0.1f, unit(rng) * 0.1f, 0.0f);
        const std::vector<glm::vec3> in = Positions(count, plane, rng);
        std::vector<glm::vec3> twoWorld(count + 1, glm::vec3(7.0f)), oneWorld = twoWorld;
        std::vector<std::uint8_t> twoFlags(count + 1, 0xee), oneFlags = twoFlags;
        std::vector<float> twoDistances(count + 1, 7.0f), oneDistances = twoDistances;
        std::vector<std::int32_t> twoNear = {-5}, oneNear = {-5};
        TransformAffine(x, y, z, w, in.data(), twoWorld.data(), count);
        ClassifyVertices(plane, std::span<const glm::vec3>(twoWorld.data(), count), NEAR,
                         twoFlags.data(), twoDistances.data(), twoNear);
        TransformAndClassify(x, y, z, w, in.data(), oneWorld.data(), count, plane, NEAR,
                             oneFlags.data(), oneDistances.data(), oneNear);
        for (std::size_t i = 0; i <= count; ++i) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_TRUE(SameFloat(oneWorld[i][c], twoWorld[i][c]))
                    << "length " << count << " vertex " << i << " coordinate " << c;
            }
            ASSERT_EQ(oneFlags[i], twoFlags[i]) << "length " << count << " vertex " << i;
            ASSERT_TRUE(SameFloat(oneDistances[i], twoDistances[i]))
                << "length " << count << " vertex " << i;
        }
        EXPECT_EQ(oneNear, twoNear) << "length " << count;
    }
}

TEST(VertexPass, AffineAdapterTransformsManyPointsAsItTransformsOne) {
    // The cap's world positions go through the adapter in one call; each must be the point's own
    // TransformPoint, bit for bit, under a matrix that rotates, scales and moves.
    std::mt19937 rng(29);
    std::uniform_real_distribution<float> unit(-2.0f, 2.0f);
    glm::mat4 m(1.0f);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) m[c][r] = unit(rng);
    }
    const GvAffineSliceAdapter adapter(m, {});
    const GvPlane plane(glm::vec3(0.0f, 1.0f, 0.0f), 0.0f);
    for (std::size_t count : Lengths()) {
        const std::vector<glm::vec3> in = Positions(count, plane, rng);
        std::vector<glm::vec3> out(count + 1, glm::vec3(7.0f));
        adapter.TransformPoints(in, out.data());
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec3 one = adapter.TransformPoint(in[i]);
            for (int c = 0; c < 3; ++c) {
                ASSERT_TRUE(SameFloat(out[i][c], one[c]))
                    << "length " << count << " point " << i << " coordinate " << c;
            }
        }
        EXPECT_EQ(out[count], glm::vec3(7.0f)) << "length " << count << ": wrote past the end";
    }
}
