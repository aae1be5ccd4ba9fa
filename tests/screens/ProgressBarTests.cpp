// The game screen's progress bar: the fill formula, a level whose target removes nothing, and a
// bar that only rises and fills over 0.2 s from wherever it stands.

#include <gtest/gtest.h>

#include <vector>

#include "ScreenFlowSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/Level.h"
#include "screens/Screens/GameScreen.h"

namespace {

TEST(ProgressBarFormula, FollowsTheClearedShareOfTheVolumesAboveTheSuccessCount) {
    struct Row {
        int start, success, current;
        float fill;
    };
    const std::vector<Row> rows = {
        {10, 5, 10, 0.f}, {10, 5, 5, 1.f}, {10, 5, 8, 0.4f},
        {10, 5, 6, 0.8f}, {10, 5, 3, 1.f},  // below the success count the bar stays full
        {4, 4, 4, 1.f},  // a target that removes nothing: full, never a division by zero
        {0, 0, 0, 1.f},   {3, 3, 1, 1.f},  {2, -1, 2, 0.f},  // before the level's initial count
    };
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(GameScreen::ProgressFor(r.start, r.success, r.current), r.fill)
            << r.start << "," << r.success << "," << r.current;
    }
}

class ProgressBarTest : public ScreensTest::ScreenFlowFixture {
protected:
    void SetUp() override {
        ScreenFlowFixture::SetUp();
        Boot();
        Tap();
        Step(5);  // the level's initial count
        m_level = GameManager::Instance()->CurrentLevel();
        ASSERT_NE(m_level, nullptr);
        m_hud = Engine::FindObjectOfType<GameScreen>();
        ASSERT_NE(m_hud, nullptr);
        m_occupied = m_level->CurrentHitSpheres();
        ASSERT_GE(m_level->LevelSuccessCount(), 0);
    }
    float Bar() const { return m_hud->m_progressBar->fillAmount(); }

    Level* m_level = nullptr;
    GameScreen* m_hud = nullptr;
    int m_occupied = 0;
};

TEST_F(ProgressBarTest, TheBarFillsOverAFifthOfASecondAndNeverMovesDown) {
    if (m_occupied == m_level->LevelSuccessCount())
        GTEST_SKIP() << "the level has nothing to clear";
    // Start count twice the distance: half the way.
    m_level->SetStartSpheresHit(m_level->LevelSuccessCount() +
                                2 * (m_occupied - m_level->LevelSuccessCount()));
    GameplayEvents::SendUpdateProgressBarEvent();
    EXPECT_FLOAT_EQ(m_hud->CurrentProgressFill(), 0.5f);
    EXPECT_FLOAT_EQ(Bar(), 0.f);
    Step(6);
    EXPECT_GT(Bar(), 0.f);
    EXPECT_LT(Bar(), 0.5f);
    Step(8);
    EXPECT_FLOAT_EQ(Bar(), 0.5f);

    // A lower value (the start count fell back) leaves the bar where it is.
    m_level->SetStartSpheresHit(m_occupied);
    GameplayEvents::SendUpdateProgressBarEvent();
    Step(20);
    EXPECT_FLOAT_EQ(Bar(), 0.5f);
    EXPECT_FLOAT_EQ(m_hud->CurrentProgressFill(), 0.5f);
}

TEST_F(ProgressBarTest, AStartCountBelowTheOccupiedCountIsRaisedToIt) {
    m_level->SetStartSpheresHit(m_occupied - 1);
    GameplayEvents::SendUpdateProgressBarEvent();
    EXPECT_EQ(m_level->StartSpheresHit(), m_occupied);
}

TEST_F(ProgressBarTest, ASecondUpdateWithinTheFillStopsTheFirstAndFillsOnFromWhereTheBarStands) {
    if (m_occupied == m_level->LevelSuccessCount())
        GTEST_SKIP() << "the level has nothing to clear";
    const int success = m_level->LevelSuccessCount();
    const int distance = m_occupied - success;
    m_level->SetStartSpheresHit(success + 4 * distance);  // three quarters cleared
    GameplayEvents::SendUpdateProgressBarEvent();
    EXPECT_FLOAT_EQ(m_hud->CurrentProgressFill(), 0.75f);
    Step(4);
    const float midway = Bar();
    EXPECT_GT(midway, 0.f);
    EXPECT_LT(midway, 0.75f);
    m_level->SetStartSpheresHit(success + 8 * distance);  // seven eighths cleared
    GameplayEvents::SendUpdateProgressBarEvent();
    Step(1);
    EXPECT_GE(Bar(), midway);
    EXPECT_LT(Bar(), 0.875f);
    Step(14);
    EXPECT_FLOAT_EQ(Bar(), 0.875f);
}

}  // namespace
