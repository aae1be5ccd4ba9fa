// Multi-shot counts and spacing for rails of several lengths, and a grant without a rail.

#include <gtest/gtest.h>

#include <limits>

#include "ShotTestSupport.h"
#include "gameplay/MultiShot/MultiShotManager.h"

using namespace ShotTest;

namespace {

TEST(MultiShotCounts, ExtraCannonsAndSpacingForARail) {
    struct Case {
        float length;
        int maxCannons;
        float maxDistance;
        int extras;
        float spacing;
    };
    const Case cases[] = {
        {3.0f, 3, 0.6f, 2, 0.6f},   // round(6.67) = 7, capped at 3: two extras 0.6 apart
        {1.0f, 5, 0.3f, 1, 0.45f},  // round(2.22) = 2: one extra; spacing at least a diameter
        {1.0f, 5, 2.0f, 1, 1.0f},   // the rail shared by one extra
        {20.f, 6, 1.5f, 5, 1.5f},   // five extras on a long rail
        {0.5f, 3, 1.0f, 0, 1.0f},   // round(1.11) = 1: none, spacing the wider term
        {3.0f, 1, 0.6f, 0, 0.6f},   // a single cannon in all: none
        {3.0f, 0, 0.6f, 0, 0.6f},   // nothing configured: never below zero
        {0.0f, 3, 0.6f, 0, 0.6f},   // an empty rail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "L=" << c.length << " max=" << c.maxCannons);
        const int n = MultiShotManager::NumCannonsFor(c.length, c.maxCannons);
        EXPECT_EQ(n, c.extras);
        EXPECT_NEAR(MultiShotManager::SpacingFor(c.length, n, c.maxDistance), c.spacing, 1e-5f);
    }
}

class MultiShotTest : public ShotFixture {};

TEST_F(MultiShotTest, WithoutARailAGrantDoesNothingAndRunsNoCallback) {
    MultiShotManager* manager = MultiShotManager::Instance();
    ASSERT_NE(manager, nullptr);
    bool called = false;
    manager->GivePlayerMultiShot([&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(manager->MultiShotActive());
    EXPECT_FLOAT_EQ(manager->GetTotalLengthOfMultiShot(), 0.f);
}

}  // namespace
