// Cuts through and beside the inner (reflex) corners of concave prisms, where the section touches
// itself: a plane through the corner's vertex, or one within the snapping distance of the
// corner's vertical edge, makes a cap loop that passes one position twice (a face pinched at the
// corner, or a sliver hole that reaches the outer loop at both ends of the edge). Both halves
// must be closed, keep the volume and carry no NaN, with vertices split per triangle (faceted
// models, pieces of 0.2 units) and shared between triangles.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SliceChecks.h"

using namespace Gorvane::ObjectSlicer;
using namespace SliceChecks;
namespace M = SliceTestMeshes;

namespace {

struct Corner {
    const char* name;
    std::function<GvMeshData()> make;
    glm::vec2 corner;  ///< (x, z) of the inner corner's vertical edge
};

/// The star's inner corners lie at radius 0.4 on the odd multiples of 36 degrees.
glm::vec2 StarCorner(int k, float scale) {
    const float a = M::PI * float(2 * k + 1) / 5.0f;
    return 0.4f * scale * glm::vec2(std::cos(a), std::sin(a));
}

const Corner CORNERS[] = {
    {"split star of 0.2 units, corner 0",
     [] { return M::SplitVertices(M::Scaled(M::StarPrism(), 0.1f)); }, StarCorner(0, 0.1f)},
    {"split star of 0.2 units, corner 1",
     [] { return M::SplitVertices(M::Scaled(M::StarPrism(), 0.1f)); }, StarCorner(1, 0.1f)},
    {"split star of 0.2 units, corner 2",
     [] { return M::SplitVertices(M::Scaled(M::StarPrism(), 0.1f)); }, StarCorner(2, 0.1f)},
    {"welded star", [] { return M::Welded(M::StarPrism()); }, StarCorner(3, 1.0f)},
    {"welded L prism", [] { return M::Welded(M::LPrism()); }, {1.0f, 1.0f}},
    {"split L prism of 0.2 units",
     [] { return M::SplitVertices(M::Scaled(M::LPrism(), 0.1f)); },
     {0.1f, 0.1f}},
};

struct Plane {
    GvPlane plane;
    std::string what;
};

/// Planes at the corner's vertical edge (x, z) = corner, from y = -h to h: upright planes in 24
/// directions through the edge and 2e-5 to either side of it (within the snapping distance), and
/// tilted planes through the edge's top and bottom vertices and its middle.
std::vector<Plane> PlanesAtTheCorner(glm::vec2 corner, float h) {
    std::vector<Plane> planes;
    for (int k = 0; k < 24; ++k) {
        const float a = 2.0f * M::PI * (float(k) + 0.13f) / 24.0f;
        const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        for (float offset : {0.0f, 2e-5f, -2e-5f}) {
            const glm::vec3 at = glm::vec3(corner.x, 0.0f, corner.y) + n * offset;
            planes.push_back(
                {GvPlane::FromNormalAndPoint(n, at),
                 "upright " + std::to_string(k) + " offset " + std::to_string(offset)});
        }
        for (float y : {h, -h, 0.0f}) {
            for (float tilt : {0.4f, 1.3f}) {
                const glm::vec3 t = glm::normalize(n + glm::vec3(0.0f, tilt, 0.0f));
                planes.push_back({GvPlane::FromNormalAndPoint(t, {corner.x, y, corner.y}),
                                  "tilted " + std::to_string(k) + " by " + std::to_string(tilt) +
                                      " through y " + std::to_string(y)});
            }
        }
    }
    return planes;
}

TEST(InnerCornerCuts, HalvesAreClosedKeepTheVolumeAndHaveNoNaN) {
    for (const Corner& c : CORNERS) {
        const GvMeshData source = c.make();
        ASSERT_EQ(OpenEdge(source), "") << c.name;
        const double volume = M::SignedVolume(source);
        float h = 0.0f;
        for (const glm::vec3& p : source.Vertices) h = std::max(h, p.y);
        int sliced = 0;
        for (const Plane& p : PlanesAtTheCorner(c.corner, h)) {
            SCOPED_TRACE(std::string(c.name) + ", " + p.what);
            auto src = std::make_shared<const GvMeshData>(source);
            GvMeshDataDissector d(src, p.plane, Identity(source));
            d.SetDefaultSliceMaterial({42});
            const SliceResult result = d.Slice();
            const GvMeshData &neg = d.SliceResultNeg(), &pos = d.SliceResultPos();
            bool whole = BadChannel(neg).empty() && BadChannel(pos).empty();
            EXPECT_EQ(BadChannel(neg), "");
            EXPECT_EQ(BadChannel(pos), "");
            if (result == SliceResult::Sliced) {
                ++sliced;
                const double kept = M::SignedVolume(neg) + M::SignedVolume(pos);
                whole = whole && OpenEdge(neg).empty() && OpenEdge(pos).empty() &&
                        std::abs(kept - volume) <= 1e-3 * volume;
                EXPECT_EQ(OpenEdge(neg), "");
                EXPECT_EQ(OpenEdge(pos), "");
                EXPECT_NEAR(kept, volume, 1e-3 * volume);
            }
            if (!whole) break;  // one plane tells; go on with the next corner
        }
        EXPECT_GT(sliced, 100) << c.name;
    }
}

}  // namespace
