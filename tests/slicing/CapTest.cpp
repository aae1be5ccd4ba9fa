// Cap faces: loop shapes, holes, texture mapping, mirroring between the halves, and the edge
// optimisation that runs before them.

#include <gtest/gtest.h>

#include <cmath>

#include "SliceChecks.h"
#include "slicing/MeshTriangleOptimizer.h"

using namespace Gorvane::ObjectSlicer;
using namespace SliceChecks;
namespace M = SliceTestMeshes;

namespace {

// Cuts generated meshes with a plane and checks the result by measurement: counts, areas, texture
// spans, normals and closed surfaces. Most tests go through CutMesh, which hands a copy of the
// mesh to a dissector, sets its options, slices, and returns the dissector so that both halves and
// their cap lists can be read from it. A cap is visible in two places: as a record in CapsNeg or
// CapsPos, and as the last submesh of its half, whose indices point into that half's vertex lists.
// The optimiser tests compare a cut with edge optimisation on against one with it off, or call
// MeshTriangleOptimizer directly.
std::unique_ptr<GvMeshDataDissector> CutMesh(const GvMeshData& m, GvPlane plane,
                                             bool optimise = true) {
    auto d = std::make_unique<GvMeshDataDissector>(std::make_shared<const GvMeshData>(m), plane,
                                                   Identity(m));
    d->SetEdgeOptimisation(optimise);
    d->SetDefaultSliceMaterial({1});
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so only
    // compile in functions returning void.
    EXPECT_EQ(d->Slice(), SliceResult::Sliced);
    return d;
}

// Sums the unsigned areas of the triangles in the last submesh, so overlapping or flipped
// triangles add to the total instead of cancelling out. An area that matches the expected outline
// therefore also speaks against doubled coverage.
double HalfCapArea(const GvMeshData& half) {
    double area = 0;
    const auto& tris = half.SubMeshes.back();
    // Writing the bound as k + 2 < size avoids the unsigned wrap-around that size - 2 would give
    // on an empty list; an empty cap yields 0.
    for (std::size_t k = 0; k + 2 < tris.size(); k += 3) {
        const glm::dvec3 a = half.Vertices[std::size_t(tris[k])],
                         b = half.Vertices[std::size_t(tris[k + 1])],
                         c = half.Vertices[std::size_t(tris[k + 2])];
        area += 0.5 * glm::length(glm::cross(b - a, c - a));
    }
    return area;
}

TEST(Caps, ABoxCutThroughTheMiddleGetsAFourPointCapOfTwoTriangles) {
    auto d = CutMesh(M::Cube(), GvPlane({0, 1, 0}, 0.1f));
    for (auto* caps : {&d->CapsNeg(), &d->CapsPos()}) {
        ASSERT_EQ(caps->size(), 1u);
        const auto& cap = (*caps)[0];
        EXPECT_EQ(cap.vertices.size(), 4u);
        EXPECT_EQ(cap.triangles.size(), 6u);
        // The bounds start inverted, so the first texture coordinate replaces both of them.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& uv : cap.uv) {
            lo = glm::min(lo, uv);
            hi = glm::max(hi, uv);
        }
        EXPECT_NEAR(lo.x, 0.0f, 1e-5f);
        EXPECT_NEAR(hi.x, 1.0f, 1e-5f);
        EXPECT_NEAR(lo.y, 0.0f, 1e-5f);
        EXPECT_NEAR(hi.y, 1.0f, 1e-5f);
    }
}

// The cap measures 2 by 1. Scaling both axes by the long side keeps the texture undistorted: the
// short side spans 1 / 2 = 0.5, and centring it leaves 0.25 on either side, hence 0.25 to 0.75.
TEST(Caps, ATwoByOneRectangleSpansZeroToOneAlongItsLongSideAndIsCentredAcross) {
    auto d = CutMesh(M::SubdividedBox(1, {-1, -1, -0.5f}, {1, 1, 0.5f}), GvPlane({0, 1, 0}, 0.2f));
    const auto& cap = d->CapsNeg().at(0);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& uv : cap.uv) {
        lo = glm::min(lo, uv);
        hi = glm::max(hi, uv);
    }
    // The test does not fix which texture axis follows the long side; it picks the wider one and
    // checks the other as the short side.
    const bool xLong = hi.x - lo.x > hi.y - lo.y;
    const float longLo = xLong ? lo.x : lo.y, longHi = xLong ? hi.x : hi.y;
    const float shortLo = xLong ? lo.y : lo.x, shortHi = xLong ? hi.y : hi.x;
    EXPECT_NEAR(longLo, 0.0f, 1e-5f);
    EXPECT_NEAR(longHi, 1.0f, 1e-5f);
    EXPECT_NEAR(shortLo, 0.25f, 1e-5f);
    EXPECT_NEAR(shortHi, 0.75f, 1e-5f);
}

TEST(Caps, ARingCutAcrossItsHoleGetsOneFaceWithTheHoleLeftOpen) {
    const float R = 1.0f, r = 0.35f;
    auto d = CutMesh(M::Torus(48, 16, R, r), GvPlane({0, 1, 0}, 0.01f));
    for (int h = 0; h < 2; ++h) {
        const auto& caps = h == 0 ? d->CapsNeg() : d->CapsPos();
        const GvMeshData& half = h == 0 ? d->SliceResultNeg() : d->SliceResultPos();
        ASSERT_EQ(caps.size(), 1u) << "outer loop and hole make one face";
        const auto& tris = half.SubMeshes.back();
        for (std::size_t k = 0; k + 2 < tris.size(); k += 3) {
            const glm::vec3 centroid =
                (half.Vertices[std::size_t(tris[k])] + half.Vertices[std::size_t(tris[k + 1])] +
                 half.Vertices[std::size_t(tris[k + 2])]) /
                3.0f;
            // The hole has a radius of about 1 - 0.35 = 0.65. The 0.02 of slack is there because
            // the straight edges of the hole's polygon pass a little closer to the axis than the
            // circle does.
            EXPECT_GT(glm::length(glm::vec2(centroid.x, centroid.z)), R - r - 0.02f)
                << "no triangle over the hole";
        }
        // The annulus area, less the polygon's corner cut-offs.
        const double annulus = 3.14159265 * ((R + r) * (R + r) - (R - r) * (R - r));
        // With these radii the annulus is pi * (1.35² - 0.65²), about 4.40, and the tolerance
        // about 0.09. A cap that also filled the hole would measure about 5.73 and fail.
        EXPECT_NEAR(HalfCapArea(half), annulus, 0.02 * annulus);
        EXPECT_EQ(OpenEdge(half), "");
    }
}

// The area tells a correct cap from one that bridges the notches: the star measures about 1.176,
// while the pentagon around its five tips would measure about 2.378.
TEST(Caps, ConcaveOutlinesAreCappedWithoutCoveringTheNotches) {
    const GvMeshData star = M::StarPrism(5);
    auto d = CutMesh(star, GvPlane({0, 1, 0}, 0.05f));
    // The star's area: ten triangles between the centre and consecutive outline points.
    double area = 0;
    for (int i = 0; i < 10; ++i) {
        const float a0 = M::PI * float(i) / 5, a1 = M::PI * float(i + 1) / 5;
        const float r0 = i % 2 == 0 ? 1.0f : 0.4f, r1 = i % 2 == 0 ? 0.4f : 1.0f;
        // Two sides and the angle between them give each triangle's area: 0.5 * 1 * 0.4 *
        // sin(36°), about 0.1176, ten times over.
        area += 0.5 * r0 * r1 * std::sin(a1 - a0);
    }
    EXPECT_NEAR(HalfCapArea(d->SliceResultNeg()), area, 1e-4);
    EXPECT_NEAR(HalfCapArea(d->SliceResultPos()), area, 1e-4);
}

// Points are matched by nearest distance, not by index, so the two caps may list their vertices in
// different orders. The normals must be opposite, because each cap faces out of its own half.
TEST(Caps, ThePositiveCapMirrorsTheNegativeOne) {
    auto d = CutMesh(M::Icosphere(2), GvPlane(glm::normalize(glm::vec3(1, 2, 3)), 0.2f));
    const auto& n = d->CapsNeg().at(0);
    const auto& p = d->CapsPos().at(0);
    ASSERT_EQ(n.vertices.size(), p.vertices.size());
    for (const auto& v : n.vertices) {
        // Each half computes its crossings from its own side, so the points agree to rounding.
        float nearest = 1e9f;
        for (const auto& w : p.vertices) nearest = std::min(nearest, glm::distance(v, w));
        EXPECT_LT(nearest, 1e-5f);
    }
    EXPECT_NEAR(glm::dot(n.normals[0], p.normals[0]), -1.0f, 1e-4f);
}

TEST(Caps, EachHalfMapsItsCapTextureFromItsOwnSide) {
    // Both halves' caps must show the texture the same way round, each seen from outside its own
    // half: a cap copied from the other half's with only its winding turned shows it mirrored.
    // The cuts include faces with their own vertices (the ring), where the halves' loops agree.
    GvMeshData channels = M::Cube();
    M::AddAllChannels(channels, 5);
    const struct {
        const char* name;
        GvMeshData mesh;
        GvPlane plane;
    } cases[] = {
        {"cube", M::Cube(), GvPlane({0, 1, 0}, 0.1f)},
        {"ring", M::Ring(40), GvPlane({0, 1, 0}, 0.05f)},
        {"ring tilted", M::Ring(40), GvPlane(glm::normalize(glm::vec3(0.2f, 1, 0.1f)), 0.0f)},
        {"all channels", channels, GvPlane({0, 1, 0}, 0.1f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = CutMesh(c.mesh, c.plane);
        // Holds the texture's turning direction per half: 0 until a usable triangle is seen, then
        // 1 or -1, which every later usable triangle of that half must repeat.
        int orientation[2] = {0, 0};
        for (int h = 0; h < 2; ++h) {
            const GvMeshData& half = h == 0 ? d->SliceResultNeg() : d->SliceResultPos();
            ASSERT_TRUE(half.UV && half.Normals);
            // The cap is the last submesh; its triangles index the half's vertex lists.
            const auto& tris = half.SubMeshes.back();
            ASSERT_FALSE(tris.empty());
            for (std::size_t k = 0; k + 2 < tris.size(); k += 3) {
                const auto a = std::size_t(tris[k]), b = std::size_t(tris[k + 1]),
                           e = std::size_t(tris[k + 2]);
                const glm::vec3 n = glm::cross(half.Vertices[b] - half.Vertices[a],
                                               half.Vertices[e] - half.Vertices[a]);
                const glm::vec2 u = (*half.UV)[b] - (*half.UV)[a],
                                v = (*half.UV)[e] - (*half.UV)[a];
                // The sign tells which way the texture turns relative to the triangle's winding.
                // Texture corners (0,0), (1,0), (0,1) give 1; swapping the last two gives -1,
                // which is what happens when a cap is copied and only its winding is turned.
                const float uvArea = u.x * v.y - u.y * v.x;
                // Slivers are skipped, since the sign of a nearly zero area is decided by
                // rounding.
                if (glm::length(n) < 1e-6f || std::abs(uvArea) < 1e-7f) continue;
                // The triangle faces along the cap's normal; its texture turns one way.
                ASSERT_GT(glm::dot(n, (*half.Normals)[a]), 0.0f);
                const int turn = uvArea > 0 ? 1 : -1;
                if (orientation[h] == 0) orientation[h] = turn;
                ASSERT_EQ(turn, orientation[h]) << "half " << h << " triangle " << k / 3;
                // Tangents are only checked where the half has them. They must be of unit length
                // and lie in the cap plane, at right angles to the normal.
                if (half.Tangents) {
                    for (const std::size_t i : {a, b, e}) {
                        const glm::vec3 t((*half.Tangents)[i]);
                        EXPECT_NEAR(glm::length(t), 1.0f, 1e-4f);
                        EXPECT_NEAR(glm::dot(t, (*half.Normals)[i]), 0.0f, 1e-4f);
                    }
                }
            }
            const auto& caps = h == 0 ? d->CapsNeg() : d->CapsPos();
            for (const auto& cap : caps) {
                // Bone weights come one per cap vertex when the source mesh has them, and
                // otherwise the list stays empty.
                EXPECT_EQ(cap.boneWeights.size(),
                          c.mesh.BoneWeights ? cap.vertices.size() : std::size_t(0));
            }
        }
        EXPECT_EQ(orientation[0], orientation[1]) << "one cap's texture is mirrored";
        EXPECT_EQ(OpenEdge(d->SliceResultNeg()), "");
        EXPECT_EQ(OpenEdge(d->SliceResultPos()), "");
    }
}

TEST(Caps, CapVerticesHaveZeroColoursAndSecondaryTextureCoordinates) {
    GvMeshData m = M::Cube();
    M::AddAllChannels(m, 11);
    auto d = CutMesh(m, GvPlane({0, 1, 0}, 0.1f));
    const GvMeshData& neg = d->SliceResultNeg();
    for (std::int32_t v : neg.SubMeshes.back()) {
        EXPECT_EQ((*neg.Colors)[std::size_t(v)], glm::vec4(0.0f));
        EXPECT_EQ((*neg.Colors32)[std::size_t(v)], glm::u8vec4(0));
        EXPECT_EQ((*neg.UV2)[std::size_t(v)], glm::vec2(0.0f));
        EXPECT_EQ((*neg.UV4)[std::size_t(v)], glm::vec2(0.0f));
        EXPECT_NEAR(glm::length(glm::vec3((*neg.Tangents)[std::size_t(v)])), 1.0f, 1e-4f);
    }
    EXPECT_EQ(d->CapsNeg()[0].boneWeights.size(), d->CapsNeg()[0].vertices.size());
    EXPECT_EQ(d->CapsNeg()[0].tangents.size(), d->CapsNeg()[0].vertices.size());
}

// Joining the cap records in order must reproduce the last submesh index for index. This fails if
// the records keep indices from before the vertex list was compacted, or if the caps are written
// in another order.
TEST(Caps, CapTrianglesIndexTheFinalVertexListOfTheirHalf) {
    auto d = CutMesh(M::UvSphere(16, 8), GvPlane({0, 1, 0}, 0.3f));
    for (int h = 0; h < 2; ++h) {
        const auto& caps = h == 0 ? d->CapsNeg() : d->CapsPos();
        const GvMeshData& half = h == 0 ? d->SliceResultNeg() : d->SliceResultPos();
        std::vector<std::int32_t> all;
        for (const auto& cap : caps)
            all.insert(all.end(), cap.triangles.begin(), cap.triangles.end());
        EXPECT_EQ(all, half.SubMeshes.back());
    }
}

// Vertices on the seam share a position but not an index, so chaining cut edges by index alone
// would break the outline there and not give one closed loop.
TEST(Caps, CutEdgesSplitAlongASeamJoinIntoOneLoopByPosition) {
    // A vertical cut through the UV sphere crosses its seam column.
    auto d = CutMesh(M::UvSphere(16, 8), GvPlane({0, 0, 1}, 0.05f));
    EXPECT_EQ(d->CapsNeg().size(), 1u);
    EXPECT_EQ(d->CapsPos().size(), 1u);
}

TEST(EdgeOptimisation, ABoxFaceCutAcrossItsDiagonalKeepsTwoTrianglesPerSideFace) {
    // 12 triangles: the cut crosses four side faces of two triangles each.
    auto on = CutMesh(M::Cube(), GvPlane({0, 1, 0}, 0.1f), true);
    auto off = CutMesh(M::Cube(), GvPlane({0, 1, 0}, 0.1f), false);
    // The uncut end face keeps its 2 triangles. In each side face the cut leaves a triangle and a
    // quad, 3 triangles in all; removing the crossing on the diagonal turns them into one quad of
    // 2. That makes 10 triangles with optimisation and 14 without.
    EXPECT_EQ(on->SliceResultNeg().SubMeshes[0].size() / 3, 2u + 4u * 2u);
    EXPECT_EQ(off->SliceResultNeg().SubMeshes[0].size() / 3, 2u + 4u * 3u);
    EXPECT_EQ(on->SliceResultPos().SubMeshes[0].size() / 3, 2u + 4u * 2u);
    // The four diagonal crossings are no longer used, so compaction dropped them, and the cap
    // dropped them too (4 points instead of 8).
    EXPECT_EQ(on->SliceResultNeg().Vertices.size() + 8, off->SliceResultNeg().Vertices.size());
    EXPECT_EQ(on->CapsNeg().at(0).vertices.size(), 4u);
    EXPECT_EQ(off->CapsNeg().at(0).vertices.size(), 8u);
    EXPECT_EQ(OpenEdge(on->SliceResultNeg()), "");
    EXPECT_EQ(OpenEdge(on->SliceResultPos()), "");
}

// Removing a cut point means merging the two triangles beside it, and these must be in the same
// submesh. With one triangle per submesh the option must change nothing, so both counts agree.
TEST(EdgeOptimisation, ACutPointBetweenTwoSubmeshesIsLeftAlone) {
    // Every triangle in its own submesh: no merge can find both neighbours.
    GvMeshData m = M::SplitSubMeshes(M::Cube(), 12);
    auto on = CutMesh(m, GvPlane({0, 1, 0}, 0.1f), true);
    auto off = CutMesh(m, GvPlane({0, 1, 0}, 0.1f), false);
    EXPECT_EQ(on->SliceResultNeg().TriangleCount(), off->SliceResultNeg().TriangleCount());
}

TEST(EdgeOptimisation, AnAngleWhoseCosineRoundsAboveOneIsNotStraight) {
    // Search a direction whose cosine with itself rounds above 1: arccos gives NaN, never below
    // the threshold.
    bool found = false;
    for (int i = 1; i < 2000 && !found; ++i) {
        const glm::vec3 v(0.1f * float(i), 0.37f, 0.011f * float(i));
        if (glm::dot(v, v) / (glm::length(v) * glm::length(v)) > 1.0f) {
            found = true;
            const float angle = MeshTriangleOptimizer::GetAngleRad(v, v);
            EXPECT_TRUE(std::isnan(angle));
            // A comparison with NaN is false, so a "below the threshold" test treats such an angle
            // as not straight and the point is kept.
            EXPECT_FALSE(angle < MeshTriangleOptimizer::_angleTrashold);
        }
    }
    // Guards against an empty pass: without a direction that rounds above 1, the checks inside the
    // loop would never have run.
    EXPECT_TRUE(found);
}

// The two other corners come back in winding order, starting after the given one: in (4, 5, 6), 5
// is followed by 6 and then 4. For a vertex the triangle lacks, the outputs are -1 and -2, which
// match neither a valid index nor each other.
TEST(EdgeOptimisation, GetIndexesOrderedFollowsTheWinding) {
    std::int32_t a, b;
    EXPECT_TRUE(MeshTriangleOptimizer::GetIndexesOrdered(GvTriangle(4, 5, 6), 5, a, b));
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 4);
    EXPECT_FALSE(MeshTriangleOptimizer::GetIndexesOrdered(GvTriangle(4, 5, 6), 9, a, b));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -2);
}

TEST(EdgeOptimisation, AFlatFaceCutAlongItsGridStaysClosedWithFewerTriangles) {
    // An axis-aligned cut through a 64 x 64 face: straight points merge where it is safe.
    const GvMeshData box = M::SubdividedBox(16);
    auto on = CutMesh(box, GvPlane({1, 0, 0}, -0.01f), true);
    auto off = CutMesh(box, GvPlane({1, 0, 0}, -0.01f), false);
    EXPECT_LT(on->SliceResultNeg().TriangleCount(), off->SliceResultNeg().TriangleCount());
    EXPECT_EQ(OpenEdge(on->SliceResultNeg()), "");
    EXPECT_EQ(OpenEdge(on->SliceResultPos()), "");
    // Merging along straight lines may change the triangles but not the shape, so the volume must
    // stay the same up to rounding. A merge across a real corner would show up here even if the
    // surface stayed closed.
    EXPECT_NEAR(M::SignedVolume(on->SliceResultNeg()), M::SignedVolume(off->SliceResultNeg()),
                1e-5);
}

}  // namespace
