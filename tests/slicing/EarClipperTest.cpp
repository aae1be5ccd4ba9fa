// The cap ear clipper against the plain walk it stands for (try the corner at the current point,
// test every remaining point against it, cut it and go on from its far point, give up after a lap
// of refusals): the same triangles in the same order, on concave, collinear and bridged outlines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "slicing/polygon/GvEarClipper.h"

using namespace Gorvane::ObjectSlicer::Polygon;

namespace {

float Edge(glm::vec2 x, glm::vec2 y, glm::vec2 q) {
    return (y.x - x.x) * (q.y - x.y) - (y.y - x.y) * (q.x - x.x);
}

/// The plain walk, every remaining point tested against every candidate ear (with `cornersOnly`,
/// as for a face known to be convex, only the corner test).
std::vector<std::int32_t> PlainWalk(const std::vector<glm::vec2>& p,
                                    const std::vector<std::int32_t>& ids, EarMode mode,
                                    std::size_t maxTriangles = SIZE_MAX, bool cornersOnly = false) {
    std::vector<std::int32_t> out;
    const int n = int(p.size());
    if (n < 3) return out;
    std::vector<int> next(static_cast<std::size_t>(n)), prev(static_cast<std::size_t>(n));
    std::vector<bool> alive(static_cast<std::size_t>(n), true);
    for (int i = 0; i < n; ++i) {
        next[std::size_t(i)] = (i + 1) % n;
        prev[std::size_t(i)] = (i + n - 1) % n;
    }
    auto allowed = [&](int i1, int i2, int i3) {
        const glm::vec2 a = p[std::size_t(i1)], b = p[std::size_t(i2)], c = p[std::size_t(i3)];
        for (int j = 0; j < n && !cornersOnly; ++j) {
            if (!alive[std::size_t(j)]) continue;
            const glm::vec2 q = p[std::size_t(j)];
            const float e1 = Edge(a, b, q), e2 = Edge(b, c, q), e3 = Edge(c, a, q);
            if (mode == EarMode::Poly) {
                const std::int32_t k = ids[std::size_t(j)];
                if (k == ids[std::size_t(i1)] || k == ids[std::size_t(i2)] ||
                    k == ids[std::size_t(i3)])
                    continue;
                if ((e1 >= 0 && e2 >= 0 && e3 >= 0) || (e1 <= 0 && e2 <= 0 && e3 <= 0))
                    return false;
            } else {
                if (j == i1 || j == i2 || j == i3) continue;
                if ((e1 > 0 && e2 > 0 && e3 > 0) || (e1 < 0 && e2 < 0 && e3 < 0)) return false;
            }
        }
        const glm::vec2 u = c - b, v = a - b;
        const float cr = u.x * v.y - u.y * v.x;
        return mode == EarMode::LoopRight  ? cr < 0
               : mode == EarMode::LoopLeft ? cr >= 0
                                           : cr < 0.00001f;
    };
    int size = n, node = 0, refusals = 0;
    while (refusals <= size && size > 2) {
        const int i1 = node, i2 = next[std::size_t(i1)], i3 = next[std::size_t(i2)];
        if (allowed(i1, i2, i3)) {
            if (mode == EarMode::LoopLeft)
                out.insert(out.end(), {i1, i3, i2});
            else
                out.insert(out.end(), {i1, i2, i3});
            alive[std::size_t(i2)] = false;
            next[std::size_t(i1)] = i3;
            prev[std::size_t(i3)] = i1;
            --size;
            refusals = 0;
            node = i3;
            if (out.size() / 3 == maxTriangles) break;
        } else {
            ++refusals;
            node = next[std::size_t(node)];
        }
    }
    return out;
}

struct Outline {
    std::string name;
    std::vector<glm::vec2> points;
    std::vector<std::int32_t> ids;
};

std::vector<std::int32_t> Iota(std::size_t n) {
    std::vector<std::int32_t> ids(n);
    for (std::size_t i = 0; i < n; ++i) ids[i] = std::int32_t(i);
    return ids;
}

std::vector<glm::vec2> Circle(int n, float r, glm::vec2 c, bool clockwise) {
    std::vector<glm::vec2> p;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(i) / float(n) * (clockwise ? -1.0f : 1.0f);
        p.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return p;
}

std::vector<Outline> Outlines() {
    std::vector<Outline> all;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.2f, 1.0f);
    for (int n : {5, 12, 60, 300}) {
        for (bool cw : {true, false}) {
            // Star-shaped with random radii: deeply concave, many reflex corners.
            std::vector<glm::vec2> p = Circle(n, 1.0f, {0, 0}, cw);
            for (auto& q : p) q *= u(rng);
            all.push_back({"star" + std::to_string(n) + (cw ? "cw" : "ccw"), p, Iota(p.size())});
        }
    }
    {
        // A comb: long straight runs (collinear corners) and narrow notches. (Notches of a width
        // that puts three corners exactly on one slanted line would make a flat ear that only the
        // plain walk's exact arithmetic refuses; the cap clipper leaves such ears to rounding.)
        std::vector<glm::vec2> p;
        for (int t = 0; t < 20; ++t) {
            const float x = float(t);
            for (int k = 0; k < 5; ++k) p.push_back({x, float(k)});
            for (int k = 5; k > 0; --k) p.push_back({x + 0.37f, float(k)});
        }
        p.push_back({20, 0});
        for (int k = 20; k >= 0; --k) p.push_back({float(k), -1});
        all.push_back({"comb", p, Iota(p.size())});
        std::reverse(p.begin(), p.end());
        all.push_back({"comb_reversed", p, Iota(p.size())});
    }
    {
        // A ring bridged the way a cap with a hole is: outer, bridge, hole, back along the bridge;
        // the bridge's two ends repeat their vertex ids.
        for (int n : {16, 120}) {
            const std::vector<glm::vec2> outer = Circle(n, 1.0f, {0, 0}, true);
            const std::vector<glm::vec2> hole = Circle(n / 2, 0.4f, {0.1f, 0.05f}, false);
            std::vector<glm::vec2> p;
            std::vector<std::int32_t> ids;
            for (int i = 0; i < n; ++i) {
                p.push_back(outer[std::size_t(i)]);
                ids.push_back(i);
                if (i == 0) {
                    for (int k = 0; k <= n / 2; ++k) {
                        const int h = k % (n / 2);
                        p.push_back(hole[std::size_t(h)]);
                        ids.push_back(1000 + h);
                    }
                    p.push_back(outer[0]);
                    ids.push_back(0);
                }
            }
            all.push_back({"bridged_ring" + std::to_string(n), p, ids});
        }
    }
    return all;
}

TEST(EarClipper, CutsTheSameEarsInTheSameOrderAsThePlainWalk) {
    GvEarClipper clipper;  // one clipper for every run, as a cut reuses it
    for (const Outline& o : Outlines()) {
        for (EarMode mode : {EarMode::LoopRight, EarMode::LoopLeft, EarMode::Poly}) {
            for (std::size_t limit : {SIZE_MAX, std::size_t(1), std::size_t(7)}) {
                SCOPED_TRACE(o.name + " mode " + std::to_string(int(mode)) + " limit " +
                             std::to_string(limit));
                std::vector<std::int32_t> got;
                clipper.Run(o.points, o.ids, mode, got, limit);
                const std::vector<std::int32_t> want = PlainWalk(o.points, o.ids, mode, limit);
                std::size_t first = 0;
                while (first < got.size() && first < want.size() && got[first] == want[first])
                    ++first;
                EXPECT_EQ(got, want) << "first difference at " << first << " of " << want.size();
            }
        }
    }
}

TEST(EarClipper, ConvexWalkCutsTheSameEarsAsThePlainWalk) {
    // The walk for a face the caller found convex skips the inside test and keeps no refusal
    // lists; its ears must still be the plain walk's without the inside test, also where
    // corners are refused (collinear runs, and near-collinear corners of a large face whose
    // cross product passes the tolerance) and with a clipper reused across convex and concave
    // runs.
    std::vector<Outline> convex;
    for (int n : {3, 5, 64, 300}) {
        const std::vector<glm::vec2> p = Circle(n, 1.0f, {0.2f, -0.1f}, true);
        convex.push_back({"circle" + std::to_string(n), p, Iota(p.size())});
    }
    {
        const std::vector<glm::vec2> p = Circle(2000, 100.0f, {0, 0}, true);
        convex.push_back({"large_circle", p, Iota(p.size())});
    }
    {
        std::vector<glm::vec2> p;  // a square, clockwise, with collinear points along its sides
        for (int k = 0; k < 10; ++k) p.push_back({0.0f, float(k)});
        for (int k = 0; k < 10; ++k) p.push_back({float(k), 10.0f});
        for (int k = 10; k > 0; --k) p.push_back({10.0f, float(k)});
        for (int k = 10; k > 0; --k) p.push_back({float(k), 0.0f});
        convex.push_back({"square", p, Iota(p.size())});
    }
    GvEarClipper clipper;
    const Outline concave = Outlines().front();
    for (const Outline& o : convex) {
        ASSERT_LT(clipper.TurnDirection(o.points), 0) << o.name;
        ASSERT_TRUE(GvEarClipper::SingleLap(o.points)) << o.name;
        for (EarMode mode : {EarMode::Poly, EarMode::LoopRight}) {
            for (std::size_t limit : {SIZE_MAX, std::size_t(1), std::size_t(7)}) {
                SCOPED_TRACE(o.name + " mode " + std::to_string(int(mode)) + " limit " +
                             std::to_string(limit));
                std::vector<std::int32_t> got, before;
                clipper.Run(concave.points, concave.ids, mode, before);
                clipper.Run(o.points, o.ids, mode, got, limit, true);
                EXPECT_EQ(got, PlainWalk(o.points, o.ids, mode, limit, true));
                std::vector<std::int32_t> after;
                clipper.Run(concave.points, concave.ids, mode, after);
                EXPECT_EQ(after, before);
            }
        }
    }
}

TEST(EarClipper, TriangulatesAConcaveOutlineFully) {
    // Guards the comparison above against a walk that gives up early on both sides.
    for (const Outline& o : Outlines()) {
        if (o.name.rfind("star", 0) != 0) continue;
        const bool cw = o.name.find("ccw") == std::string::npos;
        GvEarClipper clipper;
        std::vector<std::int32_t> got;
        clipper.Run(o.points, o.ids, cw ? EarMode::LoopRight : EarMode::LoopLeft, got);
        EXPECT_EQ(got.size(), 3 * (o.points.size() - 2)) << o.name;
    }
}

}  // namespace
