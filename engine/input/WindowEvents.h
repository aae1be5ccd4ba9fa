#pragma once
// Turns SDL window events into engine input: the left mouse button and motion become the touch
// pointer (origin moved from SDL's top-left to the engine's bottom-left, and scaled from window
// points to drawable pixels), Escape and the Android back key become the back button, the right
// and middle buttons and the known keyboard keys keep a held state (dropped when the window loses
// the keyboard focus). What the window itself must do (quit, resize, pause) is returned to the
// caller.

#include <glm/glm.hpp>

union SDL_Event;

namespace Engine {

enum class WindowEvent { None, Quit, Resized, Minimized, Restored };

class WindowEvents {
public:
    /// Feeds Input from one event. `windowSize` is in window points, `drawableSize` in pixels
    /// (they differ on high-density screens).
    static WindowEvent Handle(const SDL_Event& event, const glm::ivec2& windowSize,
                              const glm::ivec2& drawableSize);
    /// A window point as an engine pointer position in pixels.
    static glm::vec2 PointerPosition(int x, int y, const glm::ivec2& windowSize,
                                     const glm::ivec2& drawableSize);
};

}  // namespace Engine
