#pragma once
// Base of every full-screen screen (start, in-level HUD, level complete...). A screen exists
// from the stack operation that shows it until the one that takes it off; its back and
// outside-click handlers are for binding to the screen's own controls.

#include "engine/scene/Component.h"

namespace TNUserInterface {

class Screen : public Engine::Behaviour {
public:
    /// Pops the top screen of the stack.
    virtual void OnBackPressed();
    /// Pops the top screen of the stack (a click on the dark area around the screen).
    virtual void OnBlackClicked();
};

}  // namespace TNUserInterface
