// The new-vertex cache of one half: directed keys, several crossing edges per vertex, emptied by
// Clear without forgetting entries it should keep apart.

#include <gtest/gtest.h>

#include "slicing/GvEdgeVertexCache.h"

using namespace Gorvane::ObjectSlicer;

TEST(EdgeVertexCache, KeysAreDirectedAndAVertexHoldsSeveralEdges) {
    GvEdgeVertexCache cache;
    cache.Clear(8);
    cache.Insert({3, 7}, 100);
    cache.Insert({3, 5}, 101);
    cache.Insert({3, 6}, 102);
    cache.Insert({7, 3}, 103);
    EXPECT_EQ(cache.Find({3, 7}), 100);
    EXPECT_EQ(cache.Find({3, 5}), 101);
    EXPECT_EQ(cache.Find({3, 6}), 102);
    EXPECT_EQ(cache.Find({7, 3}), 103);  // (7, 3) is not (3, 7)
    EXPECT_EQ(cache.Find({3, 4}), -1);
    EXPECT_EQ(cache.Find({5, 3}), -1);
    cache.Insert({3, 5}, 104);  // a second insert replaces the value
    EXPECT_EQ(cache.Find({3, 5}), 104);
    EXPECT_EQ(cache.Count(), 4u);
}

TEST(EdgeVertexCache, ClearForgetsEveryEntryAndKeysPastTheClearedCountStillWork) {
    GvEdgeVertexCache cache;
    for (int round = 0; round < 3; ++round) {
        cache.Clear(4);
        EXPECT_EQ(cache.Count(), 0u);
        EXPECT_EQ(cache.Find({1, 2}), -1) << "round " << round;
        EXPECT_EQ(cache.Find({40, 2}), -1) << "round " << round;
        cache.Insert({1, 2}, round);
        cache.Insert({40, 2}, 10 + round);  // beyond the count given to Clear
        EXPECT_EQ(cache.Find({1, 2}), round);
        EXPECT_EQ(cache.Find({40, 2}), 10 + round);
    }
}
