// One triangle at a time: the split shapes by side pattern, the crossing fractions, snapping, the
// interpolation of every channel and the outcome of whole meshes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "SliceChecks.h"
#include "engine/io/Log.h"
#include "slicing/GvMeshDataEditor.h"
#include "slicing/SliceErrors.h"

using namespace Gorvane::ObjectSlicer;
using namespace SliceChecks;
namespace M = SliceTestMeshes;

namespace {

/// A one-triangle mesh with two editors over it, cut by the plane y = 0.
class OneTriangle : public ::testing::Test {
protected:
    // Sets up the triangle and both editors. The editors are built from the mesh and the world
    // positions, so these are filled first, and a test that adds channels afterwards has to build
    // its editor again.
    void Make(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        mesh.Vertices = {a, b, c};
        mesh.UV = std::vector<glm::vec2>{{0, 0}, {1, 0}, {0, 1}};
        mesh.SubMeshes = {{0, 1, 2}};
        // The adapter is the identity, so world and local positions are the same.
        world = mesh.Vertices;
        adapter = Identity(mesh);
        // Each editor works from its own side: the positive one gets the flipped plane and its own
        // part of the workspace.
        neg.emplace(mesh, world, plane, *adapter, ws.neg, ws);
        pos.emplace(mesh, world, plane.Flipped(), *adapter, ws.pos, ws);
    }
    // True only strictly above the plane. A corner lying on it counts as negative, which the tests
    // with corners on the plane depend on.
    bool Side(int i) const { return plane.GetSide(world[std::size_t(i)]); }
    // Appends to negTris and posTris; the sides are passed in, as the split does not work them out
    // itself.
    void Divide() {
        GvTriangle(0, 1, 2).DivideByPlane(*neg, *pos, negTris, posTris, Side(0), Side(1), Side(2));
    }
    // Not normalised, since callers use only the sign of a dot product. The editor is needed
    // because indexes past the source vertices refer to vertices it has added.
    glm::vec3 Normal(const GvMeshDataEditor& e, const GvTriangle& t) const {
        return glm::cross(e.LocalPosition(t.i2) - e.LocalPosition(t.i1),
                          e.LocalPosition(t.i3) - e.LocalPosition(t.i1));
    }

    GvPlane plane{glm::vec3(0, 1, 0), 0.0f};
    GvMeshData mesh;
    std::vector<glm::vec3> world;
    std::shared_ptr<const IGvSliceAdapter> adapter;
    GvSliceWorkspace ws;
    // Optional because the editors can only be made once Make has a mesh. Declared after what they
    // are built from, so they are destroyed first.
    std::optional<GvMeshDataEditor> neg, pos;
    std::vector<GvTriangle> negTris, posTris;
};

// The half with the lone corner gets one triangle and the half with the other two corners gets
// two.
struct PatternCase {
    float y1, y2, y3;  // heights of the corners; the plane is y = 0
    int negCount, posCount;
};

class SidePatterns : public OneTriangle, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(SidePatterns, SplitOneIntoThreeKeepingTheWindingAndOneCutEdgePerHalf) {
    const PatternCase& c = GetParam();
    Make({0, c.y1, 0}, {1, c.y2, 0}, {0, c.y3, 1});
    // The source triangle's facing, which every piece must share.
    const glm::vec3 source =
        glm::cross(mesh.Vertices[1] - mesh.Vertices[0], mesh.Vertices[2] - mesh.Vertices[0]);
    Divide();
    ASSERT_EQ(int(negTris.size()), c.negCount);
    ASSERT_EQ(int(posTris.size()), c.posCount);
    for (const auto& t : negTris) {
        EXPECT_GT(glm::dot(Normal(*neg, t), source), 0.0f);
        // The slack is for new vertices, which lie on the plane only up to rounding.
        for (int v : {t.i1, t.i2, t.i3}) EXPECT_LE(neg->LocalPosition(v).y, 1e-6f);
    }
    for (const auto& t : posTris) {
        EXPECT_GT(glm::dot(Normal(*pos, t), source), 0.0f);
        for (int v : {t.i1, t.i2, t.i3}) EXPECT_GE(pos->LocalPosition(v).y, -1e-6f);
    }
    ASSERT_EQ(neg->CapEdges().size(), 1u);
    ASSERT_EQ(pos->CapEdges().size(), 1u);
    // Each half's cut edge is the other's reversed, by position.
    const IndexVector en = neg->CapEdges()[0], ep = pos->CapEdges()[0];
    // Compared exactly: if the two halves rounded a crossing differently, the cut faces would not
    // meet.
    EXPECT_EQ(neg->LocalPosition(en.From), pos->LocalPosition(ep.To));
    EXPECT_EQ(neg->LocalPosition(en.To), pos->LocalPosition(ep.From));
    // One new vertex per crossing edge and half.
    EXPECT_EQ(neg->VertexCount(), 5);
    // Three source vertices plus two crossings. An editor counts all source vertices, even those
    // its half no longer uses.
    EXPECT_EQ(pos->VertexCount(), 5);
}

// The lone corner takes each of the three places, once below and once above the plane. These are
// all the mixed patterns; the two uniform ones are refused in the next test.
INSTANTIATE_TEST_SUITE_P(Table, SidePatterns,
                         ::testing::Values(PatternCase{-1, 1, 1, 1, 2}, PatternCase{1, -1, 1, 1, 2},
                                           PatternCase{1, 1, -1, 1, 2},
                                           PatternCase{1, -1, -1, 2, 1},
                                           PatternCase{-1, 1, -1, 2, 1},
                                           PatternCase{-1, -1, 1, 2, 1}));

TEST_F(OneTriangle, AllCornersOnOneSideCannotBeDivided) {
    Make({0, 1, 0}, {1, 1, 0}, {0, 2, 1});
    // Callers must sort out whole triangles before splitting, as the split throws when all three
    // sides agree.
    EXPECT_THROW(Divide(), InvalidOperationError);
}

// Corner 0 counts as negative, so the triangle is split, but both crossings fall on that corner
// and reuse it. The negative piece then has no area and is left out, and the positive side is left
// with the one triangle.
TEST_F(OneTriangle, OneCornerOnThePlaneAndTwoAboveGoesWholeToThePositiveHalf) {
    Make({0, 0, 0}, {1, 1, 0}, {0, 1, 1});
    Divide();
    EXPECT_TRUE(negTris.empty());
    EXPECT_TRUE(neg->CapEdges().empty());
    ASSERT_EQ(posTris.size(), 1u);
    EXPECT_EQ(pos->VertexCount(), 3);  // no vertex made
}

// Corners 0 and 1 count as negative, and the crossings land on them. The negative half gets no
// triangle but still records the edge, so the outline of the cut has no gap there.
TEST_F(OneTriangle, TwoCornersOnThePlaneGiveOppositeCutEdgesAndNoNewVertex) {
    Make({0, 0, 0}, {1, 0, 0}, {0, 1, 1});
    Divide();
    EXPECT_TRUE(negTris.empty());
    ASSERT_EQ(posTris.size(), 1u);
    ASSERT_EQ(neg->CapEdges().size(), 1u);
    EXPECT_EQ(neg->CapEdges()[0], IndexVector(0, 1));
    ASSERT_EQ(pos->CapEdges().size(), 1u);
    // The positive half runs along the same edge the other way.
    EXPECT_EQ(pos->CapEdges()[0], IndexVector(1, 0));
    EXPECT_EQ(neg->VertexCount(), 3);
    EXPECT_EQ(pos->VertexCount(), 3);
}

TEST_F(OneTriangle, ACrossingIsMadeOncePerEdgeAndHalf) {
    Make({0, -1, 0}, {1, 1, 0}, {0, 1, 1});
    // The first argument is the end on the editor's own side, the second the end across the plane.
    const int first = neg->GetIndexFor(0, 1);
    // Asking again returns the stored vertex. Triangles that share an edge therefore share its
    // crossing, and the cut surface stays joined.
    EXPECT_EQ(neg->GetIndexFor(0, 1), first);
    EXPECT_EQ(neg->VertexCount(), 4);
    // Index 3 again, the first after the source vertices, because each half numbers its own
    // additions.
    EXPECT_EQ(pos->GetIndexFor(1, 0), 3);  // the other half makes its own
}

// The crossing is at y = 0, so its distance from the lower end is simply -lowY.
struct SnapCase {
    float lowY;   // the lower end of a vertical edge up to y = 1 (plane y = 0)
    bool reused;  // the crossing reuses the lower end
};

class Snapping : public OneTriangle, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(Snapping, ACrossingWithinATenThousandthOfAnEndReusesIt) {
    Make({0, GetParam().lowY, 0}, {0, 1, 0}, {1, 1, 0});
    const int index = neg->GetIndexFor(0, 1);
    if (GetParam().reused) {
        EXPECT_EQ(index, 0);
        EXPECT_EQ(neg->VertexCount(), 3);
    } else {
        // A new vertex, numbered right after the three source ones.
        EXPECT_EQ(index, 3);
        EXPECT_EQ(neg->VertexCount(), 4);
    }
}

// The two middle rows stand just either side of 0.0001: 0.0000999 snaps and 0.00011 does not.
INSTANTIATE_TEST_SUITE_P(Table, Snapping,
                         ::testing::Values(SnapCase{-0.00005f, true}, SnapCase{-0.0000999f, true},
                                           SnapCase{-0.00011f, false}, SnapCase{-0.5f, false}));

TEST(SnapDistance, AnswersAsTheDistanceDoesAcrossTheBoundary) {
    // Lengths a few hundred steps either side of SNAP_DISTANCE, with small second components
    // that move the squared length by single steps, from the origin and from points where the
    // difference itself rounds.
    const glm::vec3 bases[] = {{0, 0, 0}, {0.3f, -2.0f, 5.0f}, {-1000.0f, 7.0f, 0.001f}};
    // Near the squared limit of 1e-8 a float step is about 9e-16, so 3e-8, whose square is 9e-16,
    // shifts the sum by roughly one step.
    const float seconds[] = {0.0f, 2e-8f, 3e-8f, 4e-8f, 1e-6f};
    int within = 0, beyond = 0;
    for (const glm::vec3& base : bases) {
        for (float second : seconds) {
            float length = GvMeshDataEditor::SNAP_DISTANCE;
            // Starts 300 representable floats below the limit; the 600 steps that follow end about
            // as far above it.
            for (int i = 0; i < 300; ++i) length = std::nextafter(length, 0.0f);
            for (int i = 0; i < 600; ++i, length = std::nextafter(length, 1.0f)) {
                for (const glm::vec3& d :
                     {glm::vec3(length, second, 0), glm::vec3(0, second, length)}) {
                    // At x = -1000 floats are about 0.00006 apart, so the sum rounds coarsely and
                    // the difference is no longer `d`.
                    const glm::vec3 other = base + d;
                    // The plain distance, with its square root, is the reference the quicker test
                    // has to match.
                    const bool expected =
                        glm::distance(base, other) <= GvMeshDataEditor::SNAP_DISTANCE;
                    ASSERT_EQ(GvMeshDataEditor::WithinSnapDistance(base, other), expected)
                        << "length " << length << " second " << second << " base x " << base.x;
                    ++(expected ? within : beyond);
                }
            }
        }
    }
    // Of the 18000 pairs, plenty must fall on each side, or the sweep would have missed the
    // boundary.
    EXPECT_GT(within, 1000);
    EXPECT_GT(beyond, 1000);
}

namespace {
/// The split as a triangle at a time, each crossing asked for on its own: the negative half's
/// GetIndexFor from its end of the edge, in the order of CalculateOneTr and CalculateTwoTr, and
/// the positive half's triangles and cut edge made from the same vertices.
void DivideOneByOne(const GvTriangle& t, GvMeshDataEditor& neg, GvMeshDataEditor& pos,
                    std::vector<GvTriangle>& negList, std::vector<GvTriangle>& posList, bool s1,
                    bool s2, bool s3) {
    // `lone` is the corner alone on its side; `a` and `b` follow it in the triangle's winding
    // order.
    struct Case {
        int pattern;
        std::int32_t lone, a, b;
        bool loneNegative;
    };
    // One bit per corner, set when it is positive, with corner 1 highest. 0b011 means corner 1
    // alone is negative, so it is the lone one, with corners 2 and 3 as a and b.
    const Case cases[] = {{0b011, t.i1, t.i2, t.i3, true},  {0b101, t.i2, t.i3, t.i1, true},
                          {0b110, t.i3, t.i1, t.i2, true},  {0b100, t.i1, t.i2, t.i3, false},
                          {0b010, t.i2, t.i3, t.i1, false}, {0b001, t.i3, t.i1, t.i2, false}};
    const int pattern = (s1 ? 4 : 0) | (s2 ? 2 : 0) | (s3 ? 1 : 0);
    for (const Case& c : cases) {
        // At most one row matches. A triangle wholly on one side matches none and makes nothing.
        if (c.pattern != pattern) continue;
        if (c.loneNegative) {
            // With a negative lone corner the crossing towards `b` is made before the one towards
            // `a`. The order matters because it decides the new vertices' numbers, which are
            // compared exactly.
            const std::int32_t b = neg.GetIndexFor(c.lone, c.b);
            const std::int32_t a = neg.GetIndexFor(c.lone, c.a);
            GvMeshDataEditor::EmitOne(neg, c.lone, a, b, negList);
            // The positive half's triangles use the negative half's vertex numbers.
            GvMeshDataEditor::EmitTwo(pos, c.lone, c.a, c.b, a, b, posList);
        } else {
            // Here `a` comes first, and the negative end is still the first argument: now it is
            // the corner of the pair, not the lone one.
            const std::int32_t a = neg.GetIndexFor(c.a, c.lone);
            const std::int32_t b = neg.GetIndexFor(c.b, c.lone);
            GvMeshDataEditor::EmitTwo(neg, c.lone, c.a, c.b, a, b, negList);
            GvMeshDataEditor::EmitOne(pos, c.lone, a, b, posList);
        }
    }
}

// Stricter than ==, as it tells 0 from -0 and accepts a NaN only with the same bits. T must have
// no padding bytes.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}
}  // namespace

TEST(DivideByPlane, MakesBitForBitWhatCrossingsTakenOneByOneMake) {
    // Random triangles over shared vertices, many of them near or on the plane so that crossings
    // snap, with normals that are equal, opposite or apart, and degenerate triangles that name
    // one vertex twice: the split that prepares both crossings of a triangle before taking them,
    // once for both halves, must make the same triangles, cut edges and vertices, in the same
    // order, as the plain one; both halves get the negative half's vertices.
    std::mt19937 rng(20261229);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    GvMeshData mesh;
    const int vertexCount = 400;
    // On the plane, within the snap distance of 0.0001 on either side, and just beyond it.
    const float heights[] = {0.0f, 0.00004f, -0.00004f, 0.00012f, -0.00009f};
    mesh.Normals.emplace();
    mesh.UV.emplace();
    mesh.UV2.emplace();
    mesh.Colors.emplace();
    mesh.Tangents.emplace();
    for (int i = 0; i < vertexCount; ++i) {
        // Every third vertex takes one of the near-plane heights; the others lie anywhere from -1
        // to 1.
        const float y = i % 3 == 0 ? heights[i % 5] : unit(rng);
        mesh.Vertices.push_back({unit(rng), y, unit(rng)});
        glm::vec3 n = {unit(rng), unit(rng), unit(rng)};
        // Copying from back() needs an earlier normal, and the first match is i = 1. With the next
        // line this gives runs such as n, n, -n for vertices 0, 1 and 2.
        if (i % 7 == 1) n = mesh.Normals->back();   // equal to the one before
        if (i % 7 == 2) n = -mesh.Normals->back();  // opposite
        if (i % 11 == 3) n = glm::vec3(0.0f);       // none
        mesh.Normals->push_back(n);
        mesh.UV->push_back({unit(rng), unit(rng)});
        mesh.UV2->push_back({unit(rng), unit(rng)});
        mesh.Colors->push_back({unit(rng), unit(rng), unit(rng), 1.0f});
        mesh.Tangents->push_back({unit(rng), unit(rng), unit(rng), -1.0f});
    }
    std::uniform_int_distribution<int> pick(0, vertexCount - 1);
    std::vector<GvTriangle> triangles;
    for (int k = 0; k < 3000; ++k) {
        // Every fiftieth triangle names the same vertex as its second and third corner, 60 in all.
        const int a = pick(rng), b = k % 50 == 0 ? a : pick(rng);
        triangles.emplace_back(pick(rng), a, b);
    }
    // Left empty because the triangles are handed to the split directly.
    mesh.SubMeshes = {{}};
    const GvPlane plane(glm::vec3(0, 1, 0), 0.0f);
    const auto adapter = Identity(mesh);
    // One workspace for each way of splitting, so neither can find crossings stored by the other.
    GvSliceWorkspace wsPrepared, wsPlain;
    // The split reads the vertex pass's distances; the plain crossings work them out.
    std::vector<float> distances;
    for (const glm::vec3& p : mesh.Vertices) distances.push_back(plane.GetDistanceToPoint(p));
    GvMeshDataEditor negPrepared(mesh, mesh.Vertices, plane, *adapter, wsPrepared.neg, wsPrepared,
                                 distances.data());
    GvMeshDataEditor posPrepared(mesh, mesh.Vertices, plane.Flipped(), *adapter, wsPrepared.pos,
                                 wsPrepared);
    GvMeshDataEditor negPlain(mesh, mesh.Vertices, plane, *adapter, wsPlain.neg, wsPlain);
    GvMeshDataEditor posPlain(mesh, mesh.Vertices, plane.Flipped(), *adapter, wsPlain.pos, wsPlain);
    std::vector<GvTriangle> negA, posA, negB, posB;
    int split = 0;
    for (const GvTriangle& t : triangles) {
        const bool s1 = plane.GetSide(mesh.Vertices[std::size_t(t.i1)]);
        const bool s2 = plane.GetSide(mesh.Vertices[std::size_t(t.i2)]);
        const bool s3 = plane.GetSide(mesh.Vertices[std::size_t(t.i3)]);
        // DivideByPlane throws for these, so they are passed over for both ways alike.
        if (s1 == s2 && s2 == s3) continue;
        ++split;
        // Both ways get the same triangle in the same turn, which keeps their vertex numbering
        // comparable.
        t.DivideByPlane(negPrepared, posPrepared, negA, posA, s1, s2, s3);
        DivideOneByOne(t, negPlain, posPlain, negB, posB, s1, s2, s3);
    }
    ASSERT_GT(split, 1000);
    // Equal in order as well as content, since whole lists of indexes are compared.
    EXPECT_EQ(negA, negB);
    EXPECT_EQ(posA, posB);
    EXPECT_EQ(negPrepared.CapEdges(), negPlain.CapEdges());
    EXPECT_EQ(posPrepared.CapEdges(), posPlain.CapEdges());
    // Makes sure the comparison below covers a good number of new vertices, and that snapping did
    // not swallow most of them.
    EXPECT_GT(wsPlain.neg.positions.size(), 500u);
    EXPECT_EQ(negPrepared.VertexCount(), posPrepared.VertexCount());
    // The positive half takes the negative half's vertices (wherever it keeps them).
    for (auto [prepared, plain] : {std::pair(&negPrepared.AddedVertices(), &wsPlain.neg),
                                   std::pair(&posPrepared.AddedVertices(), &wsPlain.neg)}) {
        // Both halves are held against the plain negative half, where the one-by-one split made
        // its crossings.
        EXPECT_TRUE(SameBits(prepared->positions, plain->positions));
        EXPECT_TRUE(SameBits(prepared->normals, plain->normals));
        EXPECT_TRUE(SameBits(prepared->uv[0], plain->uv[0]));
        EXPECT_TRUE(SameBits(prepared->uv[1], plain->uv[1]));
        EXPECT_TRUE(SameBits(prepared->colors, plain->colors));
        EXPECT_TRUE(SameBits(prepared->tangents, plain->tangents));
    }
}

TEST(DivideByPlane, AHalfThatTookTheOtherHalfsVerticesKeepsThemWhenItMakesItsOwn) {
    // The positive half reads the vertices it took where the negative half keeps them; a vertex
    // of its own afterwards (a caller mixing both ways of splitting) must leave both halves'
    // vertices as they were.
    GvMeshData mesh;
    // Vertex 3 is not part of the triangle. It is there to give the positive half an edge the
    // split has not seen.
    mesh.Vertices = {{0, -1, 0}, {1, 1, 0}, {0, 1, 1}, {-1, 1, 0}};
    mesh.Normals.emplace(4, glm::vec3(0, 0, 1));
    mesh.UV.emplace(std::vector<glm::vec2>{{0, 0}, {1, 1}, {0, 1}, {1, 0}});
    mesh.SubMeshes = {{}};
    const GvPlane plane(glm::vec3(0, 1, 0), 0.0f);
    const auto adapter = Identity(mesh);
    GvSliceWorkspace ws;
    GvMeshDataEditor neg(mesh, mesh.Vertices, plane, *adapter, ws.neg, ws);
    GvMeshDataEditor pos(mesh, mesh.Vertices, plane.Flipped(), *adapter, ws.pos, ws);
    std::vector<GvTriangle> negList, posList;
    GvTriangle(0, 1, 2).DivideByPlane(neg, pos, negList, posList, false, true, true);
    // Four source vertices and the crossings on edges 0-1 and 0-2, numbered 4 and 5.
    ASSERT_EQ(neg.VertexCount(), 6);
    ASSERT_EQ(pos.VertexCount(), 6);
    const std::int32_t own = pos.GetIndexFor(3, 0);
    // The next free number after the two that were taken, so the new vertex overwrites neither.
    EXPECT_EQ(own, 6);
    EXPECT_EQ(pos.VertexCount(), 7);
    EXPECT_EQ(neg.VertexCount(), 6);
    for (std::int32_t v = 4; v < 6; ++v) EXPECT_EQ(pos.LocalPosition(v), neg.LocalPosition(v));
    // Halfway between (-1, 1, 0) and (0, -1, 0), whose heights are equally far from the plane.
    EXPECT_EQ(pos.LocalPosition(own), glm::vec3(-0.5f, 0.0f, 0.0f));
    // The other channels must grow along with the positions: two entries taken plus one of its
    // own, while the negative half stays at two.
    EXPECT_EQ(pos.AddedVertices().uv[0].size(), 3u);
    EXPECT_EQ(neg.AddedVertices().uv[0].size(), 2u);
}

// `t` is the expected fraction of the way from p1 to p2, and `enter` the point where the plane is
// met.
struct RatioCase {
    glm::vec3 p1, p2;
    float t;
    glm::vec3 enter;
};

class CrossingFraction : public ::testing::TestWithParam<RatioCase> {};

TEST_P(CrossingFraction, IsMeasuredFromTheFirstEnd) {
    glm::vec3 enter;
    const float t =
        GvMeshDataEditor::CalcGetRatio(GvPlane({0, 1, 0}, 0), GetParam().p1, GetParam().p2, enter);
    EXPECT_NEAR(t, GetParam().t, 1e-6f);
    EXPECT_NEAR(glm::distance(enter, GetParam().enter), 0.0f, 1e-6f);
}

// From -1 to 3 the plane is a quarter of the way; with the ends swapped it is three quarters. The
// last edge runs parallel to the plane and never meets it, which gives fraction 0 and the first
// end.
INSTANTIATE_TEST_SUITE_P(Table, CrossingFraction,
                         ::testing::Values(RatioCase{{0, -1, 0}, {0, 3, 0}, 0.25f, {0, 0, 0}},
                                           RatioCase{{0, 3, 0}, {0, -1, 0}, 0.75f, {0, 0, 0}},
                                           RatioCase{{0, -1, 0}, {2, 1, 0}, 0.5f, {1, 0, 0}},
                                           RatioCase{{0, 1, 0}, {5, 1, 0}, 0.0f, {0, 1, 0}}));

struct BoneCase {
    const char* name;
    GvBoneWeight a, b;
    float t;
    GvBoneWeight expected;
};

// Fills the slots from the front and leaves the rest at their defaults. At most four pairs fit.
GvBoneWeight Bones(std::initializer_list<std::pair<int, float>> slots) {
    GvBoneWeight w;
    int i = 0;
    for (auto [bone, weight] : slots) {
        w.boneIndex[i] = bone;
        w.weight[i] = weight;
        ++i;
    }
    return w;
}

class BoneMerge : public ::testing::TestWithParam<BoneCase> {};

// The first vertex's weights count by 1 - t and the second's by t. Bones enter in that order, a
// repeated bone adds to its slot, and only then are the slots sorted and scaled to sum to 1.
TEST_P(BoneMerge, KeepsTheFirstFourBonesHeaviestFirstAndNormalised) {
    const GvBoneWeight got =
        GvMeshDataEditor::MergeBoneWeights(GetParam().a, GetParam().b, GetParam().t);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(got.boneIndex[s], GetParam().expected.boneIndex[s]) << "slot " << s;
        EXPECT_NEAR(got.weight[s], GetParam().expected.weight[s], 1e-6f) << "slot " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoneMerge,
    ::testing::Values(
        BoneCase{"two_single_bones", Bones({{3, 1}}), Bones({{5, 1}}), 0.25f,
                 Bones({{3, 0.75f}, {5, 0.25f}})},
        BoneCase{"heavier_second_bone_goes_first", Bones({{3, 1}}), Bones({{5, 1}}), 0.75f,
                 Bones({{5, 0.75f}, {3, 0.25f}})},
        BoneCase{"same_bone_merges", Bones({{2, 1}}), Bones({{2, 1}}), 0.5f, Bones({{2, 1}})},
        BoneCase{"first_four_entered_not_heaviest",
                 Bones({{1, 0.4f}, {2, 0.3f}, {3, 0.2f}, {4, 0.1f}}), Bones({{9, 1}}), 0.5f,
                 Bones({{1, 0.4f}, {2, 0.3f}, {3, 0.2f}, {4, 0.1f}})},  // bone 9 entered fifth
        BoneCase{"no_weights_gives_empty_slots", Bones({}), Bones({}), 0.5f, Bones({})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OneTriangle, EveryChannelIsInterpolatedFromTheOwnSideVertex) {
    Make({0, -1, 0}, {0, 3, 0}, {1, 3, 0});
    mesh.Colors = std::vector<glm::vec4>{{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    mesh.Colors32 = std::vector<glm::u8vec4>{{0, 0, 0, 0}, {255, 255, 100, 3}, {0, 0, 0, 0}};
    mesh.Tangents = std::vector<glm::vec4>{{1, 0, 0, 1}, {0, 0, 1, -1}, {1, 0, 0, 1}};
    mesh.Normals = std::vector<glm::vec3>{{1, 0, 0}, {0, 0, 2}, {1, 0, 0}};
    mesh.UV2 = std::vector<glm::vec2>{{0, 0}, {4, 8}, {0, 0}};
    // Built anew, because Make created the editor before these channels existed.
    neg.emplace(mesh, world, plane, *adapter, ws.neg, ws);
    // The workspace lists hold only added vertices, so the three source ones are taken off the
    // index.
    const int k = neg->GetIndexFor(0, 1) - 3;  // t = 0.25 from vertex 0
    EXPECT_NEAR(ws.neg.positions[k].y, 0.0f, 1e-6f);
    EXPECT_NEAR(ws.neg.uv[0][k].x, 0.25f, 1e-6f);
    EXPECT_NEAR(ws.neg.uv[1][k].y, 2.0f, 1e-6f);
    EXPECT_NEAR(ws.neg.colors[k].r, 0.25f, 1e-6f);
    // A quarter of 255 is 63.75, of 100 it is 25 and of 3 it is 0.75; the fractions are dropped,
    // not rounded.
    EXPECT_EQ(ws.neg.colors32[k], glm::u8vec4(63, 63, 25, 0));  // truncated towards zero
    // The fourth component is blended like the rest: from 1 to -1, a quarter of the way is 0.5.
    EXPECT_NEAR(ws.neg.tangents[k].w, 0.5f, 1e-6f);
    // Normals turn by a quarter of the right angle; the length goes from 1 to 2 linearly.
    const glm::vec3 n = ws.neg.normals[k];
    EXPECT_NEAR(glm::length(n), 1.25f, 1e-5f);
    EXPECT_NEAR(std::atan2(n.z, n.x), 0.25f * 1.5707964f, 1e-5f);
}

// Opposite normals leave the plane of rotation open, and a zero normal has no direction, so a
// plain slerp would divide by zero. Only finiteness is asked for in these cases.
TEST(SlerpNormal, OppositeOrZeroNormalsStayFinite) {
    for (const auto& [a, b] :
         std::vector<std::pair<glm::vec3, glm::vec3>>{{{1, 0, 0}, {-1, 0, 0}},
                                                      {{0, 0, 0}, {0, 1, 0}},
                                                      {{0, 0, 0}, {0, 0, 0}},
                                                      {{0, 1, 0}, {0, 1, 0}}}) {
        for (float t : {0.0f, 0.3f, 1.0f}) {
            const glm::vec3 n = GvMeshDataEditor::SlerpNormal(a, b, t);
            EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
        }
    }
    // Halfway between opposite unit normals a straight blend would shrink to nothing; the length
    // has to stay 1. The direction is left open.
    EXPECT_NEAR(glm::length(GvMeshDataEditor::SlerpNormal({1, 0, 0}, {-1, 0, 0}, 0.5f)), 1.0f,
                1e-5f);
}

struct SlerpCase {
    const char* name;
    glm::vec3 a, b;
    float t;
};

class SlerpNormalTable : public ::testing::TestWithParam<SlerpCase> {};

/// The direction turned by t of the angle (in doubles), the length going linearly.
glm::dvec3 ReferenceSlerp(glm::dvec3 a, glm::dvec3 b, double t) {
    const double la = glm::length(a), lb = glm::length(b);
    // Needs lengths above zero, so zero normals are kept out of this table.
    const glm::dvec3 ua = a / la, ub = b / lb;
    // Rounding can take the dot product of unit vectors slightly past 1, where acos gives NaN.
    const double angle = std::acos(std::clamp(glm::dot(ua, ub), -1.0, 1.0));
    glm::dvec3 dir = ua;
    // For equal directions the perpendicular part below would be a zero vector that cannot be
    // normalised, so the first direction is kept.
    if (angle > 1e-12) {
        // The part of the second direction at right angles to the first; turning towards it is
        // turning towards `b`.
        const glm::dvec3 side = glm::normalize(ub - ua * glm::dot(ua, ub));
        dir = ua * std::cos(t * angle) + side * std::sin(t * angle);
    }
    return dir * (la + (lb - la) * t);
}

TEST_P(SlerpNormalTable, TurnsByTheFractionOfTheAngleAndScalesTheLengthLinearly) {
    const SlerpCase& c = GetParam();
    const glm::vec3 got = GvMeshDataEditor::SlerpNormal(c.a, c.b, c.t);
    const glm::dvec3 want = ReferenceSlerp(c.a, c.b, c.t);
    EXPECT_NEAR(got.x, want.x, 1e-5) << c.name;
    EXPECT_NEAR(got.y, want.y, 1e-5) << c.name;
    EXPECT_NEAR(got.z, want.z, 1e-5) << c.name;
}

// The rows go from no angle at all to 179 degrees, since a slerp is most sensitive near both ends.
// In the first, the length a quarter of the way from 1 to 3 must be 1.5.
INSTANTIATE_TEST_SUITE_P(
    Table, SlerpNormalTable,
    ::testing::Values(
        SlerpCase{"same_direction_other_length", {0, 0, 1}, {0, 0, 3}, 0.25f},
        SlerpCase{"same_direction_unnormalised", {0.6f, 0.8f, 0}, {1.2f, 1.6f, 0}, 0.5f},
        SlerpCase{"a_thousandth_of_a_radian", {1, 0, 0}, {0.9999995f, 0.001f, 0}, 0.3f},
        SlerpCase{"five_degrees", {1, 0, 0}, {0.9961947f, 0.0871557f, 0}, 0.7f},
        SlerpCase{"right_angle_tilted", {0, 0.6f, 0.8f}, {1, 0, 0}, 0.4f},
        SlerpCase{"almost_opposite", {1, 0, 0}, {-0.9998477f, 0.0174524f, 0}, 0.5f},
        SlerpCase{"ends", {0, 1, 0}, {0.8f, 0.6f, 0}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives the dissector its own shared copy of the mesh and an identity adapter. Without a
// configuration the mesh is simply sliced.
GvMeshDataDissector MakeDissector(const GvMeshData& m, GvPlane plane,
                                  const GvSliceConfigurationData* config = nullptr) {
    return GvMeshDataDissector(std::make_shared<const GvMeshData>(m), plane, Identity(m), config);
}

// A dissector is good for one cut; a second call throws instead of working on halves already made.
TEST(Dissector, ASecondSliceFailsWithItsText) {
    auto d = MakeDissector(M::Cube(), GvPlane({0, 1, 0}, 0.1f));
    d.Slice();
    try {
        d.Slice();
        FAIL();
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Object already sliced");
    }
}

struct OutcomeCase {
    const char* name;
    GvPlane plane;
    SliceResult expected;
};

class WholeMeshOutcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(WholeMeshOutcomes, NameTheHalfThatGotGeometry) {
    auto d = MakeDissector(M::Cube(), GetParam().plane);
    EXPECT_EQ(d.Slice(), GetParam().expected);
}

// The cube reaches from -0.5 to 0.5. A distance of -0.4995 puts the plane at y = 0.4995 and leaves
// 0.0005 above it, too thin to be a half, so the whole cube is reported as negative.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeMeshOutcomes,
    ::testing::Values(OutcomeCase{"wholly_negative", GvPlane({0, 1, 0}, -2.0f), SliceResult::Neg},
                      OutcomeCase{"wholly_positive", GvPlane({0, 1, 0}, 2.0f), SliceResult::Pos},
                      OutcomeCase{"through_the_middle", GvPlane({0, 1, 0}, 0.1f),
                                  SliceResult::Sliced},
                      // A sliver within 0.001 of the plane counts as empty.
                      OutcomeCase{"sliver_above", GvPlane({0, 1, 0}, -0.4995f), SliceResult::Neg},
                      OutcomeCase{"sliver_below", GvPlane({0, 1, 0}, 0.4995f), SliceResult::Pos}),
    [](const auto& info) { return std::string(info.param.name); });

// Every vertex is at distance zero, so neither side has any depth, and the answer for that tie is
// Pos.
TEST(Dissector, AFlatMeshInThePlaneGivesPos) {
    GvMeshData flat;
    flat.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    flat.SubMeshes = {{0, 1, 2}};
    auto d = MakeDissector(flat, GvPlane({0, 1, 0}, 0.0f));
    EXPECT_EQ(d.Slice(), SliceResult::Pos);
}

// The cube's centre is the origin. It is at distance 0 from the first plane, which is not
// positive, and at 0.25 from the second.
TEST(Dissector, KeepOneUsesTheObjectCentreAndTheCentreOnThePlaneIsNegative) {
    const GvSliceConfigurationData keep{SliceType::KeepOne, {}};
    auto onPlane = MakeDissector(M::Cube(), GvPlane({0, 1, 0}, 0.0f), &keep);
    EXPECT_EQ(onPlane.Slice(), SliceResult::Neg);
    auto above = MakeDissector(M::Cube(), GvPlane({0, 1, 0}, 0.25f), &keep);
    EXPECT_EQ(above.Slice(), SliceResult::Pos);
    // The negative result still holds the uncut mesh even though the object went to the positive
    // side.
    EXPECT_EQ(above.SliceResultNeg().Vertices, M::Cube().Vertices);
}

TEST(Dissector, DuplicateKeepsTheWholeMeshOnBothHalves) {
    const GvSliceConfigurationData dup{SliceType::Duplicate, {}};
    auto d = MakeDissector(M::Cube(), GvPlane({0, 1, 0}, 0.1f), &dup);
    // The plane would cut the cube, but this slice type leaves the geometry alone.
    EXPECT_EQ(d.Slice(), SliceResult::Duplicate);
    EXPECT_EQ(d.SliceResultNeg().SubMeshes, M::Cube().SubMeshes);
    EXPECT_EQ(d.SliceResultPos().SubMeshes, M::Cube().SubMeshes);
}

TEST(Dissector, AnUnknownSliceTypeIsNotSupported) {
    // A value outside the known types. Building the dissector accepts it; the error comes from
    // Slice.
    const GvSliceConfigurationData bad{SliceType(7), {}};
    auto d = MakeDissector(M::Cube(), GvPlane({0, 1, 0}, 0.1f), &bad);
    EXPECT_THROW(d.Slice(), NotSupportedError);
}

// Changing the caller's object after construction must have no effect: the cut stays a plain slice
// with material 77.
TEST(Dissector, TheConfigurationIsCopiedWhenTheCutIsMade) {
    GvSliceConfigurationData config{SliceType::Slice, {77}};
    auto d = MakeDissector(M::Cube(), GvPlane({0, 1, 0}, 0.1f), &config);
    config.sliceType = SliceType::Duplicate;  // the live component changes later
    config.sliceMaterial = {5};
    EXPECT_EQ(d.Slice(), SliceResult::Sliced);
    EXPECT_EQ(d.Configuration()->sliceMaterial, GvMaterialId{77});
}

// Ids are plain numbers, with 0 for no material. When `configured` is set the cap takes 9 from the
// configuration, otherwise the default 8.
struct MaterialCase {
    const char* name;
    int subMeshes;
    std::vector<std::uint64_t> materials;
    bool configured;
    std::vector<std::uint64_t> expected;  // materials of the negative half after the cut
};

class CapMaterials : public ::testing::TestWithParam<MaterialCase> {};

// The cap is a submesh of its own after the source ones, so its material must stand at the same
// place in the list, however many materials the source had.
TEST_P(CapMaterials, LandOnTheCapSubmeshAndNeverIndexPastTheList) {
    const MaterialCase& c = GetParam();
    GvMeshData m = M::SplitSubMeshes(M::Cube(), c.subMeshes);
    auto list = std::make_shared<std::vector<GvMaterialId>>();
    for (auto id : c.materials) list->push_back({id});
    m.Materials = list;
    const GvSliceConfigurationData config{SliceType::Slice, {9}};
    auto d = MakeDissector(m, GvPlane({0, 1, 0}, 0.1f), c.configured ? &config : nullptr);
    // Set in every row, so the configured row also shows that the configuration goes before the
    // default.
    d.SetDefaultSliceMaterial({8});
    ASSERT_EQ(d.Slice(), SliceResult::Sliced);
    const GvMeshData& neg = d.SliceResultNeg();
    ASSERT_TRUE(neg.MaterialsExists());
    std::vector<std::uint64_t> got;
    for (auto id : *neg.Materials) got.push_back(id.value);
    EXPECT_EQ(got, c.expected);
    // One material per submesh, or later ones would be drawn with the wrong material.
    EXPECT_EQ(neg.Materials->size(), neg.SubMeshes.size());
    EXPECT_EQ(list->size(), c.materials.size()) << "the shared source list is never written";
}

// With two submeshes and one material a 0 fills the gap, so the cap's 8 lands third. With one
// submesh and three materials the surplus two are dropped, so the cap still comes second.
INSTANTIATE_TEST_SUITE_P(
    Table, CapMaterials,
    ::testing::Values(
        MaterialCase{"default_cap_material", 1, {100}, false, {100, 8}},
        MaterialCase{"configured_cap_material", 1, {100}, true, {100, 9}},
        // Fewer materials than submeshes: the missing one is none.
        MaterialCase{"missing_material_is_none", 2, {100}, false, {100, 0, 8}},
        MaterialCase{"extra_materials_do_not_shift_the_cap", 1, {100, 101, 102}, false, {100, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dissector, AnEmptySubmeshIsDroppedWithItsMaterial) {
    // Submesh 1 holds only the top face, which lies wholly above the cut.
    GvMeshData m = M::Cube();
    std::vector<std::int32_t> top, rest;
    const auto& all = m.SubMeshes[0];
    for (std::size_t k = 0; k < all.size(); k += 3) {
        // A triangle belongs to the top face only if all three corners are above 0.4; side faces
        // have corners at -0.5 as well.
        bool up = true;
        for (int e = 0; e < 3; ++e)
            up = up && m.Vertices[std::size_t(all[k + std::size_t(e)])].y > 0.4f;
        auto& dst = up ? top : rest;
        dst.insert(dst.end(), all.begin() + std::ptrdiff_t(k), all.begin() + std::ptrdiff_t(k + 3));
    }
    m.SubMeshes = {rest, top};
    m.Materials =
        std::make_shared<std::vector<GvMaterialId>>(std::vector<GvMaterialId>{{100}, {200}});
    auto d = MakeDissector(m, GvPlane({0, 1, 0}, 0.1f));
    d.SetDefaultSliceMaterial({8});
    ASSERT_EQ(d.Slice(), SliceResult::Sliced);
    const auto& neg = *d.SliceResultNeg().Materials;
    // The negative half has the remaining faces and its cap. Material 200 left with its submesh,
    // so the cap moved up to second place.
    ASSERT_EQ(neg.size(), 2u);
    EXPECT_EQ(neg[0].value, 100u);
    EXPECT_EQ(neg[1].value, 8u);
    // The positive half has a part of both submeshes and its cap, hence three.
    EXPECT_EQ(d.SliceResultPos().Materials->size(), 3u);
}

TEST(Dissector, BadInputIsLoggedAndLeftOutInsteadOfCrashing) {
    std::vector<std::string> errors;
    // The sink refers to the local `errors`, so the previous one has to be put back before this
    // function ends.
    auto previous = Engine::Log::SetSink([&](Engine::LogLevel level, const std::string& text) {
        if (level == Engine::LogLevel::Error) errors.push_back(text);
    });
    GvMeshData m = M::Cube();
    // 23 normals for 24 vertices cannot be matched up, so the whole channel is dropped instead of
    // being read past its end.
    m.Normals->pop_back();                                     // one entry short
    m.SubMeshes[0].insert(m.SubMeshes[0].end(), {0, 1, 999});  // names a missing vertex
    m.Vertices[0].x = std::nanf("");                           // not finite
    auto d = MakeDissector(m, GvPlane({0, 1, 0}, 0.1f));
    const SliceResult r = d.Slice();
    Engine::Log::SetSink(previous);
    // The cut still goes through with what remains of the mesh.
    EXPECT_EQ(r, SliceResult::Sliced);
    EXPECT_FALSE(d.SliceResultNeg().NormalsExists());
    EXPECT_GE(errors.size(), 2u);
    EXPECT_EQ(BadChannel(d.SliceResultNeg()), "");
    EXPECT_EQ(BadChannel(d.SliceResultPos()), "");
}

// A channel missing from the source must not be filled with defaults, and one that is present must
// also gain entries for the cut's new vertices and the cap.
TEST(Dissector, AbsentChannelsStayAbsentAndPresentOnesKeepOneEntryPerVertex) {
    GvMeshData plain;
    plain.Vertices = M::Cube().Vertices;
    plain.SubMeshes = M::Cube().SubMeshes;
    auto d = MakeDissector(plain, GvPlane({0, 1, 0}, 0.1f));
    ASSERT_EQ(d.Slice(), SliceResult::Sliced);
    const GvMeshData& neg = d.SliceResultNeg();
    EXPECT_FALSE(neg.NormalsExists() || neg.UVExists() || neg.ColorsExists() ||
                 neg.TangentsExists() || neg.BoneWeightsExists());
    GvMeshData full = M::Cube();
    M::AddAllChannels(full, 3);
    auto e = MakeDissector(full, GvPlane({0, 1, 0}, 0.1f));
    ASSERT_EQ(e.Slice(), SliceResult::Sliced);
    EXPECT_EQ(e.SliceResultNeg().Validate(), "");
    // Bind poses belong to bones, not vertices, but the half still needs them to be skinned.
    EXPECT_TRUE(e.SliceResultNeg().Bindposes.has_value());
}

}  // namespace

namespace {

// A missing adapter is reported once and the mesh's own coordinates are taken as world space; the
// cut then goes on as usual.
TEST(Dissector, WithoutAnAdapterTheMeshIsCutInItsOwnSpace) {
    std::vector<std::string> errors;
    auto previous = Engine::Log::SetSink([&](Engine::LogLevel level, const std::string& text) {
        if (level == Engine::LogLevel::Error) errors.push_back(text);
    });
    GvMeshDataDissector d(std::make_shared<const GvMeshData>(M::Cube()), GvPlane({0, 1, 0}, 0.1f),
                          nullptr);
    const SliceResult r = d.Slice();
    Engine::Log::SetSink(previous);
    EXPECT_EQ(r, SliceResult::Sliced);
    EXPECT_EQ(errors.size(), 1u);
    // An empty answer means no open edge was found, so the cap closes the negative half.
    EXPECT_EQ(OpenEdge(d.SliceResultNeg()), "");
}

// With no vertices to place on a side the result is the same tie as for a flat mesh, and no cap is
// made.
TEST(Dissector, AnEmptyMeshGivesPosAndEmptyHalves) {
    auto d = MakeDissector(GvMeshData(), GvPlane({0, 1, 0}, 0.0f));
    EXPECT_EQ(d.Slice(), SliceResult::Pos);
    EXPECT_TRUE(d.SliceResultNeg().Vertices.empty());
    EXPECT_TRUE(d.CapsNeg().empty());
}

}  // namespace
