#pragma once
// The full-screen transition overlay that ends a level attempt. It sits, inactive, inside the
// game screen and the level-complete screen; activating it plays its animation, whose two
// events call ResetScene (while the overlay covers the screen) and then ReplaceScreen (the last
// event: the overlay goes with its screen). Main thread only.

#include "engine/scene/Component.h"

class ScreenTransition : public Engine::Behaviour {
public:
    /// Animation event: regenerates the level scene of the current progress level (the next
    /// level after a win, the same one after a loss or a restart).
    void ResetScene();
    /// Animation event: replaces the screen holding the overlay with a new start screen.
    void ReplaceScreen();
};
