// The screen stack: push, replace, replace at a stack level, replace all and pop by template
// path and by screen id, with the leaving screens deactivated at once and destroyed at the end
// of the frame.

#include <gtest/gtest.h>

#include <vector>

#include "GameplayTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "screens/ScreenStack/GameOverScreen.h"
#include "screens/ScreenStack/GameScreenManager.h"
#include "screens/ScreenStack/Screen.h"
#include "screens/ScreenStack/ScreenManager.h"

using ScreenID = GameScreenManager::ScreenID;
using TNUserInterface::Screen;
using TNUserInterface::ScreenManager;

namespace {

class ScreenStackTest : public GameplayTest::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        m_canvasObject = Engine::GameObject::Create("Canvas");
        m_canvas = m_canvasObject->AddComponent<Engine::Canvas>();
        // Something else under the canvas, so sibling positions are not trivially 0.
        Engine::GameObject::Create("Backdrop", m_canvasObject->transform());
        // Must come before the first push: without a root canvas a push returns null and leaves
        // the stack empty.
        Stack()->SetRootCanvas(m_canvas);
    }
    ScreenManager* Stack() { return ScreenManager::Instance(); }
    Screen* Push(ScreenID id, bool behind = false) {
        return GameScreenManager::PushScreen(id, behind);
    }
    // Copies the stack as plain pointers, bottom first and current screen last, so that a whole
    // stack can be compared in one check.
    std::vector<Screen*> Screens() {
        std::vector<Screen*> out;
        for (const auto& s : Stack()->GetScreenStack()) out.push_back(s.Get());
        return out;
    }

    Engine::GameObject* m_canvasObject = nullptr;
    Engine::Canvas* m_canvas = nullptr;
};

TEST_F(ScreenStackTest, ScreensAreMadeFromTheirTemplatesUnderTheRootCanvas) {
    Screen* start = Push(ScreenID::START_SCREEN);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->transform()->parent(), m_canvasObject->transform());
    EXPECT_EQ(Stack()->GetCurrentScreen(), start);
    EXPECT_EQ(Stack()->GetScreenStackCount(), 1);
    // The screen shown must be a copy. If the template itself were put on the stack, removing the
    // screen would destroy the template for later pushes.
    EXPECT_NE(start->gameObject(),
              ScreenManager::GetScreenModel("Screens/StartScreen")->gameObject());
    // The cast shows that the copy keeps the template's own screen class and is not a bare Screen.
    EXPECT_NE(dynamic_cast<GameOverScreen*>(Push(ScreenID::GAME_OVER)), nullptr);
}

TEST_F(ScreenStackTest, ReplaceOnAStackOfOneLeavesOnlyTheNewScreen) {
    Screen* old = Push(ScreenID::GAMEPLAY_SCREEN);
    Engine::Ref<Screen> oldRef(old);
    Screen* next = GameScreenManager::ReplaceScreen(ScreenID::LEVEL_COMPLETE, false);
    EXPECT_EQ(Screens(), std::vector<Screen*>{next});
    // The old screen may still be read here, since it is destroyed only when the frame ends. After
    // the Step, only the Ref may be asked.
    EXPECT_FALSE(old->gameObject()->activeSelf());
    EXPECT_TRUE(next->gameObject()->activeSelf());
    Step();
    EXPECT_FALSE(oldRef);
}

TEST_F(ScreenStackTest, ReplaceBehindTakesTheOldTopsPlaceAndTheOldTopGoesAnyway) {
    Screen* old = Push(ScreenID::GAMEPLAY_SCREEN);
    Engine::Ref<Screen> oldRef(old);
    // Taken before the replace, because the old screen leaves. The backdrop is the canvas's first
    // child, so this place is not 0, and a new screen simply put first would fail the check.
    const int place = old->transform()->GetSiblingIndex();
    Screen* next = GameScreenManager::ReplaceScreen(ScreenID::START_SCREEN, true);
    EXPECT_EQ(next->transform()->GetSiblingIndex(), place);
    Step();
    EXPECT_FALSE(oldRef);
}

TEST_F(ScreenStackTest, PushDeactivatesTheScreenBelowAndBehindDrawsUnderIt) {
    Screen* first = Push(ScreenID::START_SCREEN, true);  // nothing to go behind
    // "Behind" changes only the drawing order, in which earlier siblings lie under later ones. On
    // the stack the new screen is still the top, as the last check shows.
    Screen* second = Push(ScreenID::GAMEPLAY_SCREEN, true);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_LT(second->transform()->GetSiblingIndex(), first->transform()->GetSiblingIndex());
    EXPECT_EQ(Screens(), (std::vector<Screen*>{first, second}));
}

TEST_F(ScreenStackTest, PopDestroysTheTopAndLeavesTheUncoveredScreenInactive) {
    Screen* first = Push(ScreenID::START_SCREEN);
    Screen* second = Push(ScreenID::GAMEPLAY_SCREEN);
    Engine::Ref<Screen> secondRef(second);
    GameScreenManager::PopScreen();
    EXPECT_EQ(Stack()->GetCurrentScreen(), first);
    // A pop does not switch the uncovered screen back on. It became inactive when the second
    // screen was pushed, and it stays so until someone activates it.
    EXPECT_FALSE(first->gameObject()->activeSelf());
    Step();
    EXPECT_FALSE(secondRef);
    GameScreenManager::PopScreen();
    GameScreenManager::PopScreen();  // an empty stack: nothing happens
    EXPECT_EQ(Stack()->GetScreenStackCount(), 0);
}

TEST_F(ScreenStackTest, ReplaceAllDestroysEveryOldScreen) {
    // The Refs outlive the screens they name. The two lower screens are already inactive when the
    // replace runs, and they must be destroyed along with the top one.
    std::vector<Engine::Ref<Screen>> old;
    for (ScreenID id :
         {ScreenID::START_SCREEN, ScreenID::GAMEPLAY_SCREEN, ScreenID::LEVEL_COMPLETE})
        old.emplace_back(Push(id));
    Screen* only = Stack()->ReplaceAllScreens("Screens/GameOverScreenn");
    EXPECT_EQ(Screens(), std::vector<Screen*>{only});
    Step();
    for (const auto& s : old) EXPECT_FALSE(s);
}

TEST_F(ScreenStackTest, ReplaceAtALevelAboveTheCountActsAsAPush) {
    Screen* first = Push(ScreenID::START_SCREEN);
    Screen* second =
        Stack()->ReplaceScreenAtStackLevel(ScreenManager::GetScreenModel("Screens/GameScreen"), 2);
    EXPECT_EQ(Screens(), (std::vector<Screen*>{first, second}));
    EXPECT_FALSE(first->gameObject()->activeSelf());
    Step();
    EXPECT_NE(Stack()->GetCurrentScreen(), nullptr);
}

TEST_F(ScreenStackTest, APathWithoutAScreenTemplateChangesNothing) {
    Screen* first = Push(ScreenID::START_SCREEN);
    // Counted before the failing calls, so that a half-made copy left under the canvas would show
    // in the comparison at the end.
    const int children = m_canvasObject->transform()->childCount();
    EXPECT_EQ(Push(ScreenID::NONE), nullptr);
    // A failed replace must not cost the old screen: the new template has to be found before the
    // current top is taken away.
    EXPECT_EQ(Stack()->ReplaceScreen("Screens/NotAScreen", false), nullptr);
    EXPECT_EQ(Stack()->PushScreen("Screens/Missing", false), nullptr);
    EXPECT_EQ(GameScreenManager::PushScreen(static_cast<ScreenID>(9), false), nullptr);
    EXPECT_EQ(Screens(), std::vector<Screen*>{first});
    // Still active, so a failed push gives up before it deactivates the screen below.
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(m_canvasObject->transform()->childCount(), children);
    // Four calls fail, so at least four errors are expected; a call may log more than one.
    EXPECT_GE(m_log.Count(Engine::LogLevel::Error, "screen"), 4);
}

TEST_F(ScreenStackTest, WithoutARootCanvasNothingIsShown) {
    Stack()->SetRootCanvas(nullptr);
    EXPECT_EQ(Push(ScreenID::START_SCREEN), nullptr);
    EXPECT_EQ(Stack()->GetScreenStackCount(), 0);
}

TEST_F(ScreenStackTest, TheGameOverScreenReturnsToTheStartScreen) {
    auto* over = dynamic_cast<GameOverScreen*>(Push(ScreenID::GAME_OVER));
    ASSERT_NE(over, nullptr);
    over->ResetGame();
    // A count of 1 shows that the start screen replaced the game over screen and was not pushed on
    // top of it.
    EXPECT_EQ(Stack()->GetScreenStackCount(), 1);
    EXPECT_EQ(Stack()->GetCurrentScreen()->gameObject()->name(), "StartScreen(Clone)");
}

TEST_F(ScreenStackTest, TheIdTableNamesEachTemplate) {
    // NONE maps to the word itself, which names no template, so pushing it fails like any unknown
    // path. An id outside the table gives an empty path.
    EXPECT_EQ(GameScreenManager::GetScreenDir(ScreenID::NONE), "NONE");
    EXPECT_EQ(GameScreenManager::GetScreenDir(ScreenID::START_SCREEN), "Screens/StartScreen");
    EXPECT_EQ(GameScreenManager::GetScreenDir(ScreenID::GAMEPLAY_SCREEN), "Screens/GameScreen");
    EXPECT_EQ(GameScreenManager::GetScreenDir(ScreenID::LEVEL_COMPLETE),
              "Screens/LevelCompleteScreen");
    // The double n belongs to the path: ReplaceAllScreens finds its template under this same
    // spelling, so changing it here alone would break the lookup.
    EXPECT_EQ(GameScreenManager::GetScreenDir(ScreenID::GAME_OVER), "Screens/GameOverScreenn");
    EXPECT_EQ(GameScreenManager::GetScreenDir(ScreenID::LEVEL_SELECT), "Screens/LevelSelectScreen");
    EXPECT_EQ(GameScreenManager::GetScreenDir(static_cast<ScreenID>(-1)), "");
}

}  // namespace
