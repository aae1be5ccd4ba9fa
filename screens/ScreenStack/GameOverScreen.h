#pragma once
// The game-over screen and the level-select screen. No path of the game shows either; the
// game-over screen's button returns to the start screen.

#include "screens/ScreenStack/Screen.h"

class GameOverScreen : public TNUserInterface::Screen {
public:
    /// Replaces the top screen with the start screen.
    void ResetGame();
};

class LevelSelectScreen : public TNUserInterface::Screen {};
