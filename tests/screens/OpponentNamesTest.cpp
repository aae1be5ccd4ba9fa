// Opponent names: picks walk a pool in order with one shared cursor, and a seeded shuffle is
// repeatable.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "screens/Names/RandomAINameManager.h"

namespace {

// Drives RandomAINameManager through its static calls and compares what it hands out with copies
// of its two pools. Picks from either pool advance the same position, so taking a name from one
// moves the place where the other goes on. The manager holds that position and the pool order
// between calls. The pick and shuffle cases therefore need position 0 and unshuffled pools when
// they begin; the fixture itself sets nothing up.
class OpponentNamesTest : public ::testing::Test {};

// Counts UTF-8 code points, not bytes, by skipping continuation bytes, whose top two bits are 10.
// The two bytes C3 A9 count as one: C3 masks to C0 and is counted, A9 masks to 80 and is not.
std::size_t Characters(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

TEST_F(OpponentNamesTest, ThePoolsHoldDistinctNamesOfTheirSizes) {
    const auto& general = RandomAINameManager::GeneralPool();
    const auto& restricted = RandomAINameManager::RestrictedNamesPool();
    ASSERT_EQ(general.size(), 255u);
    ASSERT_EQ(restricted.size(), 270u);
    EXPECT_EQ(std::set<std::string>(general.begin(), general.end()).size(), general.size());
    EXPECT_EQ(std::set<std::string>(restricted.begin(), restricted.end()).size(),
              restricted.size());
    for (const auto& name : general) {
        EXPECT_GE(Characters(name), 1u);
        EXPECT_LE(Characters(name), 9u) << name;
    }
    for (const auto& name : restricted) {
        EXPECT_GE(Characters(name), 1u);
        EXPECT_LE(Characters(name), 13u) << name;
    }
}

TEST_F(OpponentNamesTest, PicksReturnThePoolInOrderAndRepeatOnlyAfterAFullPass) {
    const std::vector<std::string> general = RandomAINameManager::GeneralPool();
    std::set<std::string> seen;
    for (std::size_t i = 0; i < general.size(); ++i) {
        const std::string name = RandomAINameManager::GetRandomName();
        EXPECT_EQ(name, general[i]);
        EXPECT_TRUE(seen.insert(name).second) << "repeated " << name;
    }
    // Pick 256 of a pool of 255 wraps to the first entry.
    EXPECT_EQ(RandomAINameManager::GetRandomName(), general[0]);
}

TEST_F(OpponentNamesTest, TheSharedCursorStartsTheGeneralPoolAgainPastItsEnd) {
    const std::vector<std::string> restricted = RandomAINameManager::RestrictedNamesPool();
    for (int i = 0; i < 260; ++i)
        EXPECT_EQ(RandomAINameManager::GetRandomNameRestricted(), restricted[i]);
    // The cursor is at 260, past the general pool's 255 entries.
    EXPECT_EQ(RandomAINameManager::GetRandomName(), RandomAINameManager::GeneralPool()[0]);
    // The restart put the cursor at 0 and the pick moved it to 1, so the restricted pool goes on
    // at its second name, not at 260.
    EXPECT_EQ(RandomAINameManager::GetRandomNameRestricted(), restricted[1]);
}

TEST_F(OpponentNamesTest, TheSameSeedGivesTheSameOrderOfBothPools) {
    RandomAINameManager::ShuffleList(1234);
    // Plain auto takes copies here, so the reset and the second shuffle below cannot change what
    // they are compared with.
    const auto general = RandomAINameManager::GeneralPool();
    const auto restricted = RandomAINameManager::RestrictedNamesPool();
    RandomAINameManager::ResetForTesting();
    const auto original = RandomAINameManager::GeneralPool();
    EXPECT_NE(general, original);
    // Every name moved.
    for (std::size_t i = 0; i < general.size(); ++i) EXPECT_NE(general[i], original[i]);

    Engine::Random::InitState(99);  // the seed replaces whatever state the generator had
    RandomAINameManager::ShuffleList(1234);
    EXPECT_EQ(RandomAINameManager::GeneralPool(), general);
    EXPECT_EQ(RandomAINameManager::RestrictedNamesPool(), restricted);
    EXPECT_EQ(RandomAINameManager::GetRandomName(), general[0]);
}

TEST_F(OpponentNamesTest, AShuffleKeepsTheCursorAndANonPositiveSeedUsesTheCurrentState) {
    // Two picks leave the cursor at 2, which is why the first pick after the shuffle is the third
    // name of the new order.
    RandomAINameManager::GetRandomName();
    RandomAINameManager::GetRandomName();
    Engine::Random::InitState(5);
    RandomAINameManager::ShuffleList(0);
    const auto shuffled = RandomAINameManager::GeneralPool();
    EXPECT_EQ(RandomAINameManager::GetRandomName(), shuffled[2]);

    // Puts the starting order back, so that both shuffles work on the same list from the same
    // generator state; then 0 and -3 must agree.
    RandomAINameManager::ResetForTesting();
    Engine::Random::InitState(5);
    RandomAINameManager::ShuffleList(-3);
    EXPECT_EQ(RandomAINameManager::GeneralPool(), shuffled);
}

}  // namespace
