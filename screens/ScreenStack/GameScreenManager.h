#pragma once
// The game's screens by id, and the stack operations by id. All go through the screen stack.

#include <array>
#include <cstdint>
#include <string>

namespace TNUserInterface {
class Screen;
}

class GameScreenManager {
public:
    enum class ScreenID : std::int32_t {
        NONE = 0,
        START_SCREEN = 1,
        GAMEPLAY_SCREEN = 2,
        LEVEL_COMPLETE = 3,
        GAME_OVER = 4,
        LEVEL_SELECT = 5,
    };

    /// Template paths by id. "NONE" names no template; the game-over template's resource name
    /// ends in a doubled n.
    static inline const std::array<const char*, 6> ScreenDir = {"NONE",
                                                                "Screens/StartScreen",
                                                                "Screens/GameScreen",
                                                                "Screens/LevelCompleteScreen",
                                                                "Screens/GameOverScreenn",
                                                                "Screens/LevelSelectScreen"};

    /// The template path of an id; empty (with an error logged) for an id outside the table.
    static std::string GetScreenDir(ScreenID id);
    static TNUserInterface::Screen* PushScreen(ScreenID id, bool pushBehind);
    static TNUserInterface::Screen* ReplaceScreen(ScreenID id, bool pushBehind);
    static void PopScreen();
};
