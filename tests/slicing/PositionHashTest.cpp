// The position hash against a plain scan: a look-up reports every item filed within its reach on
// each axis, once, and nothing farther (and, when asked, where each was filed), also for positions
// on and beside cell borders, far away, and after the hash is reset for another cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "slicing/GvPositionHash.h"

using namespace Gorvane::ObjectSlicer;

namespace {

constexpr float R = GvPositionHash::REACH;

bool WithinReach(const glm::vec3& a, const glm::vec3& b, float reach = R) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= reach && d.y <= reach && d.z <= reach;
}

// Two positions the slicer takes for the same (squared distance below 9.99999944e-11) lie
// within SAME_REACH of each other on every axis.
static_assert(GvPositionHash::SAME_REACH * GvPositionHash::SAME_REACH > 1.0001e-10f);

TEST(PositionHash, FindsEveryItemWithinReachAndNothingFarther) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f), jitter(-3.0f * R, 3.0f * R);
    std::uniform_int_distribution<int> cell(-3000, 3000);
    GvPositionHash hash;
    const float border = GvPositionHash::CELL_OFFSET;
    for (int round = 0; round < 6; ++round) {  // the same hash, reset for every round
        // Clusters of items a few reaches apart, many of them on or beside a cell border, where
        // a look-up has to read the neighbouring cell too, or on round coordinates (multiples of
        // 1/4096).
        std::vector<glm::vec3> items;
        for (int c = 0; c < 300; ++c) {
            glm::vec3 centre(u(rng), u(rng), u(rng));
            if (c % 2 == 0) centre.x = (float(cell(rng)) - border) / GvPositionHash::INV_CELL;
            if (c % 3 == 0) centre.y = float(cell(rng)) / 4096.0f;
            if (c % 5 == 0) centre.z = (float(cell(rng)) - border) / GvPositionHash::INV_CELL;
            if (round == 3) centre *= 1e20f;   // far coordinates share clamped cells
            if (round == 4) centre *= 100.0f;  // beyond the cells that one rounding places
            if (round == 5) centre += glm::vec3(31.99f, -31.99f, 32.0f);  // and at their edge
            for (int k = 0; k < 4; ++k)
                items.push_back(centre + glm::vec3(jitter(rng), jitter(rng), jitter(rng)));
        }
        hash.Reset(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) hash.Add(items[i], std::int32_t(i));
        for (std::size_t q = 0; q < items.size(); ++q) {
            const glm::vec3 p = items[q] + glm::vec3(jitter(rng), 0.0f, jitter(rng)) * 0.5f;
            std::set<std::int32_t> found;
            hash.ForNear(p, [&](std::int32_t item) {
                EXPECT_TRUE(WithinReach(items[std::size_t(item)], p)) << "item " << item;
                EXPECT_TRUE(found.insert(item).second) << "item " << item << " twice";
            });
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (WithinReach(items[i], p)) {
                    EXPECT_TRUE(found.count(std::int32_t(i)))
                        << "round " << round << " query " << q << " missed item " << i;
                }
            }
            // Asked for it, the look-up hands on each item's filed position with the same items.
            std::set<std::int32_t> foundWithPosition;
            hash.ForNear(p, [&](std::int32_t item, const glm::vec3& at) {
                EXPECT_EQ(at, items[std::size_t(item)]) << "item " << item;
                foundWithPosition.insert(item);
            });
            EXPECT_EQ(foundWithPosition, found) << "round " << round << " query " << q;
            // Cells worked out beforehand give the same items.
            GvPositionHash::Cells cells;
            ASSERT_TRUE(GvPositionHash::Locate(p, cells));
            std::set<std::int32_t> foundByCells;
            hash.ForNear(p, cells, [&](std::int32_t item) { foundByCells.insert(item); });
            EXPECT_EQ(foundByCells, found) << "round " << round << " query " << q;
            // Without the reach check the cells' items hold all of those.
            std::set<std::int32_t> inCells;
            hash.ForCellsOf(p, cells,
                            [&](std::int32_t item, const glm::vec3&) { inCells.insert(item); });
            EXPECT_TRUE(std::includes(inCells.begin(), inCells.end(), found.begin(), found.end()))
                << "round " << round << " query " << q;
            // A same-position look-up's narrower cells hold every item within SAME_REACH, from
            // the query above and from one a hair from an item (which it must find).
            for (const glm::vec3& at :
                 {p, items[q] + glm::vec3(jitter(rng), jitter(rng), 0) * 0.15f}) {
                GvPositionHash::Cells same;
                ASSERT_TRUE(GvPositionHash::LocateSame(at, same));
                std::set<std::int32_t> inSame;
                hash.ForCellsOf(at, same,
                                [&](std::int32_t item, const glm::vec3&) { inSame.insert(item); });
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (WithinReach(items[i], at, GvPositionHash::SAME_REACH)) {
                        EXPECT_TRUE(inSame.count(std::int32_t(i)))
                            << "round " << round << " query " << q << " missed item " << i;
                    }
                }
                if (at != p) {
                    EXPECT_TRUE(inSame.count(std::int32_t(q))) << "query " << q;
                }
            }
            if (testing::Test::HasFailure()) return;
        }
    }
}

TEST(PositionHash, LookingWhileFilingSeesTheItemsFiledBeforeAndFilesLikeAdd) {
    // Items in clusters on and beside cell borders, filed one by one with LookThenAdd: each
    // look sees every earlier item within reach and no later one, and the hash answers as one
    // filled with Add.
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f), jitter(-2.0f * R, 2.0f * R);
    std::uniform_int_distribution<int> cell(-3000, 3000);
    const float border = GvPositionHash::CELL_OFFSET;
    std::vector<glm::vec3> items;
    for (int c = 0; c < 400; ++c) {
        glm::vec3 centre(u(rng), u(rng), u(rng));
        if (c % 2 == 0) centre.y = (float(cell(rng)) - border) / GvPositionHash::INV_CELL;
        if (c % 7 == 0) centre *= 100.0f;  // beyond the cells that one rounding places
        for (int k = 0; k < 3; ++k)
            items.push_back(centre + glm::vec3(jitter(rng), jitter(rng), jitter(rng)));
    }
    GvPositionHash looked, added;
    looked.Reset(items.size());
    added.Reset(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        GvPositionHash::Cells cells;
        ASSERT_TRUE(GvPositionHash::Locate(items[i], cells));
        std::set<std::int32_t> seen;
        looked.LookThenAdd(items[i], std::int32_t(i), cells,
                           [&](std::int32_t item, const glm::vec3& at) {
                               EXPECT_LT(std::size_t(item), i) << "item " << i;
                               EXPECT_EQ(at, items[std::size_t(item)]);
                               EXPECT_TRUE(seen.insert(item).second) << "item " << i;
                           });
        for (std::size_t j = 0; j < i; ++j) {
            if (WithinReach(items[j], items[i])) {
                EXPECT_TRUE(seen.count(std::int32_t(j))) << "item " << i << " missed " << j;
            }
        }
        added.Add(items[i], std::int32_t(i), cells);
        if (testing::Test::HasFailure()) return;
    }
    for (const glm::vec3& p : items) {
        std::set<std::int32_t> a, b;
        looked.ForNear(p, [&](std::int32_t item) { a.insert(item); });
        added.ForNear(p, [&](std::int32_t item) { b.insert(item); });
        EXPECT_EQ(a, b);
    }
}

TEST(PositionHash, PositionsThatAreNotFiniteAreNeitherFiledNorFound) {
    const float nan = std::nanf(""), inf = INFINITY;
    GvPositionHash hash;
    int calls = 0;
    hash.ForNear({0, 0, 0}, [&](std::int32_t) { ++calls; });  // never reset: empty
    hash.Reset(4);
    hash.Add({nan, 0, 0}, 1);
    hash.Add({0, inf, 0}, 2);
    hash.Add({0, 0, 0}, 3);
    std::vector<std::int32_t> found;
    for (const glm::vec3& p : {glm::vec3(nan, 0, 0), glm::vec3(0, inf, 0), glm::vec3(0, 0, 0)})
        hash.ForNear(p, [&](std::int32_t item) { found.push_back(item); });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(found, std::vector<std::int32_t>{3});
}

}  // namespace
