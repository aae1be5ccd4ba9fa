// Chaining of cut edges against a plain version of the same rules: chains by index, then every
// chain X takes, again and again, the first chain after it whose start sits on X's end or whose
// end sits on X's start, found by scanning them all. Cut points come in clusters at one position
// (split vertices), some a hair apart (still the same position) and some just too far apart, so
// joins happen at both ends, close loops, and skip near misses; the chains must come out the
// same, point for point and in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "SliceChecks.h"
#include "slicing/GvMeshDataEditor.h"

using namespace Gorvane::ObjectSlicer;
using namespace SliceChecks;

namespace {

using Chain = std::vector<std::int32_t>;

std::vector<Chain> Plain(std::vector<Chain> chains, const std::vector<glm::vec3>& at) {
    auto same = [&](std::int32_t a, std::int32_t b) {
        return GvMeshDataEditor::SamePosition(at[std::size_t(a)], at[std::size_t(b)]);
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
                x.insert(x.end(), y.begin() + 1, y.end());
            } else {
                Chain joined = y;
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

}  // namespace
