// Chaining of cut edges against a plain version of the same rules: chains by index, then every
// chain X takes, again and again, the first chain after it whose start sits on X's end or whose
// end sits on X's start, found by scanning them all. Cut points come in clusters at one position
// (split vertices), some a hair apart (still the same position) and some just too far apart, so
// joins happen at both ends, close loops, and skip near misses; the chains must come out the
// same, point for point and in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "SliceChecks.h"
#include "slicing/GvMeshDataEditor.h"

using namespace Gorvane::ObjectSlicer;
using namespace SliceChecks;

namespace {

using Chain = std::vector<std::int32_t>;

/// `used` (when given) marks the vertices a triangle uses: a joined point keeps the used index
/// of the two.
std::vector<Chain> Plain(std::vector<Chain> chains, const std::vector<glm::vec3>& at,
                         const std::vector<bool>& used = {}) {
    auto same = [&](std::int32_t a, std::int32_t b) {
        return GvMeshDataEditor::SamePosition(at[std::size_t(a)], at[std::size_t(b)]);
    };
    auto isUsed = [&](std::int32_t v) { return std::size_t(v) < used.size() && used[v]; };
    auto keep = [&](std::int32_t kept, std::int32_t dropped) {
        return !isUsed(kept) && isUsed(dropped) ? dropped : kept;
    };
    std::vector<bool> alive(chains.size(), true);
    for (std::size_t i = 0; i < chains.size(); ++i) {
        if (!alive[i]) continue;
        for (;;) {
            Chain& x = chains[i];
            std::size_t j = i + 1;
            while (j < chains.size() && !(alive[j] && (same(x.back(), chains[j].front()) ||
                                                       same(x.front(), chains[j].back()))))
                ++j;
            if (j == chains.size()) break;
            Chain& y = chains[j];
            if (same(x.back(), y.front())) {
                x.back() = keep(x.back(), y.front());
                x.insert(x.end(), y.begin() + 1, y.end());
            } else {
                Chain joined = y;
                joined.back() = keep(y.back(), x.front());
                joined.insert(joined.end(), x.begin() + 1, x.end());
                x = joined;
            }
            alive[j] = false;
        }
    }
    std::vector<Chain> out;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        if (alive[i]) out.push_back(chains[i]);
    }
    return out;
}

/// Chaining by index as a walk: the pending edges are offered one after another to the growing
/// chain, an accepted edge leaves and the walk goes on after it, a whole lap of refusals ends
/// the chain and the first pending edge starts the next.
std::vector<Chain> PlainByIndex(std::vector<IndexVector> pending) {
    std::vector<Chain> out;
    while (!pending.empty()) {
        Chain chain{pending[0].From, pending[0].To};
        pending.erase(pending.begin());
        std::size_t at = 0, refusals = 0;
        while (!pending.empty() && refusals < pending.size()) {
            if (at >= pending.size()) at = 0;
            const IndexVector edge = pending[at];
            if (chain.front() == edge.To) {
                chain.insert(chain.begin(), edge.From);
            } else if (chain.back() == edge.From) {
                chain.push_back(edge.To);
            } else {
                ++at;
                ++refusals;
                continue;
            }
            pending.erase(pending.begin() + std::ptrdiff_t(at));
            refusals = 0;
        }
        out.push_back(chain);
    }
    return out;
}

/// The list's values from its first node on; the links must close the ring both ways.
Chain Values(const LinkedLoop<std::int32_t>& list) {
    Chain values;
    const LoopNode<std::int32_t>* node = list.first;
    for (int k = 0; k < list.size; ++k, node = node->next) {
        EXPECT_EQ(node->next->previous, node);
        EXPECT_EQ(node->list, &list);
        values.push_back(node->value);
    }
    EXPECT_EQ(node, list.first);
    return values;
}

TEST(ChainJoin, MatchesAPlainScanOnClustersOfSplitCutPoints) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    GvSliceWorkspace ws;  // one workspace for every round, as cuts reuse it
    for (int round = 0; round < 60; ++round) {
        // Cluster centres, and vertices around them: most on the centre, some 3e-6 off (the same
        // position), some 1.5e-5 off (within the hash's reach, but not the same position).
        const int clusters = 4 + round % 40;
        std::vector<glm::vec3> centres;
        for (int c = 0; c < clusters; ++c) centres.push_back({u(rng), 0.0f, u(rng)});
        GvMeshData mesh;
        std::uniform_int_distribution<int> pick(0, clusters - 1), kind(0, 9);
        const int vertices = clusters * (2 + round % 5);
        for (int v = 0; v < vertices; ++v) {
            glm::vec3 p = centres[std::size_t(pick(rng))];
            const int k = kind(rng);
            if (k == 0) p.x += 3e-6f;
            if (k == 1) p.z += 1.5e-5f;
            mesh.Vertices.push_back(p);
        }
        // Cut edges between vertices, a few sharing an index so they chain by index first.
        std::uniform_int_distribution<int> vertex(0, vertices - 1);
        std::vector<IndexVector> edges;
        const int edgeCount = vertices / 2 + round % 7;
        for (int e = 0; e < edgeCount; ++e) {
            std::int32_t from = vertex(rng), to = vertex(rng);
            if (!edges.empty() && kind(rng) < 3) from = edges.back().To;
            if (from == to) continue;
            edges.push_back({from, to});
        }
        if (edges.empty()) continue;

        const GvPlane plane(glm::vec3(0, 1, 0), 0.0f);
        auto adapter = Identity(mesh);
        GvMeshDataEditor editor(mesh, mesh.Vertices, plane, *adapter, ws.neg, ws);
        editor.BeginSubMeshes(0);  // no triangle uses any vertex: joins keep the points they have
        editor.CapEdges() = edges;
        ws.intPool.Reset();
        std::vector<LinkedLoop<std::int32_t>*> chains;
        editor.GetEdgeLoopsByIndex(chains);
        std::vector<Chain> byIndex;
        for (const auto* chain : chains) byIndex.push_back(Values(*chain));
        editor.EdgeLoops_JoinBySameValue(chains);

        const std::vector<Chain> expected = Plain(byIndex, mesh.Vertices);
        ASSERT_EQ(chains.size(), expected.size()) << "round " << round;
        for (std::size_t c = 0; c < chains.size(); ++c) {
            EXPECT_EQ(Values(*chains[c]), expected[c]) << "round " << round << " chain " << c;
        }
        if (testing::Test::HasFailure()) return;
    }
}

struct PairedJoinCase {
    const char* name;
    bool onBorders;   ///< junctions on cell borders of the position hash, twins straddling them
    bool open;        ///< the loops are open paths: their outer ends meet nothing
    bool nearMisses;  ///< extra chains start a hair too far from a junction to join
    bool thirdEnd;    ///< one more chain starts on a junction: a last meets two starts
    bool notFinite;   ///< one more chain starts at a position that is not a number
    bool onePoint;    ///< chains of a single point sit on junctions
};

class ChainJoinOfPairedEnds : public testing::TestWithParam<PairedJoinCase> {};

TEST_P(ChainJoinOfPairedEnds, MatchesAPlainScan) {
    // Split vertices as faceted solids give them: each chain's last point sits on the next
    // chain's first (another index, the same position or 3e-6 off), so every end meets one end
    // of the other kind, as in a cut through a faceted ring. The chains come shuffled and some
    // reversed loops run the other way, so joins happen at both ends. Half the vertices are used
    // by a triangle, so the kept index of a joined point matters.
    const PairedJoinCase& c = GetParam();
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_int_distribution<int> kind(0, 9), cell(-900, 900);
    GvSliceWorkspace ws;
    for (int round = 0; round < 40; ++round) {
        GvMeshData mesh;
        auto vertex = [&](glm::vec3 p) {
            mesh.Vertices.push_back(p);
            return std::int32_t(mesh.Vertices.size()) - 1;
        };
        auto twin = [&](glm::vec3 p) {  // the same position, or 3e-6 off on one axis
            const int k = kind(rng);
            if (k < 3) p[k] += k == 1 ? -3e-6f : 3e-6f;
            return vertex(p);
        };
        std::vector<Chain> chains;
        std::vector<glm::vec3> junctions;
        const int loops = 1 + round % 4, perLoop = 2 + round % 9;
        for (int l = 0; l < loops; ++l) {
            std::vector<glm::vec3> at;
            for (int t = 0; t < perLoop; ++t) {
                glm::vec3 p(u(rng), u(rng), u(rng));
                if (c.onBorders) {
                    const float border = GvPositionHash::CELL_OFFSET;
                    p.x = (float(cell(rng)) - border) / GvPositionHash::INV_CELL;
                    if (t % 2) p.z = (float(cell(rng)) - border) / GvPositionHash::INV_CELL;
                }
                at.push_back(p);
                junctions.push_back(p);
            }
            const int count = c.open ? perLoop - 1 : perLoop;
            for (int t = 0; t < count; ++t) {
                Chain chain{twin(at[std::size_t(t)])};
                for (int k = kind(rng) % 3; k > 0; --k)
                    chain.push_back(vertex({u(rng), u(rng), 5}));
                chain.push_back(twin(at[std::size_t((t + 1) % perLoop)]));
                if (l % 2) std::reverse(chain.begin(), chain.end());
                chains.push_back(chain);
            }
        }
        auto extra = [&](glm::vec3 start) {
            chains.push_back({vertex(start), vertex({u(rng), u(rng), -5})});
        };
        const glm::vec3 some = junctions[std::size_t(round) % junctions.size()];
        if (c.nearMisses) {
            // Within the hash's reach, but farther than the same position (twins included): by
            // the first path's outer last, which meets nothing else, and by some junction.
            extra(junctions[std::size_t(perLoop) - 1] + glm::vec3(1.5e-5f, 0, 0));
            extra(some + glm::vec3(0, 0, -1.4e-5f));
        }
        if (c.thirdEnd) extra(some);
        if (c.notFinite) extra({std::nanf(""), 0, 0});
        // One-point chains use no vertex a triangle uses, so that a join hands them the
        // neighbour's index, which a later join at their other end must see.
        std::vector<std::int32_t> unused;
        if (c.onePoint) {
            for (int k = 0; k < 6; ++k) {
                unused.push_back(twin(junctions[std::size_t(round + 5 * k) % junctions.size()]));
                chains.push_back({unused.back()});
            }
        }
        std::shuffle(chains.begin(), chains.end(), rng);

        const GvPlane plane(glm::vec3(0, 1, 0), 0.0f);
        auto adapter = Identity(mesh);
        GvMeshDataEditor editor(mesh, mesh.Vertices, plane, *adapter, ws.neg, ws);
        editor.BeginSubMeshes(0);
        std::vector<bool> used(mesh.Vertices.size());
        for (std::size_t v = 0; v < used.size(); ++v) {
            used[v] = kind(rng) < 5 &&
                      std::find(unused.begin(), unused.end(), std::int32_t(v)) == unused.end();
            if (used[v]) editor.SourceMarks()[v] = 0;
        }
        ws.intPool.Reset();
        std::vector<LinkedLoop<std::int32_t>*> lists;
        for (const Chain& chain : chains) {
            lists.push_back(ws.intPool.NewList(chain.data(), int(chain.size())));
        }
        editor.EdgeLoops_JoinBySameValue(lists);

        const std::vector<Chain> expected = Plain(chains, mesh.Vertices, used);
        ASSERT_EQ(lists.size(), expected.size()) << "round " << round;
        for (std::size_t l = 0; l < lists.size(); ++l) {
            EXPECT_EQ(Values(*lists[l]), expected[l]) << "round " << round << " chain " << l;
        }
        if (testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChainJoinOfPairedEnds,
    testing::Values(PairedJoinCase{"closed_loops", false, false, false, false, false, false},
                    PairedJoinCase{"open_paths", false, true, false, false, false, false},
                    PairedJoinCase{"on_cell_borders", true, false, false, false, false, false},
                    PairedJoinCase{"near_misses", true, true, true, false, false, false},
                    PairedJoinCase{"a_last_meets_two_starts", false, false, false, true, false,
                                   false},
                    PairedJoinCase{"a_start_not_finite", true, true, true, false, true, false},
                    PairedJoinCase{"one_point_chains", false, false, false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChainByIndex, MatchesAPlainWalkAndFollowsChangedEdges) {
    // Random cut edges over few vertices: runs that chain forwards and backwards, vertices with
    // several edges leaving or reaching them (the walk order decides), closed loops. The same
    // editor chains again after the edges change, also to a list of the same length, and after
    // they stay the same: each time as the walk over the edges of that moment.
    std::mt19937 rng(9);
    GvSliceWorkspace ws;
    for (int round = 0; round < 80; ++round) {
        const int vertices = 3 + round % 17;
        GvMeshData mesh;
        for (int v = 0; v < vertices; ++v) mesh.Vertices.push_back({float(v), 0.0f, 0.0f});
        std::uniform_int_distribution<int> vertex(0, vertices - 1), kind(0, 9);
        auto randomEdges = [&](int count) {
            std::vector<IndexVector> edges;
            for (int e = 0; e < count; ++e) {
                std::int32_t from = vertex(rng), to = vertex(rng);
                if (!edges.empty() && kind(rng) < 4) from = edges.back().To;
                if (!edges.empty() && kind(rng) < 2) to = edges.back().From;
                if (from == to) continue;
                edges.push_back({from, to});
            }
            return edges;
        };
        const GvPlane plane(glm::vec3(0, 1, 0), 0.0f);
        auto adapter = Identity(mesh);
        GvMeshDataEditor editor(mesh, mesh.Vertices, plane, *adapter, ws.neg, ws);
        editor.BeginSubMeshes(0);
        std::vector<IndexVector> edges = randomEdges(2 + round % 23);
        for (int step = 0; step < 4; ++step) {
            if (step == 1 && !edges.empty()) std::reverse(edges.begin(), edges.end());
            if (step == 2) edges = randomEdges(int(edges.size()) + 3);
            editor.CapEdges() = edges;  // step 3 keeps step 2's edges
            ws.intPool.Reset();
            std::vector<LinkedLoop<std::int32_t>*> chains;
            editor.GetEdgeLoopsByIndex(chains);
            std::vector<Chain> got;
            for (const auto* chain : chains) got.push_back(Values(*chain));
            EXPECT_EQ(got, PlainByIndex(edges)) << "round " << round << " step " << step;
        }
        if (testing::Test::HasFailure()) return;
    }
}

TEST(ChainByIndex, ACutWithoutCutEdgesHasNoChainsOfTheCutBefore) {
    // The optimiser chains a half whose split triangles made no cut edge (a degenerate triangle
    // crossing the plane): the workspace must not hand it the chains of the cut before, whose
    // vertices this cut need not have.
    GvMeshData mesh;
    for (int v = 0; v < 4; ++v) mesh.Vertices.push_back({float(v), 0.0f, 0.0f});
    const GvPlane plane(glm::vec3(0, 1, 0), 0.0f);
    auto adapter = Identity(mesh);
    GvSliceWorkspace ws;
    {
        GvMeshDataEditor before(mesh, mesh.Vertices, plane, *adapter, ws.neg, ws);
        before.CapEdges() = {{0, 1}, {1, 2}, {2, 3}};
        before.ChainsByIndex();
        ASSERT_EQ(before.ChainStarts().size(), 2u);
    }
    GvMeshDataEditor editor(mesh, mesh.Vertices, plane, *adapter, ws.neg, ws);
    editor.ChainsByIndex();
    EXPECT_TRUE(editor.ChainPoints().empty());
    EXPECT_EQ(editor.ChainStarts(), std::vector<std::int32_t>{0});
}

TEST(ChainByIndex, OneEdgeInAndOutPerVertexMatchesThePlainWalk) {
    // Cut edges of closed loops and open runs over distinct vertices (as a closed surface or
    // split vertices give): no vertex has two edges leaving or reaching it, in random edge order,
    // so the walk order decides where each loop closes. A last round adds one edge at a used
    // vertex, and the same edges must chain as the walk has them then. Each time the other half
    // chains the same edges reversed, as the two halves of a cut have them.
    std::mt19937 rng(21);
    GvSliceWorkspace ws;
    for (int round = 0; round < 120; ++round) {
        std::vector<std::int32_t> order(std::size_t(4 + round % 37));
        for (std::size_t v = 0; v < order.size(); ++v) order[v] = std::int32_t(v);
        std::shuffle(order.begin(), order.end(), rng);
        std::vector<IndexVector> edges;
        std::uniform_int_distribution<int> length(1, 9), kind(0, 2);
        for (std::size_t at = 0; at + 1 < order.size();) {
            const std::size_t n = std::min(std::size_t(length(rng)), order.size() - 1 - at);
            const bool closed = n >= 2 && kind(rng) == 0;  // a loop of n + 1 edges
            for (std::size_t k = 0; k < n; ++k) edges.push_back({order[at + k], order[at + k + 1]});
            if (closed) edges.push_back({order[at + n], order[at]});
            at += n + 1;
        }
        std::shuffle(edges.begin(), edges.end(), rng);
        if (round % 10 == 9) edges.push_back({edges[0].From, edges[1].To});  // a second edge
        GvMeshData mesh;
        for (std::size_t v = 0; v < order.size(); ++v) mesh.Vertices.push_back({float(v), 0, 0});
        const GvPlane plane(glm::vec3(0, 1, 0), 0.0f);
        auto adapter = Identity(mesh);
        GvMeshDataEditor editor(mesh, mesh.Vertices, plane, *adapter, ws.neg, ws);
        editor.BeginSubMeshes(0);
        editor.CapEdges() = edges;
        ws.intPool.Reset();
        std::vector<LinkedLoop<std::int32_t>*> chains;
        editor.GetEdgeLoopsByIndex(chains);
        std::vector<Chain> got;
        for (const auto* chain : chains) got.push_back(Values(*chain));
        EXPECT_EQ(got, PlainByIndex(edges)) << "round " << round;
        // The other half of the cut: the same edges the other way round (its chains come from
        // this half's when they are all open), or with one of them not reversed.
        std::vector<IndexVector> reversed;
        for (const IndexVector& edge : edges) reversed.push_back({edge.To, edge.From});
        if (round % 7 == 3) std::swap(reversed[0].From, reversed[0].To);
        GvMeshDataEditor twin(mesh, mesh.Vertices, plane.Flipped(), *adapter, ws.pos, ws);
        twin.CapEdges() = reversed;
        twin.ChainsByIndex();
        std::vector<Chain> twinGot;
        const std::vector<std::int32_t>& starts = twin.ChainStarts();
        for (std::size_t c = 0; c + 1 < starts.size(); ++c) {
            twinGot.emplace_back(twin.ChainPoints().begin() + starts[c],
                                 twin.ChainPoints().begin() + starts[c + 1]);
        }
        EXPECT_EQ(twinGot, PlainByIndex(reversed)) << "round " << round << " (other half)";
        if (testing::Test::HasFailure()) return;
    }
}

struct StraightPointCase {
    const char* name;
    int extraChains;   ///< chains besides the straight one and the twin's
    bool twinUsed;     ///< a triangle uses the twin of the straight line's middle point
    bool twinInside;   ///< the twin lies inside its chain, not at its start
    bool twinOnPlane;  ///< the twin is a source vertex on the plane, in no cut edge
};

class CleanUpOfStraightPoints : public testing::TestWithParam<StraightPointCase> {};

TEST_P(CleanUpOfStraightPoints, KeepAMiddlePointOnlyWhenAUsedTwinSharesItsPosition) {
    // Split vertices: the middle point M of a straight run of cut points is a vertex no triangle
    // uses, but its twin T (another added vertex at the same place, starting a chain of its own)
    // may be used; then M must stay in the cap. The twin may also be a source vertex lying on
    // the plane that no cut edge reaches. Few or many chains take different look-ups.
    const StraightPointCase& c = GetParam();
    GvMeshData mesh;
    auto pair = [&](glm::vec3 at) {  // a vertex below the plane and one above
        mesh.Vertices.push_back(at - glm::vec3(0, 1, 0));
        mesh.Vertices.push_back(at + glm::vec3(0, 1, 0));
        return std::int32_t(mesh.Vertices.size()) - 2;
    };
    constexpr int RUN = 7, MIDDLE = 3;
    std::vector<std::int32_t> run, extra;
    for (int i = 0; i < RUN; ++i) run.push_back(pair({0.1f * float(i), 0, 0}));
    const std::int32_t twin = pair({0.1f * float(MIDDLE), 0, 0});
    const std::int32_t twinEnd = pair({0.3f, 0, 2.0f});
    for (int e = 0; e < 2 * c.extraChains; ++e) extra.push_back(pair({float(e), 0, 5.0f}));
    mesh.Vertices.push_back({0.1f * float(MIDDLE), 0, 0});
    const std::int32_t onPlane = std::int32_t(mesh.Vertices.size()) - 1;

    GvSliceWorkspace ws;
    if (c.twinOnPlane) ws.nearPlane = {onPlane};
    const GvPlane plane(glm::vec3(0, 1, 0), 0.0f);
    auto adapter = Identity(mesh);
    GvMeshDataEditor editor(mesh, mesh.Vertices, plane, *adapter, ws.neg, ws);
    editor.BeginSubMeshes(1);
    auto cut = [&](std::int32_t below) { return editor.GetIndexFor(below, below + 1); };
    std::vector<IndexVector>& edges = editor.CapEdges();
    std::vector<std::int32_t> points;
    for (std::int32_t below : run) points.push_back(cut(below));
    for (int i = 0; i + 1 < RUN; ++i) edges.push_back({points[i], points[i + 1]});
    const std::int32_t t = c.twinOnPlane ? onPlane : cut(twin), tEnd = cut(twinEnd);
    if (c.twinInside) edges.push_back({cut(pair({0.3f, 0, -2.0f})), t});
    if (!c.twinOnPlane) edges.push_back({t, tEnd});
    for (std::size_t e = 0; e + 1 < extra.size(); e += 2)
        edges.push_back({cut(extra[e]), cut(extra[e + 1])});
    // Only the twin's triangle (or none) uses an added vertex.
    if (c.twinUsed) editor.SubMesh(0) = {t, tEnd, run[0]};

    ws.intPool.Reset();
    std::vector<LinkedLoop<std::int32_t>*> loops;
    editor.GetEdgeLoops(loops);
    bool middleKept = false, otherKept = false;
    for (const auto* loop : loops) {
        for (std::int32_t v : Values(*loop)) {
            middleKept = middleKept || v == points[MIDDLE];
            otherKept = otherKept || v == points[MIDDLE - 1] || v == points[MIDDLE + 1];
        }
    }
    EXPECT_EQ(middleKept, c.twinUsed);
    EXPECT_FALSE(otherKept);  // the other straight points go
}

INSTANTIATE_TEST_SUITE_P(
    Table, CleanUpOfStraightPoints,
    testing::Values(StraightPointCase{"few_chains_twin_used", 0, true, false, false},
                    StraightPointCase{"few_chains_twin_unused", 0, false, false, false},
                    StraightPointCase{"many_chains_twin_used", 40, true, false, false},
                    StraightPointCase{"many_chains_twin_unused", 40, false, false, false},
                    StraightPointCase{"many_chains_twin_used_inside", 40, true, true, false},
                    StraightPointCase{"few_chains_twin_used_inside", 0, true, true, false},
                    StraightPointCase{"few_chains_twin_on_plane_used", 0, true, false, true},
                    StraightPointCase{"many_chains_twin_on_plane_used", 40, true, false, true},
                    StraightPointCase{"many_chains_twin_on_plane_unused", 40, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SliverCase {
    const char* name;
    glm::vec3 loop[5];  ///< the cut points in loop order, all on the plane y = 0
    int unused;         ///< the one no triangle uses: it lies on the line between its neighbours
};

class CleanUpNextToASliver : public testing::TestWithParam<SliverCase> {};

TEST_P(CleanUpNextToASliver, DropsThePointTheSurfaceMergedAwayAndKeepsTheOthers) {
    // An earlier cut left a sliver: two cut points a little closer than the same-position
    // distance but not at one place, both corners of the surface. Next to them lies a point that
    // the optimiser merged away (no triangle uses it) on the straight line from its real
    // neighbour. The pair counts as one point in the cap, and the straight-line test must still
    // judge the unused point against its own neighbour: kept, it leaves the cap an edge the
    // surface does not have.
    const SliverCase& c = GetParam();
    GvMeshData mesh;
    for (const glm::vec3& at : c.loop) {
        mesh.Vertices.push_back(at - glm::vec3(0, 1, 0));
        mesh.Vertices.push_back(at + glm::vec3(0, 1, 0));
    }
    GvSliceWorkspace ws;
    const GvPlane plane(glm::vec3(0, 1, 0), 0.0f);
    auto adapter = Identity(mesh);
    GvMeshDataEditor editor(mesh, mesh.Vertices, plane, *adapter, ws.neg, ws);
    editor.BeginSubMeshes(1);
    std::vector<std::int32_t> points;
    for (int i = 0; i < 5; ++i) points.push_back(editor.GetIndexFor(2 * i, 2 * i + 1));
    for (int i = 0; i < 5; ++i) {
        editor.CapEdges().push_back({points[std::size_t(i)], points[std::size_t((i + 1) % 5)]});
        if (i != c.unused)
            editor.SubMesh(0).insert(editor.SubMesh(0).end(),
                                     {points[std::size_t(i)], 2 * i, 2 * i + 1});
    }
    ws.intPool.Reset();
    std::vector<LinkedLoop<std::int32_t>*> loops;
    editor.GetEdgeLoops(loops);
    ASSERT_EQ(loops.size(), 1u);
    const Chain kept = Values(*loops[0]);
    EXPECT_EQ(kept.size(), 3u);  // the pair as one point, the unused one gone
    EXPECT_EQ(std::count(kept.begin(), kept.end(), points[std::size_t(c.unused)]), 0);
}

// A sits 5.7e-6 from P; B lies on the line from P to R but not on the one from A.
constexpr glm::vec3 P(1, 0, 0), A(1 - 4e-6f, 0, 4e-6f), B(1.0001f, 0, 0), R(2, 0, 0), Q(0, 0, 1);
// The mirror image: W lies on the line from X to A' but not on the one from P'.
constexpr glm::vec3 X(0, 0, 0), W(1 - 1e-4f, 0, 0), A2(1, 0, 0), P2(1 + 4e-6f, 0, 4e-6f),
    Y(0, 0, -1);

INSTANTIATE_TEST_SUITE_P(
    Table, CleanUpNextToASliver,
    testing::Values(SliverCase{"merged_point_after_the_pair", {Q, A, P, B, R}, 3},
                    SliverCase{"merged_point_before_the_pair", {X, W, A2, P2, Y}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
