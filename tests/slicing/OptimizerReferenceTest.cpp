// The edge-triangle optimisation against a plain version of the same rules (a linear scan of the
// triangles for every point, every angle through the arc cosine), on the split triangles of a
// table of meshes and planes: the indexed, arc-cosine-free optimiser must give the same triangles
// in the same order and leave the same chains.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <span>

#include "SliceChecks.h"
#include "engine/io/Log.h"
#include "slicing/GvMeshDataEditor.h"
#include "slicing/MeshTriangleOptimizer.h"

using namespace Gorvane::ObjectSlicer;
using namespace SliceChecks;
namespace M = SliceTestMeshes;

namespace {

using Chain = std::vector<std::int32_t>;

/// The plain rules, on chains held as vectors.
class PlainOptimiser {
public:
    PlainOptimiser(const GvMeshDataEditor& mesh, std::vector<GvTriangle>& tris)
        : m_mesh(mesh), m_tris(tris), m_removed(tris.size(), false) {}

    void Run(std::vector<Chain>& chains) {
        for (Chain& chain : chains) {
            if (chain.size() < 3) continue;
            std::size_t node = 0;
            int steps = int(chain.size());
            for (;;) {
                const std::size_t mid = (node + 1) % chain.size();
                const std::int32_t R = chain[node], Mi = chain[mid],
                                   L = chain[(node + 2) % chain.size()];
                if (Angle(V(Mi) - V(R), V(L) - V(Mi)) < MeshTriangleOptimizer::_angleTrashold &&
                    EmptyRedundantIndex(L, Mi, R)) {
                    chain.erase(chain.begin() + std::ptrdiff_t(mid));
                    if (mid < node) --node;
                    if (chain.size() < 3) break;
                    continue;
                }
                if (steps >= 2 && chain.size() >= 3) {
                    --steps;
                    node = (node + 1) % chain.size();
                    continue;
                }
                break;
            }
        }
        std::vector<GvTriangle> kept;
        for (std::size_t t = 0; t < m_tris.size(); ++t) {
            if (!m_removed[t]) kept.push_back(m_tris[t]);
        }
        m_tris = kept;
    }

private:
    static float Angle(const glm::vec3& a, const glm::vec3& b) {
        return std::acos(glm::dot(a, b) / (glm::length(a) * glm::length(b)));
    }
    static std::int32_t Before(const GvTriangle& t, std::int32_t m) {
        return m == t.i1 ? t.i3 : (m == t.i2 ? t.i1 : t.i2);
    }
    static std::int32_t After(const GvTriangle& t, std::int32_t m) {
        return m == t.i1 ? t.i2 : (m == t.i2 ? t.i3 : t.i1);
    }
    glm::vec3 V(std::int32_t v) const { return m_mesh.LocalPosition(v); }

    bool EmptyRedundantIndex(std::int32_t L, std::int32_t Mi, std::int32_t R) {
        std::int32_t right = -1, left = -1;
        std::vector<std::size_t> middle;
        for (std::size_t t = 0; t < m_tris.size(); ++t) {
            if (m_removed[t] || !m_tris[t].Has(Mi)) continue;
            if (m_tris[t].Has(R)) {
                right = std::int32_t(t);
            } else if (m_tris[t].Has(L)) {
                left = std::int32_t(t);
            } else {
                middle.push_back(t);
            }
        }
        if (right < 0 || left < 0) return false;
        GvTriangle& rightTr = m_tris[std::size_t(right)];
        GvTriangle& leftTr = m_tris[std::size_t(left)];
        const std::int32_t rootR = Before(rightTr, Mi), rootL = After(leftTr, Mi);
        if (middle.empty()) {
            if (rootR != rootL) return false;
            leftTr = GvTriangle(L, R, rootR);
            m_removed[std::size_t(right)] = true;
            return true;
        }
        if (rootR == rootL) return true;
        if (middle.size() > 1) return false;  // a fan would leave a crack at its far points
        const glm::vec3 dir = V(rootL) - V(rootR);
        std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
        for (std::size_t t : middle) {
            const std::int32_t p = Before(m_tris[t], Mi), q = After(m_tris[t], Mi);
            if (Angle(dir, V(p) - V(rootR)) > MeshTriangleOptimizer::_angleTrashold) return false;
            pairs.emplace_back(q, p);
        }
        std::int32_t cur = rootR;
        while (!pairs.empty()) {
            auto it = std::find_if(pairs.begin(), pairs.end(),
                                   [cur](const auto& pr) { return pr.first == cur; });
            if (it == pairs.end()) return false;
            cur = it->second;
            pairs.erase(it);
        }
        if (cur != rootL) return false;
        for (std::size_t t : middle) m_removed[t] = true;
        const float angleL = Angle(V(rootL) - V(L), V(rootR) - V(rootL));
        const float angleR = Angle(V(rootR) - V(R), V(rootL) - V(rootR));
        if (angleL <= angleR) {
            leftTr = GvTriangle(L, R, rootL);
            rightTr = GvTriangle(R, rootR, rootL);
        } else {
            leftTr = GvTriangle(L, rootR, rootL);
            rightTr = GvTriangle(L, R, rootR);
        }
        return true;
    }

    const GvMeshDataEditor& m_mesh;
    std::vector<GvTriangle>& m_tris;
    std::vector<bool> m_removed;
};

std::vector<Chain> AsVectors(std::span<const std::int32_t> points,
                             std::span<const std::int32_t> starts) {
    std::vector<Chain> out;
    for (std::size_t c = 0; c + 1 < starts.size(); ++c)
        out.emplace_back(points.begin() + starts[c], points.begin() + starts[c + 1]);
    return out;
}

std::vector<Chain> AsVectors(const MeshTriangleOptimizer::Chains& chains) {
    return AsVectors(chains.points, chains.starts);
}

/// The optimiser and the plain rules on the same chains and triangles: the triangles `expected`
/// from both, and the same chains left.
void ExpectAsPlainRules(const GvMeshDataEditor& editor, GvOptimizerBuffers& buffers,
                        const MeshTriangleOptimizer::Chains& chains, std::vector<GvTriangle> tris,
                        const std::vector<GvTriangle>& expected) {
    std::vector<GvTriangle> plainTris = tris;
    std::vector<Chain> plainChains = AsVectors(chains);
    PlainOptimiser(editor, plainTris).Run(plainChains);
    MeshTriangleOptimizer::Chains left;
    MeshTriangleOptimizer::OptimizeEdgeTriangles(chains.points, chains.starts, editor, tris,
                                                 buffers, &left);
    EXPECT_EQ(tris, expected);
    EXPECT_EQ(plainTris, expected);
    EXPECT_EQ(AsVectors(left), plainChains);
}

TEST(OptimiserLookups, MergeAPointThatIsStraightOnlyWhereTheWalkGoesRoundTheRing) {
    // Chain a, b, c on one line with c behind a: the only straight point is a, between c and b,
    // which the walk meets when it goes round the ring, after an inner point and with chains
    // before it. Around a: one triangle with c (apex r), one with b (apex r): they merge into
    // (b, c, r), as the plain rules have it.
    GvMeshData mesh;
    mesh.Vertices = {{1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 1, 0}, {5, 5, 5}, {6, 5, 5}, {7, 6, 5}};
    const std::int32_t a = 0, b = 1, c = 2, r = 3;
    mesh.SubMeshes = {{a, c, r, a, r, b}};
    std::vector<glm::vec3> world = mesh.Vertices;
    auto adapter = Identity(mesh);
    GvSliceWorkspace ws;
    const GvPlane plane(glm::vec3(0, 0, 1), 0.0f);
    GvMeshDataEditor editor(mesh, world, plane, *adapter, ws.neg, ws);
    for (const bool bentChainFirst : {false, true}) {
        MeshTriangleOptimizer::Chains chains;
        if (bentChainFirst) chains.points = {4, 5, 6};
        chains.starts = {0};
        if (bentChainFirst) chains.starts.push_back(3);
        chains.points.insert(chains.points.end(), {a, b, c});
        chains.starts.push_back(std::int32_t(chains.points.size()));
        ExpectAsPlainRules(editor, ws.optimizer, chains, {GvTriangle(a, c, r), GvTriangle(a, r, b)},
                           {GvTriangle(b, c, r)});
    }
}

TEST(OptimiserLookups, DropsTrianglesMergedAwayOutOfListOrder) {
    // Two copies of one merge (c, a, b on a line, a straight between them; the triangles around
    // a merge into one), whose chains come in the opposite order to their triangles: the second
    // chain merges away a triangle before the first chain's one, and the list must still come
    // out in order.
    GvMeshData mesh;
    for (const float z : {0.0f, 5.0f}) {
        for (const glm::vec3& v :
             {glm::vec3(1, 0, 0), glm::vec3(2, 0, 0), glm::vec3(0, 0, 0), glm::vec3(1, 1, 0)})
            mesh.Vertices.push_back(v + glm::vec3(0, 0, z));
    }
    mesh.SubMeshes = {{4, 6, 7, 4, 7, 5, 0, 2, 3, 0, 3, 1}};
    std::vector<glm::vec3> world = mesh.Vertices;
    auto adapter = Identity(mesh);
    GvSliceWorkspace ws;
    GvMeshDataEditor editor(mesh, world, GvPlane(glm::vec3(0, 1, 0), -0.5f), *adapter, ws.neg, ws);
    MeshTriangleOptimizer::Chains chains;
    chains.points = {2, 0, 1, 6, 4, 5};
    chains.starts = {0, 3, 6};
    ExpectAsPlainRules(
        editor, ws.optimizer, chains,
        {GvTriangle(4, 6, 7), GvTriangle(4, 7, 5), GvTriangle(0, 2, 3), GvTriangle(0, 3, 1)},
        {GvTriangle(5, 6, 7), GvTriangle(1, 2, 3)});
}

TEST(StraightTest, AnswersAsTheArcCosineDoesForNearlyStraightBentAndExtremePairs) {
    // Directions along one line (scaled copies, which are often exactly straight), the same moved
    // by a few float steps, clearly bent and opposite ones, at lengths from far below to far above
    // the range of the quick test, and zero and non-finite ones.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const float scales[] = {1e-24f, 1e-10f, 1e-4f, 1.0f, 3.0f, 1e4f, 1e10f, 1e20f};
    int straight = 0, bent = 0;
    auto check = [&](const glm::vec3& a, const glm::vec3& b) {
        const bool expected =
            MeshTriangleOptimizer::GetAngleRad(a, b) < MeshTriangleOptimizer::_angleTrashold;
        ASSERT_EQ(MeshTriangleOptimizer::Straight(a, b), expected)
            << a.x << " " << a.y << " " << a.z << " / " << b.x << " " << b.y << " " << b.z;
        ++(expected ? straight : bent);
    };
    for (int i = 0; i < 20000; ++i) {
        const glm::vec3 d(u(rng), u(rng), u(rng));
        const float sa = scales[std::size_t(i) % 8], sb = scales[std::size_t(i / 8) % 8];
        const glm::vec3 a = d * sa;
        glm::vec3 b = d * (sb * (0.5f + 0.5f * std::abs(u(rng))));
        check(a, b);
        for (int steps = 1; steps <= 3; ++steps) {
            glm::vec3 c = b;
            for (int s = 0; s < steps; ++s) c.y = std::nextafter(c.y, 2.0f * c.y + 1.0f);
            check(a, c);
        }
        check(a, -b);
        check(a, glm::vec3(u(rng), u(rng), u(rng)) * sb);
    }
    check(glm::vec3(0.0f), glm::vec3(1, 0, 0));
    check(glm::vec3(1, 0, 0), glm::vec3(std::numeric_limits<float>::infinity(), 0, 0));
    check(glm::vec3(1, 0, 0), glm::vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    EXPECT_GT(straight, 1000);
    EXPECT_GT(bent, 1000);
}

struct OptimiserCase {
    const char* name;
    std::function<GvMeshData()> make;
    bool merges;  ///< whether the table's planes give straight cut points to merge
};

class OptimiserAgainstPlainRules : public ::testing::TestWithParam<OptimiserCase> {};

TEST_P(OptimiserAgainstPlainRules, GivesTheSameTrianglesAndChains) {
    const GvMeshData mesh = GetParam().make();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int merged = 0;
    for (int k = 0; k < 24; ++k) {
        // Axis-aligned planes through vertex heights cross flat faces along straight lines (the
        // case the optimiser is for); tilted ones cross them at random points.
        glm::vec3 n(0, 1, 0);
        float height = mesh.Vertices[std::size_t(k * 7919) % mesh.Vertices.size()].y;
        if (k % 3 == 1) height += 0.01f * u(rng);
        if (k % 3 == 2) {
            n = glm::normalize(glm::vec3(u(rng), 1.0f, u(rng)));
            height = 0.3f * u(rng);
        }
        const GvPlane plane(n, -height);
        std::vector<glm::vec3> world = mesh.Vertices;
        auto adapter = Identity(mesh);
        GvSliceWorkspace ws;
        GvMeshDataEditor neg(mesh, world, plane, *adapter, ws.neg, ws);
        GvMeshDataEditor pos(mesh, world, plane.Flipped(), *adapter, ws.pos, ws);
        std::vector<GvTriangle> negTris, posTris;
        for (const auto& sub : mesh.SubMeshes) {
            for (std::size_t t = 0; t + 2 < sub.size(); t += 3) {
                const bool s1 = plane.GetSide(world[std::size_t(sub[t])]);
                const bool s2 = plane.GetSide(world[std::size_t(sub[t + 1])]);
                const bool s3 = plane.GetSide(world[std::size_t(sub[t + 2])]);
                if (s1 == s2 && s2 == s3) continue;
                GvTriangle(sub[t], sub[t + 1], sub[t + 2])
                    .DivideByPlane(neg, pos, negTris, posTris, s1, s2, s3);
            }
        }
        for (auto [editor, tris] : {std::pair{&neg, &negTris}, std::pair{&pos, &posTris}}) {
            editor->ChainsByIndex();
            std::vector<Chain> plainChains =
                AsVectors(editor->ChainPoints(), editor->ChainStarts());
            std::vector<GvTriangle> plainTris = *tris;
            const std::size_t before = tris->size();
            MeshTriangleOptimizer::Chains left;
            MeshTriangleOptimizer::OptimizeEdgeTriangles(
                editor->ChainPoints(), editor->ChainStarts(), *editor, *tris, ws.optimizer, &left);
            PlainOptimiser(*editor, plainTris).Run(plainChains);
            ASSERT_EQ(*tris, plainTris) << "plane " << k;
            EXPECT_EQ(AsVectors(left), plainChains) << "plane " << k;
            merged += int(before - tris->size());
        }
    }
    // Flat faces must give merges, or the comparison proves little.
    EXPECT_EQ(merged > 0, GetParam().merges);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptimiserAgainstPlainRules,
    ::testing::Values(OptimiserCase{"cube", [] { return M::Cube(); }, true},
                      OptimiserCase{"subdivided_box", [] { return M::SubdividedBox(6); }, true},
                      OptimiserCase{"ring", [] { return M::Ring(24); }, true},
                      OptimiserCase{"l_prism", [] { return M::LPrism(); }, true},
                      OptimiserCase{"star_prism", [] { return M::StarPrism(); }, true},
                      // Chains by index of single edges: nothing to merge, nothing must change.
                      OptimiserCase{"split_box", [] { return M::SplitVertices(M::Cube()); }, false},
                      OptimiserCase{"uv_sphere", [] { return M::UvSphere(16, 8); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
