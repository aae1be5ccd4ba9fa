// Seeded random cuts of closed solids: each half stays on its side, is closed, keeps the volume,
// has caps facing away from it and no NaN anywhere; re-cuts stay closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "SliceChecks.h"

using namespace Gorvane::ObjectSlicer;
using namespace SliceChecks;
namespace M = SliceTestMeshes;

namespace {

struct Family {
    const char* name;
    // Builds the mesh on demand, so filling the table constructs no meshes and each test starts
    // from its own fresh copy.
    std::function<GvMeshData()> make;
};

const Family FAMILIES[] = {
    {"cube", [] { return M::Cube(); }},
    {"icosphere", [] { return M::Icosphere(3); }},
    {"uv_sphere", [] { return M::UvSphere(24, 12); }},
    {"torus", [] { return M::Torus(32, 12); }},
    // Flat quads with their own vertices; cuts across the hole give an outer loop and a hole.
    {"ring", [] { return M::Ring(40); }},
    {"subdivided_box", [] { return M::SubdividedBox(8); }},
    {"l_prism", [] { return M::LPrism(); }},
    {"star_prism", [] { return M::StarPrism(); }},
    {"multi_submesh", [] { return M::SplitSubMeshes(M::Icosphere(2), 4); }},
    {"all_channels",
     [] {
         GvMeshData m = M::UvSphere(16, 8);
         M::AddAllChannels(m, 7);
         return m;
     }},
};

// The plane passes through a random point in the middle 70 percent of the mesh's bounding box: if
// x runs from -1 to 1, the point's x lies between -0.7 and 0.7. The box is larger than a round or
// concave solid, so a plane can still miss it; callers must accept results other than Sliced. The
// mesh needs at least one vertex, or the bounds stay inverted.
GvPlane RandomPlane(std::mt19937& rng, const GvMeshData& m) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    glm::vec3 n;
    // Drawing again outside the unit ball keeps directions even; normalising every draw from the
    // cube would favour its corners. For example, (0.9, 0.9, 0.9) has length 1.56 and is redrawn.
    // The lower limit keeps normalize away from near-zero vectors.
    do {
        n = {u(rng), u(rng), u(rng)};
    } while (glm::length(n) < 0.1f || glm::length(n) > 1.0f);
    n = glm::normalize(n);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const auto& p : m.Vertices) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    const glm::vec3 point = c + h * glm::vec3(u(rng), u(rng), u(rng)) * 0.7f;
    return GvPlane::FromNormalAndPoint(n, point);
}

// Holds its own copies of the halves and caps, because the dissector they come from is gone when
// DoCut returns.
struct Cut {
    SliceResult result;
    GvMeshData neg, pos;
    std::vector<Polygon::PolyMeshData> capsNeg, capsPos;
};

// The identity adapter makes local and world space the same, which lets CheckHalf measure a half's
// vertices directly against the plane. Options are set before Slice, and the halves and caps are
// read after it.
Cut DoCut(const GvMeshData& source, const GvPlane& plane, bool optimise = true) {
    auto src = std::make_shared<const GvMeshData>(source);
    GvMeshDataDissector d(src, plane, Identity(source));
    d.SetDefaultSliceMaterial({42});
    d.SetEdgeOptimisation(optimise);
    Cut c;
    c.result = d.Slice();
    c.neg = d.SliceResultNeg();
    c.pos = d.SliceResultPos();
    c.capsNeg = d.CapsNeg();
    c.capsPos = d.CapsPos();
    return c;
}

// Expects the triangle indices in caps to refer to the half's vertex list, not to the face's own
// arrays. An empty half with no caps passes, so a plane that misses the solid is no failure here.
// A failing ASSERT leaves only this function; callers have to look at HasFailure themselves.
void CheckHalf(const GvMeshData& half, const std::vector<Polygon::PolyMeshData>& caps,
               const GvPlane& plane, bool negative, const std::string& what) {
    SCOPED_TRACE(what + (negative ? " neg" : " pos"));
    EXPECT_EQ(BadChannel(half), "");
    for (const auto& p : half.Vertices) {
        const float d = plane.GetDistanceToPoint(p);
        if (negative) {
            ASSERT_LE(d, 1e-4f);
        } else {
            ASSERT_GE(d, -1e-4f);
        }
    }
    EXPECT_EQ(OpenEdge(half), "");
    if (!caps.empty() && half.Normals) {
        // The cap submesh is the last one; its normals face away from the half.
        const auto& capList = half.SubMeshes.back();
        // The negative half lies behind the plane, so its cap looks along the normal, and the
        // positive half's cap looks against it. With normal (0, 1, 0) the lower half's cap faces
        // up.
        const glm::vec3 outward = negative ? plane.normal : -plane.normal;
        for (std::int32_t v : capList) {
            // A dot product of 0.999 allows a tilt of about 2.6 degrees.
            ASSERT_GT(glm::dot((*half.Normals)[std::size_t(v)], outward), 0.999f);
        }
    }
    // Every vertex is in a triangle: the compaction drops the others, and a cap face's points all
    // are in its triangles.
    std::vector<bool> used(half.Vertices.size(), false);
    for (const auto& list : half.SubMeshes) {
        for (std::int32_t v : list) {
            // A negative index turns into a huge unsigned value, so this one comparison keeps both
            // kinds of bad index from writing outside the array.
            if (std::size_t(v) < used.size()) used[std::size_t(v)] = true;
        }
    }
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "vertices in no triangle";
    if (!caps.empty()) {
        // The cap submesh is the faces' triangles, and each face's points sit in the half in
        // order, with the face's own values.
        std::vector<std::int32_t> all;
        // The vectors are compared element by element, so the order of the caps matters as well as
        // their contents.
        for (const auto& cap : caps)
            all.insert(all.end(), cap.triangles.begin(), cap.triangles.end());
        EXPECT_EQ(half.SubMeshes.back(), all);
    }
    for (const auto& cap : caps) {
        for (std::int32_t t : cap.triangles) {
            ASSERT_LT(std::size_t(t), half.Vertices.size());
        }
        if (!cap.triangles.empty()) {
            // The smallest index tells where the face's block of points begins. Triangles 10 11 12
            // and 10 12 13 with four cap vertices give first = 10, and vertices 10 to 13 are
            // compared. This relies on a triangle using the face's first point.
            const std::size_t first =
                std::size_t(*std::min_element(cap.triangles.begin(), cap.triangles.end()));
            ASSERT_LE(first + cap.vertices.size(), half.Vertices.size());
            for (std::size_t i = 0; i < cap.vertices.size(); ++i) {
                ASSERT_EQ(half.Vertices[first + i], cap.vertices[i]) << "cap point " << i;
                if (half.Normals) {
                    ASSERT_EQ((*half.Normals)[first + i], cap.normals[i]);
                }
                if (half.UV) {
                    ASSERT_EQ((*half.UV)[first + i], cap.uv[i]);
                }
                if (half.Tangents && !cap.tangents.empty()) {
                    ASSERT_EQ((*half.Tangents)[first + i], cap.tangents[i]);
                }
                if (half.Colors) {
                    ASSERT_EQ((*half.Colors)[first + i], glm::vec4(0.0f));
                }
            }
        }
        for (std::size_t i = 0; i < cap.vertices.size(); ++i) {
            // Uses the cap's own normals, so it also covers halves without a normal channel and
            // faces without triangles, which the checks above pass over.
            EXPECT_NEAR(glm::dot(cap.normals[i], negative ? plane.normal : -plane.normal), 1.0f,
                        1e-3f);
        }
    }
}

class RandomCuts : public ::testing::TestWithParam<Family> {};

TEST_P(RandomCuts, HalvesAreClosedKeepTheVolumeAndStayOnTheirSide) {
    const GvMeshData source = GetParam().make();
    ASSERT_EQ(OpenEdge(source), "") << "the generated mesh must be closed";
    const double volume = M::SignedVolume(source);
    ASSERT_GT(volume, 0.0);
    // One generator runs through all the trials, so the plane of a given trial depends on the
    // draws before it; an added draw changes every later plane.
    std::mt19937 rng(1234);
    int sliced = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const GvPlane plane = RandomPlane(rng, source);
        const std::string what = std::string(GetParam().name) + " trial " + std::to_string(trial);
        Cut c = DoCut(source, plane);
        sliced += c.result == SliceResult::Sliced;
        CheckHalf(c.neg, c.capsNeg, plane, true, what);
        CheckHalf(c.pos, c.capsPos, plane, false, what);
        const double sum = M::SignedVolume(c.neg) + M::SignedVolume(c.pos);
        EXPECT_NEAR(sum, volume, 1e-4 * volume) << what;
        // Only a real cut promises material on both sides; with any other result one half may have
        // no volume.
        if (c.result == SliceResult::Sliced) {
            EXPECT_GT(M::SignedVolume(c.neg), 0.0) << what;
            EXPECT_GT(M::SignedVolume(c.pos), 0.0) << what;
        }
        if (testing::Test::HasFailure()) return;
    }
    // Without a minimum, planes that all missed the solid would let the test pass while checking
    // nothing.
    EXPECT_GT(sliced, 20);
}

TEST_P(RandomCuts, TheOptimiserDoesNotChangeTheVolumes) {
    const GvMeshData source = GetParam().make();
    std::mt19937 rng(99);
    for (int trial = 0; trial < 20; ++trial) {
        const GvPlane plane = RandomPlane(rng, source);
        Cut on = DoCut(source, plane, true), off = DoCut(source, plane, false);
        EXPECT_EQ(on.result, off.result);
        EXPECT_NEAR(M::SignedVolume(on.neg), M::SignedVolume(off.neg), 1e-5);
        EXPECT_NEAR(M::SignedVolume(on.pos), M::SignedVolume(off.pos), 1e-5);
        // The other DoCut calls leave optimise at true, so closedness of unoptimised halves is
        // checked here.
        EXPECT_EQ(OpenEdge(off.neg), "");
        EXPECT_EQ(OpenEdge(off.pos), "");
    }
}

// Each plane is drawn from the current piece's box and each volume is compared with that piece, so
// errors do not add up over the cuts. Keeping the bigger half leaves at least about 1/32 of the
// solid for the sixth cut.
TEST_P(RandomCuts, SixReCutsOfHalvesStayClosed) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        GvMeshData piece = GetParam().make();
        std::mt19937 rng(seed);
        for (int cut = 0; cut < 6; ++cut) {
            const double volume = M::SignedVolume(piece);
            const GvPlane plane = RandomPlane(rng, piece);
            Cut c = DoCut(piece, plane);
            const std::string what = std::string(GetParam().name) + " seed " +
                                     std::to_string(seed) + " re-cut " + std::to_string(cut);
            CheckHalf(c.neg, c.capsNeg, plane, true, what);
            CheckHalf(c.pos, c.capsPos, plane, false, what);
            EXPECT_NEAR(M::SignedVolume(c.neg) + M::SignedVolume(c.pos), volume, 1e-4 * volume)
                << what;
            if (testing::Test::HasFailure()) return;
            // Go on with the bigger half, so every step still has something to cut.
            piece = M::SignedVolume(c.neg) > M::SignedVolume(c.pos) ? c.neg : c.pos;
        }
    }
}

// The family name ends the test name, as in Meshes/RandomCuts.SixReCutsOfHalvesStayClosed/torus.
// GoogleTest needs these endings to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Meshes, RandomCuts, ::testing::ValuesIn(FAMILIES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AxisAlignedCuts, ThroughFlatFacesAndSeamsStayClosed) {
    // Planes along the axes hit flat faces exactly, where the optimiser merges, and UV seams.
    const GvMeshData meshes[] = {M::Cube(), M::SubdividedBox(6), M::UvSphere(16, 8),
                                 M::Torus(16, 8)};
    const glm::vec3 normals[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (const auto& mesh : meshes) {
        const double volume = M::SignedVolume(mesh);
        for (const auto& n : normals) {
            for (float offset : {0.0f, 0.1f, -0.33f}) {
                // A point's distance is dot(normal, point) + offset, so offset 0.1 puts the plane
                // at x = -0.1 for normal (1, 0, 0) and at x = 0.1 for (-1, 0, 0).
                const GvPlane plane(n, offset);
                Cut c = DoCut(mesh, plane);
                CheckHalf(c.neg, c.capsNeg, plane, true, "axis");
                CheckHalf(c.pos, c.capsPos, plane, false, "axis");
                EXPECT_NEAR(M::SignedVolume(c.neg) + M::SignedVolume(c.pos), volume, 1e-4 * volume);
            }
        }
    }
}

TEST(NearPlaneVertices, VerticesWithinAMillionthOfThePlaneStillGiveClosedHalves) {
    // Cut the UV sphere at the height of one of its rings, nudged by less than the snap distance.
    const GvMeshData mesh = M::UvSphere(20, 10);
    // The index counts 21 vertices to a row, one more than the 20 passed to UvSphere; the two
    // numbers have to change together.
    const float ringY = mesh.Vertices[3 * 21].y;
    for (float nudge : {0.0f, 1e-6f, -1e-6f, 5e-5f}) {
        // The height is negated because the offset is added to the dot product. A nudge of 5e-5
        // gives the ring's vertices distance -5e-5, within the 1e-4 that CheckHalf allows on
        // either side.
        const GvPlane plane(glm::vec3(0, 1, 0), -(ringY + nudge));
        Cut c = DoCut(mesh, plane);
        EXPECT_EQ(c.result, SliceResult::Sliced);
        CheckHalf(c.neg, c.capsNeg, plane, true, "ring");
        CheckHalf(c.pos, c.capsPos, plane, false, "ring");
        EXPECT_NEAR(M::SignedVolume(c.neg) + M::SignedVolume(c.pos), M::SignedVolume(mesh), 1e-4);
    }
}

// CheckHalf does not fit here: it measures the half's vertices against the plane directly, which
// is right only when local and world space coincide.
TEST(WorldTransform, TheCutHappensInWorldSpaceAndTheHalvesStayInLocalSpace) {
    const GvMeshData mesh = M::Icosphere(2);
    glm::mat4 l2w(1.0f);
    // glm indexes matrices by column, so l2w[3] is the translation. Local x = 0.5 maps to 2 * 0.5
    // + 10 = 11.
    l2w[0] = glm::vec4(2, 0, 0, 0);  // scale x by 2
    l2w[3] = glm::vec4(10, 0, 0, 1);
    auto adapter = std::make_shared<GvAffineSliceAdapter>(l2w, mesh.Vertices);
    // World plane x = 11 is local x = 0.5.
    GvMeshDataDissector d(std::make_shared<const GvMeshData>(mesh), GvPlane({1, 0, 0}, -11.0f),
                          adapter);
    ASSERT_EQ(d.Slice(), SliceResult::Sliced);
    for (const auto& p : d.SliceResultNeg().Vertices) EXPECT_LE(p.x, 0.5f + 1e-4f);
    for (const auto& p : d.SliceResultPos().Vertices) EXPECT_GE(p.x, 0.5f - 1e-4f);
    EXPECT_EQ(OpenEdge(d.SliceResultNeg()), "");
    EXPECT_EQ(OpenEdge(d.SliceResultPos()), "");
}

}  // namespace
