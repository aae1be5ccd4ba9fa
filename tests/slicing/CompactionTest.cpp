// The compaction of a half against a plain version: kept vertices numbered in order (source ones,
// then added ones), the copy plan's stretches exactly the kept vertices, and every channel
// gathered the same whether copied stretch by stretch or entry by entry, for patterns from all
// kept to split vertices cut through every face, and on random marks.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <random>
#include <string>
#include <vector>

#include "slicing/GvCompaction.h"

using namespace Gorvane::ObjectSlicer;
using namespace Gorvane::ObjectSlicer::Compaction;

namespace {

/// Marks (0 kept, -1 not) of `sourceCount` source vertices followed by the added ones.
struct MarkCase {
    const char* name;
    std::int32_t sourceCount, total;
    std::function<bool(std::int32_t v)> kept;
    int stretches;  ///< 1: the plan must copy stretch by stretch, 0: entry by entry, -1: either
};

std::vector<std::int32_t> Marks(const MarkCase& c) {
    std::vector<std::int32_t> marks(static_cast<std::size_t>(c.total));
    for (std::int32_t v = 0; v < c.total; ++v) marks[std::size_t(v)] = c.kept(v) ? 0 : -1;
    return marks;
}

/// Channel values that tell every vertex apart: (vertex, region, vertex * 3).
glm::vec3 Value(std::int32_t v, bool added) {
    return {float(v), added ? 1.0f : 0.0f, float(v) * 3.0f};
}

void CheckPlan(const std::string& what, std::int32_t sourceCount,
               const std::vector<std::int32_t>& marksBefore, int stretches) {
    SCOPED_TRACE(what);
    const std::int32_t total = std::int32_t(marksBefore.size());
    // The plain version: kept vertices in order, numbered from 0.
    std::vector<std::int32_t> number(marksBefore.size(), -1);
    std::vector<glm::vec3> expected;
    std::int32_t next = 0;
    for (std::int32_t v = 0; v < total; ++v) {
        if (marksBefore[std::size_t(v)] < 0) continue;
        number[std::size_t(v)] = next++;
        const bool added = v >= sourceCount;
        expected.push_back(Value(added ? v - sourceCount : v, added));
    }

    std::vector<std::int32_t> marks = marksBefore;
    std::vector<std::int32_t> kept(marks.size());
    std::vector<GvGatherRun> runs;
    GatherPlan plan = PlanGather(marks.data(), sourceCount, total, kept.data(), runs);
    ASSERT_EQ(std::int32_t(plan.source + plan.added), next);
    for (std::int32_t v = 0; v < total; ++v) {
        if (number[std::size_t(v)] >= 0) {
            ASSERT_EQ(marks[std::size_t(v)], number[std::size_t(v)]);
        }
    }
    if (stretches >= 0) {
        EXPECT_EQ(plan.runs != nullptr, stretches == 1);
    }
    if (plan.runs != nullptr) {
        // The stretches are the kept vertices, in order, each region's as few as can be.
        std::size_t at = 0;
        for (std::size_t r = 0; r < plan.runCount; ++r) {
            const GvGatherRun& run = plan.runs[r];
            ASSERT_GT(run.count, 0);
            for (std::int32_t k = 0; k < run.count; ++k, ++at) {
                ASSERT_LT(at, plan.source + plan.added);
                ASSERT_EQ(at < plan.source, r < plan.sourceRuns) << "a stretch spans both regions";
                ASSERT_EQ(kept[at], run.start + k);
            }
            if (r + 1 < plan.runCount && (r + 1 < plan.sourceRuns) == (r < plan.sourceRuns)) {
                EXPECT_NE(run.start + run.count, plan.runs[r + 1].start) << "stretch " << r;
            }
        }
        ASSERT_EQ(at, plan.source + plan.added);
    }

    std::vector<glm::vec3> source(static_cast<std::size_t>(sourceCount));
    std::vector<glm::vec3> added(marks.size() - source.size());
    for (std::size_t v = 0; v < source.size(); ++v) source[v] = Value(std::int32_t(v), false);
    for (std::size_t v = 0; v < added.size(); ++v) added[v] = Value(std::int32_t(v), true);
    for (const bool byStretches : {true, false}) {
        GatherPlan p = plan;
        if (!byStretches) p.runs = nullptr;
        if (byStretches && plan.runs == nullptr) continue;
        std::vector<glm::vec3> out = {glm::vec3(-7.0f)};  // gathering appends
        GatherKept(out, source.data(), added.data(), p);
        ASSERT_EQ(out.size(), expected.size() + 1) << (byStretches ? "by stretches" : "by entry");
        EXPECT_EQ(out[0], glm::vec3(-7.0f));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(out[i + 1], expected[i])
                << (byStretches ? "by stretches" : "by entry") << " entry " << i;
        }
    }
}

const MarkCase CASES[] = {
    {"nothing", 0, 0, [](std::int32_t) { return true; }, -1},
    {"all kept", 1000, 1050, [](std::int32_t) { return true; }, 1},
    {"none kept", 1000, 1050, [](std::int32_t) { return false; }, -1},
    {"one side of the plane", 997, 1203, [](std::int32_t v) { return v < 500 || v >= 997; }, 1},
    // The last source vertex and the first added one are both kept: two stretches.
    {"kept across the regions", 64, 128, [](std::int32_t v) { return v >= 32 && v < 96; }, 1},
    {"every other one", 1001, 1203, [](std::int32_t v) { return v % 2 == 0; }, 0},
    // Split vertices cut through every face: two of each quad's four vertices stay.
    {"two of four", 2000, 2903, [](std::int32_t v) { return v % 4 == 1 || v % 4 == 2; }, 0},
    {"long stretches, then short", 4000, 4100,
     [](std::int32_t v) { return v < 3000 ? v % 400 < 300 : v % 3 == 0; }, -1},
    {"only added ones", 500, 531, [](std::int32_t v) { return v >= 500; }, 1},
    {"one vertex", 1, 1, [](std::int32_t) { return true; }, -1},
};

class CompactionCases : public ::testing::TestWithParam<MarkCase> {};

TEST_P(CompactionCases, MatchesThePlainCompaction) {
    const MarkCase& c = GetParam();
    CheckPlan(c.name, c.sourceCount, Marks(c), c.stretches);
}

INSTANTIATE_TEST_SUITE_P(Patterns, CompactionCases, ::testing::ValuesIn(CASES),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST(Compaction, RandomStretchesMatchThePlainCompaction) {
    // Alternating kept and dropped stretches with random lengths, from single vertices to long
    // runs, and random region sizes (not multiples of four).
    std::mt19937 rng(5);
    for (int trial = 0; trial < 300; ++trial) {
        const int longest = 1 << (trial % 9);
        std::uniform_int_distribution<int> length(1, longest), size(0, 3000);
        const std::int32_t sourceCount = size(rng), total = sourceCount + size(rng) / 4;
        std::vector<std::int32_t> marks(static_cast<std::size_t>(total));
        bool keep = rng() % 2 == 0;
        for (std::int32_t v = 0; v < total;) {
            for (int k = length(rng); k > 0 && v < total; --k) marks[std::size_t(v++)] = keep - 1;
            keep = !keep;
        }
        CheckPlan("trial " + std::to_string(trial), sourceCount, marks, -1);
        if (testing::Test::HasFailure()) return;
    }
}

}  // namespace
