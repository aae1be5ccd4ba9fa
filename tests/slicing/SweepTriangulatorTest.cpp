// The cap sweep against exact polygon areas and against the bridging ear clipper it replaces, on
// random polygons with holes; and on degenerate outlines, where it must either give a whole
// triangulation or step aside for the ear clipper, never NaN or a crash.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "slicing/LinkedLoop.h"
#include "slicing/polygon/GvPoly.h"
#include "slicing/polygon/GvPolyLoop.h"
#include "slicing/polygon/GvSweepTriangulator.h"

using namespace Gorvane::ObjectSlicer;
using namespace Gorvane::ObjectSlicer::Polygon;

namespace {

using Loops = std::vector<std::vector<glm::vec2>>;

double Twice(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

double LoopArea(const std::vector<glm::vec2>& loop) {
    double twice = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const glm::vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        twice += double(a.x) * b.y - double(a.y) * b.x;
    }
    return twice * 0.5;
}

/// Outer minus holes.
double PolygonArea(const Loops& loops) {
    double area = std::abs(LoopArea(loops[0]));
    for (std::size_t k = 1; k < loops.size(); ++k) area -= std::abs(LoopArea(loops[k]));
    return area;
}

/// A star-shaped loop around `centre`: radii in [rMin, rMax] at jittered, evenly spread angles.
std::vector<glm::vec2> Star(std::mt19937& rng, glm::vec2 centre, int n, float rMin, float rMax,
                            bool ccw) {
    std::uniform_real_distribution<float> radius(rMin, rMax), jitter(-0.3f, 0.3f);
    std::vector<glm::vec2> loop;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * (float(i) + jitter(rng)) / float(n);
        const float r = radius(rng);
        loop.push_back(centre + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    if (!ccw) std::reverse(loop.begin(), loop.end());
    return loop;
}

/// An outer star (radii 0.7 to 1, so its edges stay outside radius 0.58) with up to four star
/// holes in the quadrants of the disc of radius 0.55. Deep spikes give many split and merge
/// points.
Loops RandomPolygon(std::mt19937& rng, bool outerCcw, bool holesCcw) {
    std::uniform_int_distribution<int> outerSize(8, 80), holeSize(3, 24), holeCount(0, 4);
    Loops loops{Star(rng, {0, 0}, outerSize(rng), 0.7f, 1.0f, outerCcw)};
    const glm::vec2 centres[4] = {
        {0.25f, 0.25f}, {-0.25f, 0.25f}, {-0.25f, -0.25f}, {0.25f, -0.25f}};
    const int holes = holeCount(rng);
    for (int h = 0; h < holes; ++h)
        loops.push_back(Star(rng, centres[h], holeSize(rng), 0.04f, 0.18f, holesCcw));
    return loops;
}

void Flatten(const Loops& loops, std::vector<glm::vec2>& points,
             std::vector<std::int32_t>& starts) {
    points.clear();
    starts.clear();
    for (const auto& loop : loops) {
        starts.push_back(std::int32_t(points.size()));
        points.insert(points.end(), loop.begin(), loop.end());
    }
    starts.push_back(std::int32_t(points.size()));
}

/// A whole triangulation of the loops: every loop edge used by one triangle, every other edge by
/// two triangles running it in opposite directions, every triangle wound like the outer walk,
/// and the triangles' area the polygon's.
void ExpectTriangulates(const Loops& loops, const std::vector<glm::vec2>& points,
                        const std::vector<std::int32_t>& tris, const std::string& what) {
    const double area = PolygonArea(loops);
    const double outerSign = LoopArea(loops[0]) > 0 ? 1.0 : -1.0;
    std::map<std::pair<int, int>, int> directed;
    double sum = 0.0;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const int a = tris[t], b = tris[t + 1], c = tris[t + 2];
        ASSERT_TRUE(a >= 0 && b >= 0 && c >= 0 && a < int(points.size()) &&
                    b < int(points.size()) && c < int(points.size()))
            << what;
        const double twice = Twice(points[a], points[b], points[c]);
        ASSERT_TRUE(std::isfinite(twice)) << what;
        EXPECT_GE(twice * outerSign, -1e-9) << what << " triangle " << t / 3 << " wound backwards";
        sum += std::abs(twice) * 0.5;
        ++directed[{a, b}];
        ++directed[{b, c}];
        ++directed[{c, a}];
    }
    EXPECT_NEAR(sum, area, 1e-5 * area) << what;
    std::map<std::pair<int, int>, bool> boundary;
    int base = 0;
    for (const auto& loop : loops) {
        const int n = int(loop.size());
        for (int i = 0; i < n; ++i) {
            const int a = base + i, b = base + (i + 1) % n;
            boundary[{std::min(a, b), std::max(a, b)}] = true;
        }
        base += n;
    }
    for (const auto& [edge, count] : directed) {
        const auto [a, b] = edge;
        const int back = directed.count({b, a}) ? directed.at({b, a}) : 0;
        EXPECT_EQ(count, 1) << what << " edge " << a << "-" << b << " used twice one way";
        if (boundary.count({std::min(a, b), std::max(a, b)})) {
            EXPECT_EQ(back, 0) << what << " loop edge " << a << "-" << b << " used both ways";
        } else {
            EXPECT_EQ(back, 1) << what << " inner edge " << a << "-" << b << " not closed";
        }
    }
    for (const auto& [edge, isBoundary] : boundary) {
        const int uses =
            (directed.count(edge) ? directed.at(edge) : 0) +
            (directed.count({edge.second, edge.first}) ? directed.at({edge.second, edge.first})
                                                       : 0);
        EXPECT_EQ(uses, 1) << what << " loop edge " << edge.first << "-" << edge.second;
    }
}

/// Cap loops built as the slicer builds them: loop k's vertex ids follow loop k-1's, the plane's
/// normal (0, 0, -1) projects (x, y, 0) onto (x, y).
struct CapLoops {
    LoopPool<std::int32_t> ints;
    LoopPool<LoopIndex> indices;
    GvEarClipper clipper;
    std::vector<GvPolyLoop> loops;
    std::vector<GvPolyLoop*> holes;

    explicit CapLoops(const Loops& outline) : loops(outline.size()) {
        std::int32_t id = 0;
        for (std::size_t k = 0; k < outline.size(); ++k) {
            LinkedLoop<std::int32_t>* list = ints.NewList();
            std::vector<glm::vec3> world;
            for (const glm::vec2& p : outline[k]) {
                list->AddLast(id++);
                world.emplace_back(p.x, p.y, 0.0f);
            }
            loops[k].Build(list, world, glm::vec3(0, 0, -1), clipper);
            if (k > 0) holes.push_back(&loops[k]);
        }
    }
    /// The face's points and triangles, with or without the sweep.
    std::pair<std::vector<glm::vec2>, std::vector<std::int32_t>> Face(bool sweep) {
        GvPoly poly;
        poly.sweep = sweep;
        poly.Build(loops[0], holes, indices, clipper);
        std::vector<glm::vec2> points;
        for (const LoopIndex& p : poly._loopPoints) points.push_back(p.vector2d);
        return {points, poly._newTriangles};
    }
};

/// A comb of `teeth` slanted teeth hanging from a bar, with (`holes`) a small diamond hole in
/// every third tooth: the sweep line crosses an edge of every tooth at once.
Loops Comb(std::mt19937& rng, int teeth, bool holes) {
    std::uniform_real_distribution<float> depth(5.0f, 9.0f), lean(-0.2f, 0.2f);
    std::vector<glm::vec2> comb;
    Loops diamonds;
    comb.push_back({float(teeth), 1.0f});
    comb.push_back({0.0f, 1.0f});
    for (int t = 0; t < teeth; ++t) {
        const float x = float(t), d = depth(rng);
        comb.push_back({x + 0.1f, 0.0f});
        comb.push_back({x + 0.3f + lean(rng), -d});
        comb.push_back({x + 0.5f, -d + 0.5f});
        comb.push_back({x + 0.7f + lean(rng), 0.0f});
        if (holes && t % 3 == 0) {
            // A small clockwise diamond inside the tooth, halfway down between its sides.
            const std::size_t k = comb.size();
            const float y = -d * 0.5f;
            auto xAt = [y](glm::vec2 a, glm::vec2 b) {
                return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
            };
            const float left = xAt(comb[k - 4], comb[k - 3]);
            const float right = xAt(comb[k - 2], comb[k - 1]);
            const glm::vec2 c((left + right) * 0.5f, y);
            const float w = (right - left) * 0.2f;
            diamonds.push_back({c + glm::vec2(0, 0.05f), c + glm::vec2(w, 0),
                                c + glm::vec2(0, -0.05f), c + glm::vec2(-w, 0)});
        }
    }
    Loops loops{comb};
    loops.insert(loops.end(), diamonds.begin(), diamonds.end());
    return loops;
}

double SignedSum(const std::vector<glm::vec2>& points, const std::vector<std::int32_t>& tris) {
    double sum = 0.0;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
        sum += Twice(points[tris[t]], points[tris[t + 1]], points[tris[t + 2]]) * 0.5;
    return sum;
}

TEST(SweepTriangulator, RandomPolygonsWithHolesAreTriangulatedWhole) {
    std::mt19937 rng(24);
    GvSweepTriangulator sweep;
    std::vector<glm::vec2> points;
    std::vector<std::int32_t> starts, tris;
    for (int round = 0; round < 400; ++round) {
        const Loops loops = RandomPolygon(rng, round % 2 == 0, round % 3 == 0);
        Flatten(loops, points, starts);
        tris.assign({7, 7, 7});  // what was there stays in front
        const std::string what = "round " + std::to_string(round);
        ASSERT_TRUE(sweep.Run(points, starts, tris)) << what;
        ASSERT_EQ(tris.size(), 3 + 3 * (points.size() + 2 * (loops.size() - 1) - 2)) << what;
        EXPECT_EQ(tris[0], 7);
        tris.erase(tris.begin(), tris.begin() + 3);
        ExpectTriangulates(loops, points, tris, what);
    }
}

TEST(SweepTriangulator, CapFacesKeepTheEarClippersAreaAndWinding) {
    // The slicer's outer loops walk clockwise and its holes counter-clockwise in the cap plane.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        const Loops loops = RandomPolygon(rng, false, true);
        CapLoops cap(loops);
        const auto [newPoints, newTris] = cap.Face(true);
        const auto [oldPoints, oldTris] = cap.Face(false);
        const std::string what = "round " + std::to_string(round);
        ASSERT_FALSE(oldTris.empty()) << what;
        const double oldArea = SignedSum(oldPoints, oldTris);
        const double newArea = SignedSum(newPoints, newTris);
        EXPECT_NEAR(newArea, oldArea, 1e-4 * std::abs(oldArea)) << what;
        EXPECT_NEAR(newArea, -PolygonArea(loops), 1e-5 * PolygonArea(loops)) << what;
        ExpectTriangulates(loops, newPoints, newTris, what);
    }
}

TEST(SweepTriangulator, DegenerateOutlinesTriangulateWholeOrFallBackToTheEarClipper) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        Loops loops;
        bool rejected;  ///< the sweep must step aside
    };
    const std::vector<Case> cases = {
        {"collinear points along every side",
         {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}}},
         false},
        {"a repeated point", {{{0, 0}, {0, 2}, {0, 2}, {2, 2}, {2, 0}}}, true},
        {"a spike", {{{0, 0}, {0, 2}, {1, 2}, {1, 3}, {1, 2}, {2, 2}, {2, 0}}}, true},
        {"no area", {{{0, 0}, {1, 1}, {2, 2}}}, true},
        {"a NaN point", {{{0, 0}, {0, 2}, {nan, 1}, {2, 2}, {2, 0}}}, true},
        {"a loop touching itself",
         {{{0, 0}, {0, 2}, {1, 1}, {2, 2}, {3, 2}, {3, 0}, {2, 0}, {1, 1}}},
         false},
        {"a hole touching the outer loop",
         {{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {{2, 0}, {3, 1}, {1, 1}}},
         false},
        {"a hole on a horizontal line with the outer corners",
         {{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {{1, 0.5f}, {3, 0.5f}, {3, 3}, {1, 3}}},
         false},
        {"a hole crossing the outer loop",
         {{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {{3, 1}, {5, 1}, {5, 3}, {3, 3}}},
         true},
        {"overlapping holes",
         {{{0, 0}, {0, 4}, {4, 4}, {4, 0}},
          {{1, 1}, {2.5f, 1}, {2.5f, 2.5f}, {1, 2.5f}},
          {{3, 3}, {2, 3}, {2, 2}, {3, 2}}},
         true},
    };
    GvSweepTriangulator sweep;
    std::vector<glm::vec2> points;
    std::vector<std::int32_t> starts, tris;
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            Loops loops = c.loops;
            if (reversed) {
                for (auto& loop : loops) std::reverse(loop.begin(), loop.end());
            }
            const std::string what = std::string(c.name) + (reversed ? " (reversed)" : "");
            Flatten(loops, points, starts);
            tris.clear();
            const bool swept = sweep.Run(points, starts, tris);
            if (c.rejected) {
                EXPECT_FALSE(swept) << what;
            }
            if (swept) {
                ExpectTriangulates(loops, points, tris, what);
            } else {
                EXPECT_TRUE(tris.empty()) << what;
            }
            // Through the cap face (outer clockwise, holes counter-clockwise, as the slicer has
            // them): a rejected outline gets exactly the ear clipper's triangles.
            Loops capOutline = loops;
            if (LoopArea(capOutline[0]) > 0)
                std::reverse(capOutline[0].begin(), capOutline[0].end());
            for (std::size_t k = 1; k < capOutline.size(); ++k) {
                if (LoopArea(capOutline[k]) < 0)
                    std::reverse(capOutline[k].begin(), capOutline[k].end());
            }
            Flatten(capOutline, points, starts);
            tris.clear();
            const bool capSwept = sweep.Run(points, starts, tris);
            CapLoops cap(capOutline);
            const auto [facePoints, faceTris] = cap.Face(true);
            const auto [oldPoints, oldTris] = cap.Face(false);
            for (std::int32_t i : faceTris) {
                ASSERT_TRUE(i >= 0 && std::size_t(i) < facePoints.size()) << what;
            }
            if (!capSwept) {
                EXPECT_EQ(faceTris, oldTris) << what;
                EXPECT_EQ(facePoints.size(), oldPoints.size()) << what;
            }
        }
    }
}

}  // namespace

/// Whether `q` lies inside the closed walk `loop` (crossings of a ray towards +x).
bool Inside(glm::vec2 q, const std::vector<glm::vec2>& loop) {
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const glm::vec2 a = loop[i], b = loop[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (b.x - a.x) * (q.y - a.y) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

/// A face that covers the polygon once, whatever points the face repeats (bridges) or adds: its
/// triangles are finite and wound like the outer walk, add up to the polygon's area, and cover
/// every sample point of a grid inside the outer loop once when it lies outside every hole and
/// not at all inside a hole.
void ExpectCoversOnce(const Loops& loops, const std::vector<glm::vec2>& points,
                      const std::vector<std::int32_t>& tris, const std::string& what) {
    const double outerSign = LoopArea(loops[0]) > 0 ? 1.0 : -1.0;
    double sum = 0.0;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const double twice = Twice(points[std::size_t(tris[t])], points[std::size_t(tris[t + 1])],
                                   points[std::size_t(tris[t + 2])]);
        ASSERT_TRUE(std::isfinite(twice)) << what;
        EXPECT_GE(twice * outerSign, -1e-9) << what << " triangle " << t / 3 << " wound backwards";
        sum += std::abs(twice) * 0.5;
    }
    EXPECT_NEAR(sum, PolygonArea(loops), 1e-5 * PolygonArea(loops)) << what;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2& p : loops[0]) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // An irrational step keeps the samples off the loops' edges.
    const glm::vec2 step = (hi - lo) * 0.0713f;
    for (float x = lo.x + step.x * 0.37f; x < hi.x; x += step.x) {
        for (float y = lo.y + step.y * 0.61f; y < hi.y; y += step.y) {
            const glm::vec2 q(x, y);
            if (!Inside(q, loops[0])) continue;
            bool inHole = false;
            for (std::size_t k = 1; k < loops.size(); ++k) inHole = inHole || Inside(q, loops[k]);
            int covered = 0;
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                const glm::vec2 a = points[std::size_t(tris[t])],
                                b = points[std::size_t(tris[t + 1])],
                                c = points[std::size_t(tris[t + 2])];
                const double d1 = Twice(a, b, q), d2 = Twice(b, c, q), d3 = Twice(c, a, q);
                if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) ++covered;
            }
            EXPECT_EQ(covered, inHole ? 0 : 1) << what << " at (" << x << ", " << y << ")";
        }
    }
}

TEST(SweepTriangulator, AHoleStartingOnTheOuterLoopIsKeptInTheFace) {
    // A triangular hole whose corner touches a side of the square: whichever of its points the
    // loop starts from, and whichever side it touches, the face leaves the hole open.
    const Loops square = {{{0, 0}, {0, 4}, {4, 4}, {4, 0}}};  // clockwise, as the slicer has it
    const struct {
        const char* side;
        std::vector<glm::vec2> hole;  ///< counter-clockwise, touching point first
    } cases[] = {
        {"bottom", {{2, 0}, {3, 1}, {1, 1}}},
        {"right", {{4, 2}, {3, 3}, {3, 1}}},
        {"top", {{2, 4}, {1, 3}, {3, 3}}},
        {"left", {{0, 2}, {1, 1}, {1, 3}}},
    };
    for (const auto& c : cases) {
        for (std::size_t start = 0; start < c.hole.size(); ++start) {
            Loops loops = square;
            std::vector<glm::vec2> hole = c.hole;
            std::rotate(hole.begin(), hole.begin() + std::ptrdiff_t(start), hole.end());
            loops.push_back(hole);
            const std::string what = std::string(c.side) + " start " + std::to_string(start);
            CapLoops cap(loops);
            ASSERT_TRUE(cap.loops[0].OuterLoop) << what;
            ASSERT_FALSE(cap.loops[1].OuterLoop) << what;
            const auto [points, tris] = cap.Face(true);
            ASSERT_FALSE(tris.empty()) << what;
            ExpectCoversOnce(loops, points, tris, what);
        }
    }
}

TEST(SweepTriangulator, CombsWithManyTeethAcrossTheSweepLineAreTriangulatedWhole) {
    // Every tooth keeps an edge on the sweep line while the line runs through the teeth, so
    // hundreds of edges are in the sweep's status at once, inserted and removed in its middle;
    // the holes between the teeth tips add more.
    std::mt19937 rng(5);
    GvSweepTriangulator sweep;
    std::vector<glm::vec2> points;
    std::vector<std::int32_t> starts, tris;
    for (int teeth : {3, 40, 150, 700}) {
        for (bool holes : {false, true}) {
            const Loops loops = Comb(rng, teeth, holes);
            for (bool reversed : {false, true}) {
                Loops walked = loops;
                if (reversed) {
                    for (auto& loop : walked) std::reverse(loop.begin(), loop.end());
                }
                const std::string what = std::to_string(teeth) + " teeth" +
                                         (holes ? " with holes" : "") +
                                         (reversed ? " reversed" : "");
                Flatten(walked, points, starts);
                tris.clear();
                ASSERT_TRUE(sweep.Run(points, starts, tris)) << what;
                ExpectTriangulates(walked, points, tris, what);
            }
        }
    }
}

TEST(SweepTriangulator, TheFlatStatusGivesTheBlockStatusTriangles) {
    // While fewer than 64 edges cross the sweep line the status is one flat array; combs of 62
    // to 66 teeth and more fill it mid-sweep and move it into blocks. Either way the answer and
    // every triangle must be those of the block status used from the start.
    std::mt19937 rng(11);
    std::vector<Loops> cases;
    for (int round = 0; round < 300; ++round)
        cases.push_back(RandomPolygon(rng, round % 2 == 0, round % 3 == 0));
    for (int teeth : {20, 62, 63, 64, 65, 66, 130}) {
        for (bool holes : {false, true}) {
            cases.push_back(Comb(rng, teeth, holes));
            Loops reversed = cases.back();
            for (auto& loop : reversed) std::reverse(loop.begin(), loop.end());
            cases.push_back(reversed);
        }
    }
    // A spike, a touching hole and a hole crossing the outer loop: the sweep turns them down.
    cases.push_back({{{0, 0}, {2, 0}, {1, 1}, {1, 3}, {1, 1}, {0, 1}}});
    cases.push_back({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{2, 0}, {1, 1}, {3, 1}}});
    cases.push_back({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{3, 1}, {5, 1}, {5, 2}, {3, 2}}});
    GvSweepTriangulator flat, blocks;
    blocks.flatStatus = false;
    std::vector<glm::vec2> points;
    std::vector<std::int32_t> starts, flatTris, blockTris;
    int swept = 0;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        Flatten(cases[c], points, starts);
        flatTris.clear();
        blockTris.clear();
        const bool flatOk = flat.Run(points, starts, flatTris);
        const bool blockOk = blocks.Run(points, starts, blockTris);
        const std::string what = "case " + std::to_string(c);
        ASSERT_EQ(flatOk, blockOk) << what;
        ASSERT_EQ(flatTris, blockTris) << what;
        swept += flatOk ? 1 : 0;
    }
    EXPECT_GE(swept, int(cases.size()) - 3);
}

TEST(SweepTriangulator, RingsAreStitchedWholeAndBadRingsAreLeftToTheSweep) {
    // An outer loop with one hole is stitched into one band of triangles, each with a loop edge
    // and a point of the other loop, when every step finds a triangle that turns the right way;
    // otherwise the sweep takes it. Rings of all kinds (stars around an off-centre hole, either
    // winding, any first point) must come out whole; a hole outside the outer loop, crossing it
    // or sharing a point with it must get the sweep's answer.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> offset(-0.25f, 0.25f), squash(0.3f, 1.0f);
    GvSweepTriangulator stitched, swept;
    swept.stitchRings = false;
    std::vector<glm::vec2> points;
    std::vector<std::int32_t> starts, tris, sweptTris;
    int banded = 0;
    const int rounds = 300;
    for (int round = 0; round < rounds; ++round) {
        // From 12 outer points on, the outer edges stay outside radius 0.64, beyond any hole.
        std::uniform_int_distribution<int> outerSize(12, round % 4 == 0 ? 400 : 40),
            holeSize(3, round % 4 == 0 ? 400 : 40);
        const float rMin = round % 2 == 0 ? 0.95f : 0.7f;
        Loops loops{Star(rng, {0, 0}, outerSize(rng), rMin, 1.0f, round % 3 == 0)};
        const glm::vec2 centre(offset(rng), offset(rng));
        loops.push_back(Star(rng, centre, holeSize(rng), 0.1f, 0.3f, round % 5 == 0));
        const float sy = squash(rng);
        for (auto& loop : loops) {
            for (auto& q : loop) q.y *= sy;
            std::rotate(loop.begin(), loop.begin() + round % loop.size(), loop.end());
        }
        Flatten(loops, points, starts);
        tris.clear();
        const std::string what = "round " + std::to_string(round);
        ASSERT_TRUE(stitched.Run(points, starts, tris)) << what;
        ExpectTriangulates(loops, points, tris, what);
        bool band = true;
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            int inHole = 0;
            for (int c = 0; c < 3; ++c) inHole += tris[t + c] >= starts[1] ? 1 : 0;
            band = band && (inHole == 1 || inHole == 2);
        }
        banded += band ? 1 : 0;
    }
    // Spiky holes far off centre defeat the stitch now and then; most rings are stitched.
    EXPECT_GE(banded, rounds * 2 / 3);
    const Loops bad[] = {
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{5, 1}, {5, 2}, {6, 2}, {6, 1}}},  // outside
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{3, 1}, {3, 2}, {5, 2}, {5, 1}}},  // crossing
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{2, 0}, {1, 1}, {3, 1}}},          // touching
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}, {2, 2}}},
    };
    // A cap face is offered every hole of the half; a hole of another face (here one beside the
    // outer loop, and one in its notch) is tried for the stitch, fails it, and is left out of
    // this face.
    for (const Loops& beside :
         {Loops{{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {{5, 1}, {6, 1}, {6, 2}, {5, 2}}},
          Loops{{{0, 0}, {0, 4}, {2, 2}, {4, 4}, {4, 0}}, {{1.5f, 3}, {2.5f, 3}, {2, 3.5f}}}}) {
        CapLoops cap(beside);
        const auto [facePoints, faceTris] = cap.Face(true);
        EXPECT_NEAR(SignedSum(facePoints, faceTris), LoopArea(beside[0]), 1e-9);
    }
    for (std::size_t c = 0; c < std::size(bad); ++c) {
        Flatten(bad[c], points, starts);
        tris.assign({7, 7, 7});
        sweptTris.assign({7, 7, 7});
        const bool ok = stitched.Run(points, starts, tris);
        const std::string what = "bad ring " + std::to_string(c);
        ASSERT_EQ(ok, swept.Run(points, starts, sweptTris)) << what;
        if (ok) {
            tris.erase(tris.begin(), tris.begin() + 3);
            ExpectTriangulates(bad[c], points, tris, what);
        } else {
            EXPECT_EQ(tris, std::vector<std::int32_t>({7, 7, 7})) << what;
        }
    }
}

TEST(SweepTriangulator, TheStitchAloneGivesTheSweepsOwnStitch) {
    // The stitch on its own (the cap's first try for an outer loop with one hole) sets itself up
    // without the sweep's neighbour lists: it must stand exactly when the sweep's own stitch
    // does, with the same triangles, and otherwise leave the list as it was (the sweep's answer
    // is then the one without a stitch); told to replace the list, it leaves just the band, or
    // nothing, whatever the list held. Rings of either winding and any first point, holes off
    // centre, outside, crossing or touching, and loops the sweep refuses.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> offset(-0.6f, 0.6f), squash(0.3f, 1.0f);
    std::vector<Loops> cases;
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<int> outerSize(3, round % 4 == 0 ? 300 : 30),
            holeSize(3, round % 4 == 0 ? 300 : 30);
        Loops loops{
            Star(rng, {0, 0}, outerSize(rng), round % 2 == 0 ? 0.9f : 0.5f, 1.0f, round % 3 == 0)};
        const glm::vec2 centre(offset(rng), offset(rng));
        loops.push_back(Star(rng, centre, holeSize(rng), 0.1f, 0.4f, round % 5 == 0));
        const float sy = squash(rng);
        for (auto& loop : loops) {
            for (auto& q : loop) q.y *= sy;
            std::rotate(loop.begin(), loop.begin() + round % loop.size(), loop.end());
        }
        cases.push_back(loops);
    }
    const float nan = std::nanf("");
    cases.push_back({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}});
    cases.push_back({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}});
    cases.push_back({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{5, 1}, {5, 2}, {6, 2}, {6, 1}}});
    cases.push_back({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{2, 0}, {1, 1}, {3, 1}}});
    cases.push_back({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}}});          // short hole
    cases.push_back({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {2, 2}, {3, 3}}});  // no area
    cases.push_back({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, nan}, {3, 3}}});
    cases.push_back({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
    GvSweepTriangulator alone, withSweep, withoutStitch;
    withoutStitch.stitchRings = false;
    std::vector<glm::vec2> points;
    std::vector<std::int32_t> starts, aloneTris, sweepTris, plainTris, replaced;
    int stood = 0;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const std::string what = "case " + std::to_string(c);
        Flatten(cases[c], points, starts);
        aloneTris.assign({7, 7, 7});
        sweepTris.assign({7, 7, 7});
        plainTris.assign({7, 7, 7});
        // Left over from another face: shorter, as long as, or longer than the band.
        replaced.assign(points.size() * 3 + c % 3 * 6 - 6 + (c % 3 == 0 ? 3 : 0), 9);
        const bool ok = alone.Stitch(points, starts, aloneTris);
        const bool swept = withSweep.Run(points, starts, sweepTris);
        ASSERT_EQ(alone.Stitch(points, starts, replaced, false), ok) << what;
        if (ok) {
            ++stood;
            ASSERT_TRUE(swept) << what;
            ASSERT_EQ(aloneTris, sweepTris) << what;
            aloneTris.erase(aloneTris.begin(), aloneTris.begin() + 3);
            ASSERT_EQ(replaced, aloneTris) << what;
            ExpectTriangulates(cases[c], points, aloneTris, what);
        } else {
            ASSERT_TRUE(replaced.empty()) << what;
            ASSERT_EQ(aloneTris, std::vector<std::int32_t>({7, 7, 7})) << what;
            ASSERT_EQ(swept, withoutStitch.Run(points, starts, plainTris)) << what;
            ASSERT_EQ(sweepTris, plainTris) << what;
        }
    }
    EXPECT_GE(stood, 50);
}

namespace {
/// The cap loops' points by vertex id (as CapLoops numbers them), in the cut mesh: off the plane
/// by a little bend, so that the face normal's sums round; `far` moves the first two points far
/// out along two axes, so that the cross products of the triangles with both overflow (those add
/// nothing) and the others' do not.
struct PlaneSource : IGvCapVertexSource {
    std::vector<glm::vec3> at;
    bool tangents = false;
    explicit PlaneSource(const Loops& loops, bool far = false) {
        for (const auto& loop : loops) {
            for (const glm::vec2& p : loop) at.emplace_back(p.x, p.y, 0.5f + 0.1f * p.x * p.y);
        }
        if (far) {
            at[0].z = 3e19f;
            at[1].x = 3e19f;
        }
    }
    glm::vec3 LocalPosition(std::int32_t v) const override { return at[std::size_t(v)]; }
    const GvBoneWeight* BoneWeightOf(std::int32_t) const override { return nullptr; }
    bool HasTangents() const override { return tangents; }
};
}  // namespace

TEST(SweepTriangulator, AReusedFaceGivesAFreshFacesMeshAndThePlainMapping) {
    // One GvPoly serves every face of a cut: what it keeps from the last face (the stitch's
    // triangles, the points' vertex indices and box filed by the gather) must never show in the
    // next. Faces of every kind in a row (rings of different sizes, one ring twice, polygons
    // with several holes, concave ones the ear clipper takes, swept or not) get from the
    // reused poly exactly the mesh a fresh poly gives, and the mesh is the plain one: each
    // point's own position, the normal of the summed triangle cross products, one texture
    // square over the points' box.
    std::mt19937 rng(17);
    std::vector<Loops> faces;
    for (int round = 0; round < 40; ++round) {
        std::uniform_int_distribution<int> size(3, round % 3 == 0 ? 200 : 20);
        if (round % 4 == 3) {
            faces.push_back(RandomPolygon(rng, round % 2 == 0, round % 3 != 0));
        } else {
            Loops ring{Star(rng, {0, 0}, size(rng) + 9, 0.8f, 1.0f, round % 2 == 0)};
            ring.push_back(Star(rng, {0.05f, -0.05f}, size(rng), 0.1f, 0.3f, round % 5 == 0));
            faces.push_back(ring);
            if (round % 6 == 0) faces.push_back(ring);  // the same size twice
        }
    }
    faces.push_back({{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {4, 3}, {4, 4}, {0, 4}}});
    GvPoly reused;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        for (const bool sweep : {true, false}) {
            const std::string what =
                "face " + std::to_string(f) + (sweep ? " swept" : " ear-clipped");
            CapLoops cap(faces[f]), fresh(faces[f]);
            PlaneSource source(faces[f], f % 7 == 3);
            source.tangents = f % 2 == 0;
            reused.sweep = sweep;
            reused.Build(cap.loops[0], cap.holes, cap.indices, cap.clipper);
            GvPoly once;
            once.sweep = sweep;
            once.Build(fresh.loops[0], fresh.holes, fresh.indices, fresh.clipper);
            ASSERT_EQ(reused.Created, once.Created) << what;
            ASSERT_EQ(reused._newTriangles, once._newTriangles) << what;
            if (!reused.Created) continue;
            const PolyMeshData mesh = reused.GetMeshData(source);
            const PolyMeshData expected = once.GetMeshData(source);
            ASSERT_EQ(mesh.triangles, expected.triangles) << what;
            ASSERT_EQ(mesh.vertices, expected.vertices) << what;
            ASSERT_EQ(mesh.normals, expected.normals) << what;
            ASSERT_EQ(mesh.uv, expected.uv) << what;
            ASSERT_EQ(mesh.tangents, expected.tangents) << what;
            // The plain mapping of the face's points (after merging).
            std::vector<LoopIndex> points;
            std::vector<std::int32_t> tris;
            once.OptimizeData(points, tris);
            ASSERT_EQ(tris, mesh.triangles) << what;
            ASSERT_EQ(points.size(), mesh.vertices.size()) << what;
            glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
            for (const LoopIndex& p : points) {
                lo = glm::min(lo, p.vector2d);
                hi = glm::max(hi, p.vector2d);
            }
            // The normal: the finite cross products of the triangles summed, normalised.
            glm::vec3 sum(0.0f);
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                const glm::vec3 a = mesh.vertices[std::size_t(tris[t])],
                                b = mesh.vertices[std::size_t(tris[t + 1])],
                                c = mesh.vertices[std::size_t(tris[t + 2])];
                const glm::vec3 n = glm::cross(b - a, c - a);
                if (std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) sum += n;
            }
            const float len = glm::length(sum);
            const glm::vec3 normal =
                len > 0.0f && std::isfinite(len) ? sum / len : glm::vec3(0, 0, 1);
            for (const glm::vec3& n : mesh.normals) ASSERT_EQ(n, normal) << what;
            const float w = hi.x - lo.x, h = hi.y - lo.y, side = std::max(w, h);
            const glm::vec2 origin(lo.x + (w - side) / 2, lo.y + (h - side) / 2);
            for (std::size_t i = 0; i < points.size(); ++i) {
                ASSERT_EQ(mesh.vertices[i], source.LocalPosition(points[i].VertexIndex()))
                    << what << " point " << i;
                ASSERT_EQ(mesh.uv[i], (points[i].vector2d - origin) / side)
                    << what << " point " << i;
            }
        }
    }
}
