// The screens' side of the game loop: GameManager sits below the screens and reaches them only
// through its delegate, registered here once at start-up (the layers are linked whole, so this
// object is always part of the game).

#include "engine/io/Assets.h"
#include "gameplay/Game/GameManager.h"
#include "screens/Progress/GameProgressManager.h"
#include "screens/ScreenStack/GameScreenManager.h"
#include "screens/ScreenStack/ScreenManager.h"

namespace {

class GameLoopScreens final : public GameManager::IDelegate {
public:
    std::int32_t ProgressLevel() override {
        return TNGameplay::GameProgressManager::CurrentLevel();
    }

    void StageStarted() override {
        if (auto* progress = TNGameplay::GameProgressManager::Instance()) progress->StartStage();
    }

    void StageFailed() override {
        if (auto* progress = TNGameplay::GameProgressManager::Instance()) progress->FailStage();
    }

    void ShowFirstScreen(Engine::Canvas* canvas) override {
        if (auto* screens = TNUserInterface::ScreenManager::Instance())
            screens->SetRootCanvas(canvas);
        GameScreenManager::PushScreen(TNGameplay::GameProgressManager::CurrentLevel() == 0
                                          ? GameScreenManager::ScreenID::GAMEPLAY_SCREEN
                                          : GameScreenManager::ScreenID::START_SCREEN,
                                      false);
    }

    void LoadScreens() override {
        for (std::size_t i = 1; i < GameScreenManager::ScreenDir.size(); ++i)
            Engine::Resources::LoadTemplate(GameScreenManager::ScreenDir[i]);
    }

    void ShowLevelComplete() override {
        GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::LEVEL_COMPLETE, false);
    }

    void ShowGameOver() override {
        GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_OVER, false);
    }
};

GameLoopScreens s_gameLoopScreens;
[[maybe_unused]] const bool s_registered = (GameManager::SetDelegate(&s_gameLoopScreens), true);

}  // namespace
