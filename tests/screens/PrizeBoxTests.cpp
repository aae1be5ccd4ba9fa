// The prize box: the keys levels give, the nine amounts of a box, its chests, keys and videos,
// and what closing it leaves in the save store and the coin bank, through the shipped pop-up
// template over the real save store, bank and cosmetic manager.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MetaGameSupport.h"
#include "core/Tarnel.h"
#include "engine/scene/GameObject.h"
#include "screens/Bank/SimpleBank.h"
#include "screens/BucketGameplaySubmodule.h"
#include "screens/Cosmetics/CosmeticManager.h"
#include "screens/PrizeBox/PopUpPrizeBox.h"
#include "screens/PrizeBox/PrizeManager.h"

namespace {

using TNGameplay::CosmeticManager;
using TNGameplay::PopUpCosmeticUnlock;
using TNGameplay::PopUpPrizeBox;
using TNGameplay::PrizeManager;
using TNGameplay::SimpleBank;
using B = BucketGameplaySubmodule;

// Plays whole visits to the prize box: seed the save store and settings, open the flow, press
// chests, close, then read back what was stored. Opening spends nothing; coins, skin, keys and
// counters are settled when the box closes, and the callback follows after the closing animation.
// Waits are stepped in frames at 60 a second, so the frame counts stand for the configured times.
// Cases that change settings do so before the call that reads them.
constexpr const char* FIRE = "projectile_fire";

class PrizeBoxTest : public TestSupport::MetaGameTest {
protected:
    // Baseline for the cases: FIRE is the one skin to win, and it sits at ordinal 2, counted from
    // 0, so the third chest opened holds it unless the misses rule brings it forward.
    void SetUp() override {
        MetaGameTest::SetUp();
        SetOrder({{"projectile_default", 0}, {FIRE, 1}});
        Prize().enabled = true;
        Prize().giveKeyEveryX = 3;
        Prize().prizeOrder = std::vector<std::int32_t>{10, 20, 30, 40, 50};
        Prize().repeatLastXPrizeOrder = 2;
        Prize().cosmeticUnlockOrder = std::vector<std::int32_t>{2};
        Prize().repeatLastCosmeticUnlockOrder = 1;
        Prize().forceCosmeticAfterX = 5;
        Prize().timeBeforeNoThanksAppears = 1999;
        CosmeticManager::Instance();
    }
    // Stores the key count before asking for the box, since the flow decides from the stored
    // value. Returns whether the box opened; closedCalls rises in either case, at once on a
    // refusal or after the close.
    bool OpenWithKeys(int keys) {
        Tarnel::SetInt(B::PRIZE_BOX_KEYS, keys);
        return PrizeManager::Instance()->TryDoUnlockFlow([this] { ++closedCalls; });
    }
    PopUpPrizeBox* Box() { return Engine::FindObjectOfType<PopUpPrizeBox>(); }
    // Needs an open box and a cell from 0 to 8; neither is checked here.
    void Press(int cell) { Box()->Cells()[static_cast<std::size_t>(cell)].Get()->OnPress(); }
    // An unset reference counts as inactive, and so does an object whose parent is switched off.
    static bool Active(const Engine::Ref<Engine::GameObject>& o) {
        return o.Get() && o.Get()->activeInHierarchy();
    }
    int closedCalls = 0;
};

TEST_F(PrizeBoxTest, LevelsThatAreMultiplesOfTheIntervalGiveKeys) {
    // One setting of the interval and the switch, with levels that must and must not give a key.
    struct Row {
        int every;
        bool enabled;
        std::vector<int> giving, notGiving;
    };
    // Level 0 is a multiple of 3 yet gives nothing, and intervals of 0 or below turn keys off
    // instead of dividing by them.
    const std::vector<Row> rows = {
        {3, true, {3, 6, 9}, {0, 1, 2, 4, -3 + 1}},
        {0, true, {}, {0, 3, 6}},
        {-2, true, {}, {0, 2, 4}},
        {3, false, {}, {3, 6}},
    };
    for (const Row& row : rows) {
        Prize().giveKeyEveryX = row.every;
        Prize().enabled = row.enabled;
        // Asks without giving, while TryGiveKey below really adds a key. The final count of 1 thus
        // also shows that neither these questions nor the refused tries stored one.
        for (int level : row.giving) EXPECT_TRUE(PrizeManager::WillLevelGiveKey(level)) << level;
        for (int level : row.notGiving)
            EXPECT_FALSE(PrizeManager::TryGiveKey(level)) << row.every << " " << level;
    }
    Prize().enabled = true;
    Prize().giveKeyEveryX = 3;
    EXPECT_TRUE(PrizeManager::TryGiveKey(6));
    EXPECT_EQ(PrizeManager::GetKeyCount(), 1);
}

TEST_F(PrizeBoxTest, TheNineAmountsRepeatTheTailOfTheOrderAndGrowWithVisits) {
    // A stored position and visit count with the prize settings, and the nine amounts they must
    // produce.
    struct Row {
        const char* what;
        std::vector<std::int32_t> order;
        int repeat, index, visits;
        float scalar;
        std::array<std::int64_t, 9> want;
    };
    // The amounts fit prize x scalar x (visits + 1): 5 x 1.5 x 2 = 15. Positions past the end step
    // back by the repeat length: from index 3 of five prizes come 40 and 50, then position 5 goes
    // back by 2 to index 3, which is 40 again.
    const std::vector<Row> rows = {
        {"tail of 2 from index 3",
         {10, 20, 30, 40, 50},
         2,
         3,
         0,
         1.f,
         {40, 50, 40, 50, 40, 50, 40, 50, 40}},
        {"one visit, scalar 1.5", {5}, 1, 0, 1, 1.5f, {15, 15, 15, 15, 15, 15, 15, 15, 15}},
        {"2.5 rounds to even", {5}, 1, 0, 0, 0.5f, {2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"3.5 rounds to even", {7}, 1, 0, 0, 0.5f, {4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {"a repeat of 0 steps back by one", {1, 2, 3}, 0, 1, 0, 1.f, {2, 3, 3, 3, 3, 3, 3, 3, 3}},
        {"a negative repeat too", {1, 2, 3}, -4, 2, 0, 1.f, {3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {"an empty list gives nothing", {}, 2, 5, 0, 1.f, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        Prize().prizeOrder = row.order;
        Prize().repeatLastXPrizeOrder = row.repeat;
        Prize().prizeOrderScalar = row.scalar;
        Tarnel::SetInt(B::PRIZE_BOX_CURRENT_INDEX, row.index);
        Tarnel::SetInt(B::VISITS_TO_PRIZE_BOX_SCREEN, row.visits);
        EXPECT_EQ(PrizeManager::GetNextUnlocks(), row.want) << row.what;
    }
    // An order that is not set at all, as opposed to the empty list above, also yields 0.
    Prize().prizeOrder.reset();
    EXPECT_EQ(PrizeManager::GetWrappedPrize(4), 0);
}

TEST_F(PrizeBoxTest, TwoKeysNeverOpenTheBoxAndTheChainGoesOnAtOnce) {
    EXPECT_FALSE(OpenWithKeys(2));
    // No frame has been stepped, so the callback ran inside the refused call; whatever waits on
    // the flow is not left hanging.
    EXPECT_EQ(closedCalls, 1);
    EXPECT_FALSE(PopUpPrizeBox::IsShowing());
    Prize().enabled = false;
    EXPECT_FALSE(OpenWithKeys(5));
    EXPECT_EQ(closedCalls, 2);
}

TEST_F(PrizeBoxTest, ThreeChestsThenCloseBankTheCoinsOwnTheSkinAndTakeTheKeys) {
    Tarnel::SetInt(B::PRIZE_BOX_CURRENT_INDEX, 3);
    ASSERT_TRUE(OpenWithKeys(4));
    // Asking again while the box is open is refused without calling back: closedCalls is still 0
    // after the close below and ends at 1.
    EXPECT_FALSE(PrizeManager::Instance()->TryDoUnlockFlow([this] { ++closedCalls; }));
    PopUpPrizeBox* box = Box();
    ASSERT_EQ(box->Cells().size(), 9u);
    ASSERT_EQ(box->Keys().size(), 3u);
    EXPECT_FALSE(Active(box->m_moreKeys));
    EXPECT_FALSE(Active(box->m_closeButton));
    EXPECT_FALSE(box->AllowHardBackButtonPress());

    // Whichever chests are pressed, the third one opened holds the skin (ordinal 2).
    Press(8);
    Press(8);  // open already: nothing
    Press(0);
    // KeyIndex is the index of the last key left: 2 with three keys, 0 with one, -1 with none. The
    // second press on chest 8 took no key.
    EXPECT_EQ(box->KeyIndex(), 0);
    EXPECT_EQ(box->PrizeMoney(), 90);  // 40 + 50
    Press(4);
    // -1 marks the chest that holds the skin; coin chests have a value of 0 or more.
    EXPECT_EQ(box->Cells()[4].Get()->PrizeValue(), -1);
    EXPECT_TRUE(Engine::FindObjectOfType<PopUpCosmeticUnlock>());
    EXPECT_FALSE(CosmeticManager::Instance()->HasUnlockedCosmetic(FIRE));  // not before the close
    Press(5);                                                              // no key left
    EXPECT_FALSE(box->Cells()[5].Get()->IsOpen());
    EXPECT_EQ(box->KeyIndex(), -1);

    Step(2);
    EXPECT_TRUE(Active(box->m_moreKeys));
    EXPECT_FALSE(Active(box->m_closeButton));
    Step(59);  // 1999 ms waits one whole second
    EXPECT_TRUE(Active(box->m_closeButton));
    Step(60);  // the unlock pop-up closed itself after 2 s, awarding nothing
    EXPECT_FALSE(CosmeticManager::Instance()->HasUnlockedCosmetic(FIRE));

    // Fixes the balance just before the close, so 1090 is this amount plus the 90 won.
    SimpleBank::Instance()->OverrideMoney(1000);
    box->OnClosePrizePopUpPressed();
    box->OnClosePrizePopUpPressed();  // once only
    box->OnAdSuccess();               // a late video gives nothing
    EXPECT_EQ(SimpleBank::Instance()->Money(), 1090);
    // Moves on by the three chests opened, from 3 to 6; the skin's chest counts as well.
    EXPECT_EQ(Tarnel::GetInt(B::PRIZE_BOX_CURRENT_INDEX, 0), 6);
    EXPECT_EQ(Tarnel::GetInt(B::VISITS_TO_PRIZE_BOX_SCREEN, 0), 1);
    // The fallback of 7 tells a stored 0 from a value that was never written; -1 does the same for
    // the keys below.
    EXPECT_EQ(Tarnel::GetInt(B::VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC, 7), 0);
    // The box was opened with four keys, and the close takes them all, not just the three used.
    EXPECT_EQ(Tarnel::GetInt(B::PRIZE_BOX_KEYS, -1), 0);
    EXPECT_TRUE(CosmeticManager::Instance()->HasUnlockedCosmetic(FIRE));
    EXPECT_EQ(CosmeticManager::Instance()->GetClientIDOfCurrentCosmetic(), FIRE);
    EXPECT_EQ(closedCalls, 0);
    // The callback waits for the closing animation, although the save store and bank were already
    // settled above.
    Step(30);
    EXPECT_EQ(closedCalls, 1);
    EXPECT_FALSE(PopUpPrizeBox::IsShowing());
    // Exactly one event, although close was pressed twice.
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(),
                         std::string("AnalyticsHandler.SendEvent(prize_screen,[3])")),
              1);
}

TEST_F(PrizeBoxTest, WithoutASkinToWinEveryChestHoldsCoinsAndTheMissesCount) {
    // Owning FIRE leaves nothing to win, so the third chest, which would normally hold it, must
    // hold coins too.
    CosmeticManager::Instance()->UnlockItemWithClientID(FIRE, false);
    Prize().forceCosmeticAfterX = 0;  // the pity rule would apply, but no skin is left
    ASSERT_TRUE(OpenWithKeys(3));
    for (int cell : {0, 1, 2}) Press(cell);
    for (int cell : {0, 1, 2}) EXPECT_GE(Box()->Cells()[cell].Get()->PrizeValue(), 0);
    Box()->OnClosePrizePopUpPressed();
    EXPECT_EQ(Tarnel::GetInt(B::VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC, 0), 1);
    EXPECT_EQ(Tarnel::GetInt(B::PRIZE_BOX_CURRENT_INDEX, 0), 3);
}

TEST_F(PrizeBoxTest, TheMissesRuleGivesTheSkinInTheFirstChest) {
    // Five misses equal forceCosmeticAfterX, so reaching the limit is enough. The skin moves from
    // the third chest to the first, and the third then pays coins.
    Tarnel::SetInt(B::VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC, 5);
    ASSERT_TRUE(OpenWithKeys(3));
    Press(7);
    EXPECT_EQ(Box()->Cells()[7].Get()->PrizeValue(), -1);
    Press(1);
    Press(2);
    EXPECT_GE(Box()->Cells()[2].Get()->PrizeValue(), 0);  // one skin per box
}

TEST_F(PrizeBoxTest, TwoVideosGiveSixMoreKeysAndTheNinthChestClosesTheBox) {
    ASSERT_TRUE(OpenWithKeys(3));
    PopUpPrizeBox* box = Box();
    // Runs from 0 to 8 across the three rounds, so no chest is pressed twice.
    int next = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3; ++i) Press(next++);
        Step(2);
        if (round < 2) {
            EXPECT_TRUE(Active(box->m_moreKeys)) << round;
            box->OnAdFailed();  // a failed video: keys stay gone, close on offer
            EXPECT_TRUE(Active(box->m_closeButton));
            // A video that succeeds after a failed one still counts: it refills all three keys and
            // withdraws both offers.
            box->OnAdSuccess();
            EXPECT_EQ(box->KeyIndex(), 2);
            EXPECT_FALSE(Active(box->m_moreKeys));
            EXPECT_FALSE(Active(box->m_closeButton));
            for (const auto& key : box->Keys()) EXPECT_TRUE(key.Get()->Shown());
        }
    }
    EXPECT_EQ(box->VideosWatched(), 2);
    EXPECT_FALSE(Active(box->m_moreKeys));
    // With the 2 frames stepped in the last round this makes 120, the full 2 s, and the box is
    // still up. It closes by itself within the next 4 frames, with no press on the close button.
    Step(118);
    EXPECT_TRUE(PopUpPrizeBox::IsShowing());
    Step(4);
    // The position is saved as the close begins, before the callback arrives.
    EXPECT_EQ(Tarnel::GetInt(B::PRIZE_BOX_CURRENT_INDEX, 0), 9);
    Step(30);
    EXPECT_EQ(closedCalls, 1);
}

}  // namespace
