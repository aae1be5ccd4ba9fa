// Cap loops: the outer-or-hole classification of a loop against the two ear-clipping passes it
// stands for, on random star and comb loops walked both ways and on loops without area.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "slicing/LinkedLoop.h"
#include "slicing/polygon/GvPolyLoop.h"

using namespace Gorvane::ObjectSlicer;
using namespace Gorvane::ObjectSlicer::Polygon;

namespace {

/// Builds a cap loop over `outline` (the normal (0, 0, -1) projects (x, y, 0) onto (x, y)).
void BuildLoop(GvPolyLoop& loop, LoopPool<std::int32_t>& ints, GvEarClipper& clipper,
               const std::vector<glm::vec2>& outline) {
    LinkedLoop<std::int32_t>* list = ints.NewList();
    std::vector<glm::vec3> world;
    for (const glm::vec2& p : outline) {
        list->AddLast(std::int32_t(world.size()));
        world.emplace_back(p.x, p.y, 0.0f);
    }
    loop.Build(list, world, glm::vec3(0, 0, -1), clipper);
}

/// A star-shaped loop with radii in [rMin, 1] at jittered angles: deep spikes for small rMin.
std::vector<glm::vec2> Star(std::mt19937& rng, int n, float rMin) {
    std::uniform_real_distribution<float> radius(rMin, 1.0f), jitter(-0.3f, 0.3f);
    std::vector<glm::vec2> loop;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * (float(i) + jitter(rng)) / float(n);
        loop.push_back(radius(rng) * glm::vec2(std::cos(a), std::sin(a)));
    }
    return loop;
}

/// A comb: `teeth` teeth of random depth standing on a bar, counter-clockwise.
std::vector<glm::vec2> Comb(std::mt19937& rng, int teeth) {
    std::uniform_real_distribution<float> depth(0.2f, 3.0f);
    std::vector<glm::vec2> loop{{0, 0}, {float(2 * teeth), 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        const float h = 1.0f + depth(rng);
        loop.push_back({float(2 * t + 1), h});
        loop.push_back({float(2 * t) + 0.5f, h});
        loop.push_back({float(2 * t) + 0.5f, 1.0f});
        if (t > 0) loop.push_back({float(2 * t) - 0.2f, 1.0f});
    }
    return loop;
}

TEST(CapLoops, AreOuterExactlyWhenTheRightEarPassCutsMoreThanTheLeftOne) {
    std::mt19937 rng(2024);
    LoopPool<std::int32_t> ints;
    GvEarClipper clipper;
    std::vector<std::int32_t> right, left;
    int outers = 0, holes = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<glm::vec2> outline =
            round % 3 == 2 ? Comb(rng, 2 + round % 17)
                           : Star(rng, 5 + round % 60, round % 3 == 0 ? 0.1f : 0.8f);
        for (bool reversed : {false, true}) {
            if (reversed) std::reverse(outline.begin(), outline.end());
            const std::string what =
                "round " + std::to_string(round) + (reversed ? " reversed" : "");
            GvPolyLoop loop;
            BuildLoop(loop, ints, clipper, outline);
            loop.MakeMesh(true, clipper, right);
            loop.MakeMesh(false, clipper, left);
            EXPECT_TRUE(loop.Created) << what;
            EXPECT_EQ(loop.OuterLoop, left.size() < right.size()) << what;
            // The pass that matches the class takes the loop apart whole.
            EXPECT_EQ((loop.OuterLoop ? right : left).size(), 3 * (outline.size() - 2)) << what;
            (loop.OuterLoop ? outers : holes) += 1;
        }
    }
    EXPECT_EQ(outers, 300);
    EXPECT_EQ(holes, 300);
}

TEST(CapLoops, WithoutAreaAreNeitherCreatedNorOuter) {
    const float nan = std::nanf("");
    const struct {
        const char* name;
        std::vector<glm::vec2> outline;
    } cases[] = {
        {"two points", {{0, 0}, {1, 0}}},
        {"points on a line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"a line walked there and back", {{0, 0}, {1, 0}, {2, 0}, {1, 0}}},
        {"a NaN point", {{0, 0}, {1, 0}, {nan, 1}, {0, 1}}},
    };
    LoopPool<std::int32_t> ints;
    GvEarClipper clipper;
    for (const auto& c : cases) {
        GvPolyLoop loop;
        BuildLoop(loop, ints, clipper, c.outline);
        EXPECT_FALSE(loop.Created) << c.name;
        EXPECT_FALSE(loop.OuterLoop) << c.name;
    }
}

}  // namespace
