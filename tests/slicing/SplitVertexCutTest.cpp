// Cuts of closed solids stored with split vertices (every triangle on its own three vertices, as
// faceted or UV-seamed models are), at the sizes of game pieces, by planes through and near
// vertices: several vertex indices share every position, and vertices within the snapping distance
// of the plane make the cut run through them. Each half must still be closed, keep the volume and
// carry a cap as large as the cross-section.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "SliceChecks.h"

using namespace Gorvane::ObjectSlicer;
using namespace SliceChecks;
namespace M = SliceTestMeshes;

namespace {

struct Solid {
    const char* name;
    std::function<GvMeshData()> make;
};

const Solid SOLIDS[] = {
    {"cube", [] { return M::Cube(); }},
    {"subdivided_box", [] { return M::SubdividedBox(3); }},
    {"icosphere", [] { return M::Icosphere(2); }},
    {"uv_sphere", [] { return M::UvSphere(16, 8); }},
    {"torus", [] { return M::Torus(16, 8); }},
    {"l_prism", [] { return M::LPrism(); }},
};

/// Area of the plane's cross-section of a closed mesh, from the segments its triangles cut
/// (Green's theorem over the section's boundary), and the boundary's length.
std::pair<double, double> CrossSection(const GvMeshData& m, const GvPlane& plane) {
    const glm::dvec3 n(plane.normal);
    double twiceArea = 0, perimeter = 0;
    for (const auto& sub : m.SubMeshes) {
        for (std::size_t k = 0; k + 2 < sub.size(); k += 3) {
            glm::dvec3 p[3];
            double d[3];
            for (int i = 0; i < 3; ++i) {
                p[i] = glm::dvec3(m.Vertices[std::size_t(sub[k + std::size_t(i)])]);
                d[i] = glm::dot(n, p[i]) + double(plane.distance);
            }
            // The points where the triangle's edges change side, taken along its winding.
            glm::dvec3 hits[3];
            int count = 0;
            for (int i = 0; i < 3; ++i) {
                const int j = (i + 1) % 3;
                if ((d[i] > 0) != (d[j] > 0)) {
                    hits[count++] = p[i] + (p[j] - p[i]) * (d[i] / (d[i] - d[j]));
                }
            }
            if (count != 2) continue;
            // Run the segment against the face normal's turn, so the section's boundary winds
            // counter-clockwise about n.
            const glm::dvec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
            glm::dvec3 a = hits[0], b = hits[1];
            if (glm::dot(glm::cross(n, face), b - a) < 0) std::swap(a, b);
            twiceArea += glm::dot(glm::cross(a, b), n);
            perimeter += glm::length(b - a);
        }
    }
    return {twiceArea / 2, perimeter};
}

/// Area of a half's cap submesh seen along `outward`; flipped triangles count negative.
double CapArea(const GvMeshData& half, const glm::vec3& outward) {
    const auto& cap = half.SubMeshes.back();
    double twice = 0;
    for (std::size_t k = 0; k + 2 < cap.size(); k += 3) {
        const glm::dvec3 a(half.Vertices[std::size_t(cap[k])]),
            b(half.Vertices[std::size_t(cap[k + 1])]), c(half.Vertices[std::size_t(cap[k + 2])]);
        twice += glm::dot(glm::cross(b - a, c - a), glm::dvec3(outward));
    }
    return twice / 2;
}

struct Case {
    GvPlane plane;
    std::string what;
};

/// Planes through a vertex (random tilt and the three axes) and planes shifted from it by less,
/// about as much and more than the snapping distance.
std::vector<Case> PlanesThroughAndNearVertices(const GvMeshData& m, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<Case> cases;
    const float offsets[] = {0.0f,    2e-5f,    -2e-5f,  6e-5f, -6e-5f,
                             9.5e-5f, -9.5e-5f, 1.5e-4f, -3e-4f};
    for (int pick = 0; pick < 6; ++pick) {
        const glm::vec3 v = m.Vertices[rng() % m.Vertices.size()];
        glm::vec3 normals[4] = {{u(rng), u(rng), u(rng)}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        if (glm::length(normals[0]) < 0.1f) normals[0] = {0.3f, 1, 0.2f};
        for (int k = 0; k < 4; ++k) {
            const glm::vec3 n = glm::normalize(normals[k]);
            for (float offset : offsets) {
                cases.push_back({GvPlane::FromNormalAndPoint(n, v + n * offset),
                                 "vertex " + std::to_string(pick) + " normal " + std::to_string(k) +
                                     " offset " + std::to_string(offset)});
            }
        }
    }
    return cases;
}

TEST(SplitVertexCuts, HalvesAreClosedKeepTheVolumeAndCapTheWholeSection) {
    for (const Solid& solid : SOLIDS) {
        for (float size : {0.2f, 0.5f, 1.0f}) {
            // The solids are about two units across; scale them to pieces of `size`.
            const GvMeshData source = M::SplitVertices(M::Scaled(solid.make(), size * 0.5f));
            ASSERT_EQ(OpenEdge(source), "") << solid.name;
            const double volume = M::SignedVolume(source);
            int sliced = 0;
            for (const Case& c : PlanesThroughAndNearVertices(source, 7)) {
                const std::string what =
                    std::string(solid.name) + " size " + std::to_string(size) + " " + c.what;
                SCOPED_TRACE(what);
                auto src = std::make_shared<const GvMeshData>(source);
                GvMeshDataDissector d(src, c.plane, Identity(source));
                d.SetDefaultSliceMaterial({42});
                const SliceResult result = d.Slice();
                const GvMeshData &neg = d.SliceResultNeg(), &pos = d.SliceResultPos();
                EXPECT_EQ(BadChannel(neg), "");
                EXPECT_EQ(BadChannel(pos), "");
                // A cut that leaves one side a sliver keeps the object whole: its halves are not
                // used.
                if (result == SliceResult::Sliced) {
                    ++sliced;
                    EXPECT_EQ(OpenEdge(neg), "");
                    EXPECT_EQ(OpenEdge(pos), "");
                    // Each half drops the straight-line cut points that its own surface does not
                    // use, so near a snapped vertex the two caps may differ by a sliver.
                    EXPECT_NEAR(M::SignedVolume(neg) + M::SignedVolume(pos), volume, 2e-3 * volume);
                    const auto [section, perimeter] = CrossSection(source, c.plane);
                    // Snapping moves the cut by up to 0.0001 along the boundary.
                    const double tolerance = 3e-4 * perimeter + 1e-9;
                    EXPECT_NEAR(CapArea(neg, c.plane.normal), section, tolerance);
                    EXPECT_NEAR(CapArea(pos, -c.plane.normal), section, tolerance);
                }
                if (testing::Test::HasFailure()) return;
            }
            EXPECT_GT(sliced, 30) << solid.name;
        }
    }
}

}  // namespace
