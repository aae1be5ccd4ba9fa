// The progress reward between levels: the step of a won level, the bar's fill, rounding and
// sounds, and the player's claim or decline, through the shipped pop-up template over the real
// save store and cosmetic manager.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MetaGameSupport.h"
#include "core/Events/CoreEvents.h"
#include "core/Tarnel.h"
#include "engine/ui/Text.h"
#include "screens/Cosmetics/CosmeticManager.h"
#include "screens/ProgressReward/PopUpProgressReward.h"
#include "screens/ProgressReward/ProgressRewardManager.h"

namespace {

using TNGameplay::CosmeticManager;
using TNGameplay::PopUpProgressReward;
using TNGameplay::ProgressRewardItem;
using TNGameplay::ProgressRewardManager;
using Result = ProgressRewardManager::Result;

// Opens the reward with a chosen saved progress, steps frames at 60 a second and compares the
// result handed to the callback with what was saved. A run waits 0.5 s and fills the bar; below
// 100 it then closes itself, while at 100 it offers the skin, first with the video button and
// later with the decline button. The saved progress decides which of these ends is reached, so it
// must be set before opening. Results are compared as whole lists, so a second report from one run
// would fail.
constexpr const char* FIRE = "projectile_fire";
constexpr const char* ICE = "projectile_ice";

class ProgressRewardTest : public TestSupport::MetaGameTest {
protected:
    // These values set the numbers used below: a won level adds 30 points, the fill takes 1000 ms
    // or 60 frames, and the decline button follows the video button after 1500 ms or 90 frames.
    void SetUp() override {
        MetaGameTest::SetUp();
        SetOrder({{"projectile_default", 0}, {FIRE, 1}, {ICE, 2}});
        Progress().isEnabled = true;
        Progress().progressTowardsRewardDefault = 30;
        Progress().fillLerpTime = 1000;
        Progress().timeBeforeNoThanksShown = 1500;
        CosmeticManager::Instance();
    }
    /// Opens the flow for level `level`, recording its results.
    void Open(int level = 0) {
        ProgressRewardManager::Instance()->TryDoUnlockFlow(
            level, [this](Result r) { results.push_back(r); });
    }
    PopUpProgressReward* Popup() { return Engine::FindObjectOfType<PopUpProgressReward>(); }
    // Reads the text on screen, not the saved number, and needs an open pop-up.
    std::string Shown() {
        return Popup()->m_progressRewardItem.Get()->m_progressDisplayText.Get()->text();
    }
    static float Saved(const char* id) {
        return ProgressRewardManager::GetRewardProgressFromClientID(id);
    }
    // Looks at the object's own switch and ignores its parents; the reference must be set.
    bool Active(const Engine::Ref<Engine::GameObject>& o) { return o.Get()->activeSelf(); }
    // Grows by one entry per callback; loops clear it before each new run.
    std::vector<Result> results;
};

TEST_F(ProgressRewardTest, TheStepOfAWonLevelComesFromTheOverrideWhenItHoldsOne) {
    Progress().progressTowardsRewardDefault = 20;
    Progress().progressTowardsRewardOverride = std::vector<std::int32_t>{10, -1, 50};
    // Level 0 takes 10 and level 2 takes 50 from the override. Level 1 holds -1, level 3 lies past
    // its end and level -1 before its start, so all three fall back to the default of 20.
    const std::vector<std::pair<int, int>> rows = {{0, 10}, {1, 20}, {2, 50}, {3, 20}, {-1, 20}};
    for (auto [level, step] : rows)
        EXPECT_EQ(ProgressRewardManager::GetRewardIncreaseForLevel(level), step) << level;
}

TEST_F(ProgressRewardTest, ABarBelowFullFillsSavesAndClosesItselfInProgress) {
    // 40 plus the step of 30 makes the 70 that the bar must end on.
    ProgressRewardManager::SetNewProgressForClientID(FIRE, 40.f);
    int started = 0;
    std::vector<std::string> ended;
    ProgressRewardManager::ItemFillStartedEvent().Add(Engine::HandlerKey(&started),
                                                      [&] { ++started; });
    ProgressRewardManager::ItemFillEndedEvent().Add(
        Engine::HandlerKey(&ended), [&](const std::string& id) { ended.push_back(id); });
    Open();
    ASSERT_TRUE(PopUpProgressReward::IsShowing());
    EXPECT_EQ(Shown(), "40%");
    Step(30);  // the 0.5 s wait
    EXPECT_EQ(started, 1);
    Step(30);
    const float halfway = Popup()->m_progressRewardItem.Get()->CurrentProgress();
    // About half of the fill has run, so the bar should be near 40 + 15 = 55; the range leaves
    // room for a few frames either way.
    EXPECT_GT(halfway, 50.f);
    EXPECT_LT(halfway, 60.f);
    Step(32);
    EXPECT_EQ(Shown(), "70%");
    EXPECT_FLOAT_EQ(Saved(FIRE), 70.f);
    EXPECT_EQ(ended, std::vector<std::string>{FIRE});
    // The full fill is saved, but the result is held back until the pop-up closes itself.
    EXPECT_TRUE(results.empty());
    Step(121);  // 2 s, then the outro
    // The result arrives as the closing starts; the pop-up itself is gone only after the frames
    // below.
    EXPECT_EQ(results, std::vector<Result>{Result::RewardInProgress});
    Step(30);
    EXPECT_FALSE(PopUpProgressReward::IsShowing());
}

TEST_F(ProgressRewardTest, AFullBarOffersTheSkinAndDeclineOrClaimEndsIt) {
    // Declining must run first: it marks FIRE as skipped, which makes ICE the skin on offer in the
    // second round.
    for (bool claim : {false, true}) {
        results.clear();
        // The decline comes first; the claim then meets the next skin of the order.
        const char* id = claim ? ICE : FIRE;
        // 80 + 30 would be 110; the saved value must stop at 100.
        ProgressRewardManager::SetNewProgressForClientID(id, 80.f);
        Open();
        // The 0.5 s wait, then the 1 s fill with 2 frames to spare.
        Step(30 + 62);
        EXPECT_FLOAT_EQ(Saved(id), 100.f);
        PopUpProgressReward* popup = Popup();
        EXPECT_EQ(popup->UnlockID(), id);
        EXPECT_FALSE(Active(popup->m_rewardedVideoButton));
        // The video button comes about half a second after the fill, and the decline button 1.5 s
        // after that.
        Step(31);
        EXPECT_TRUE(Active(popup->m_rewardedVideoButton));
        EXPECT_FALSE(Active(popup->m_noThanksButton));
        Step(91);
        EXPECT_TRUE(Active(popup->m_noThanksButton));
        if (claim) {
            popup->OnRewardVideoClicked();  // no ads service: the video fails, both buttons stay
            EXPECT_TRUE(results.empty());
            popup->OnRewardVideoComplete();  // as a finished video reports
            EXPECT_EQ(results, std::vector<Result>{Result::AdRewardShown});
            EXPECT_TRUE(CosmeticManager::Instance()->HasUnlockedCosmetic(id));
            EXPECT_EQ(CosmeticManager::Instance()->GetClientIDOfCurrentCosmetic(), id);
            // A claimed skin keeps its full bar, while a declined one goes back to 0.
            EXPECT_FLOAT_EQ(Saved(id), 100.f);
        } else {
            popup->OnNoThanksPressed();
            popup->OnRewardVideoComplete();  // a video ending after the close changes nothing
            popup->OnNoThanksPressed();
            // One entry after three calls: the first press settles the run and the later ones are
            // ignored.
            EXPECT_EQ(results, std::vector<Result>{Result::RewardRejected});
            EXPECT_TRUE(CosmeticManager::Instance()->HasSkippedCosmetic(id));
            EXPECT_FALSE(CosmeticManager::Instance()->HasUnlockedCosmetic(id));
            EXPECT_FLOAT_EQ(Saved(id), 0.f);
        }
        Step(30);
        EXPECT_FALSE(PopUpProgressReward::IsShowing());
        // The next opening offers the next skin of the order.
        if (!claim) {
            EXPECT_EQ(CosmeticManager::Instance()->GetNextUnlock(false)->clientID, ICE);
        }
    }
}

TEST_F(ProgressRewardTest, TheBackKeyClosesThePopUpAndTheChainStillHearsOnce) {
    // The level-complete screen waits on the result: a pop-up the back key closes must still
    // report, whether the bar was filling or full and on offer.
    struct Row {
        const char* what;
        float saved;
        int frames;
    };
    // From 10 the bar heads for 40, and frame 40 is 10 frames into the fill. From 80 it reaches
    // 100, and by frame 250 both buttons are out, since the decline button shows by about frame
    // 214.
    const std::vector<Row> rows = {{"while filling", 10.f, 40},
                                   {"with the skin on offer", 80.f, 250}};
    for (const Row& row : rows) {
        results.clear();
        ProgressRewardManager::SetNewProgressForClientID(FIRE, row.saved);
        Open();
        ASSERT_NE(Popup(), nullptr) << row.what;
        Step(row.frames);
        // Makes sure the back key is what closes the pop-up, not a close already under way.
        ASSERT_FALSE(Popup()->IsClosing()) << row.what;
        TNCore::Events::CoreEvents::SendSystemBackPressedEvent();
        Step(60);
        EXPECT_FALSE(PopUpProgressReward::IsShowing()) << row.what;
        // Even with the skin on offer, back reports progress and not a rejection. FIRE is neither
        // owned nor skipped afterwards, so the second row can use it again.
        EXPECT_EQ(results, std::vector<Result>{Result::RewardInProgress}) << row.what;
        EXPECT_FALSE(CosmeticManager::Instance()->HasUnlockedCosmetic(FIRE)) << row.what;
        EXPECT_FALSE(CosmeticManager::Instance()->HasSkippedCosmetic(FIRE)) << row.what;
    }
}

TEST_F(ProgressRewardTest, AStaleFullBarIsPassedOverAndAZeroFillTimeFillsAtOnce) {
    // A bar already full before opening is not offered again: opening resets FIRE to 0, marks it
    // skipped and goes on to ICE, before any frame is stepped.
    ProgressRewardManager::SetNewProgressForClientID(FIRE, 100.f);
    Progress().fillLerpTime = 0;
    Open();
    EXPECT_EQ(Popup()->m_progressRewardItem.Get()->GetUnlockData()->clientID, ICE);
    EXPECT_FLOAT_EQ(Saved(FIRE), 0.f);
    EXPECT_TRUE(CosmeticManager::Instance()->HasSkippedCosmetic(FIRE));
    // The 0.5 s wait still applies; the fill then completes at once, taking ICE from 0 to 30.
    Step(32);
    EXPECT_FLOAT_EQ(Saved(ICE), 30.f);
    EXPECT_EQ(Shown(), "30%");
}

TEST_F(ProgressRewardTest, PercentagesShowRoundedHalfToEven) {
    Open();
    ProgressRewardItem* item = Popup()->m_progressRewardItem.Get();
    // Ties go to the even neighbour: 62.5 shows 62 while 63.5 shows 64.
    const std::vector<std::pair<float, std::string>> rows = {
        {62.5f, "62%"}, {63.5f, "64%"}, {0.4f, "0%"}, {99.6f, "100%"}};
    for (const auto& [percent, text] : rows) {
        item->UpdateDisplay(percent);
        EXPECT_EQ(Shown(), text) << percent;
        // The bar follows the unrounded value and the picture over it the remainder: 62.5 gives
        // 0.625 and 0.375, although the text says 62%.
        EXPECT_FLOAT_EQ(item->m_fillImageBar.Get()->fillAmount(), percent / 100.f);
        EXPECT_FLOAT_EQ(item->m_fillImageDisplay.Get()->fillAmount(), 1.f - percent / 100.f);
    }
}

TEST_F(ProgressRewardTest, WithoutASkinToOfferTheChainGoesOnAtOnce) {
    // Each row leaves the next one's ground: they run in this order.
    struct Row {
        const char* what;
        std::function<void()> arrange;
    };
    const std::vector<Row> rows = {
        {"only ids the catalogue lacks",
         [this] {
             SetOrder({{"X", 0}});
         }},
        {"feature off",
         [this] {
             // Both skins can be won here, so the switch alone has to stop the pop-up.
             SetOrder({{FIRE, 0}, {ICE, 1}});
             Progress().isEnabled = false;
         }},
        {"every ordered skin owned",
         [this] {
             // Switched on again, so that ownership is the only reason left. This row comes last
             // because nothing here takes the skins away again.
             Progress().isEnabled = true;
             CosmeticManager::Instance()->UnlockItemWithClientID(FIRE, false);
             CosmeticManager::Instance()->UnlockItemWithClientID(ICE, false);
         }},
    };
    for (const Row& row : rows) {
        results.clear();
        row.arrange();
        Open();
        // No frame is stepped after opening, so the callback has to come from within the call
        // itself.
        EXPECT_EQ(results, std::vector<Result>{Result::PopupNotShown}) << row.what;
        EXPECT_FALSE(PopUpProgressReward::IsShowing()) << row.what;
    }
}

}  // namespace
