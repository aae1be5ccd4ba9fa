/*
 * Translates SDL events into engine input and window state. Pointer, key and text events are fed
 * straight to Input and return None; quitting and window changes touch no input and are reported
 * to the caller through the return value. Pointer events pass through PointerPosition first, so
 * Input receives drawable pixels.
 */
#include "engine/WindowEvents.h"

#include <SDL2/SDL.h>

#include "engine/Input.h"

namespace Engine {

// Scales window units to drawable pixels and flips y so that 0 is at the bottom. With an 800 x 600
// window and a 1600 x 1200 drawable, (100, 50) becomes (200, 1200 - 100) = (200, 1100). A window
// side of 0 uses scale 1, which avoids a division by zero.
glm::vec2 WindowEvents::PointerPosition(int x, int y, const glm::ivec2& windowSize, const glm::ivec2& drawableSize) {
    const float sx = windowSize.x > 0 ? static_cast<float>(drawableSize.x) / static_cast<float>(windowSize.x) : 1.f;
    const float sy = windowSize.y > 0 ? static_cast<float>(drawableSize.y) / static_cast<float>(windowSize.y) : 1.f;
    return {static_cast<float>(x) * sx, static_cast<float>(drawableSize.y) - static_cast<float>(y) * sy};
}

WindowEvent WindowEvents::Handle(const SDL_Event& e, const glm::ivec2& windowSize, const glm::ivec2& drawableSize) {
    switch (e.type) {
        case SDL_QUIT: return WindowEvent::Quit;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                Input::FeedPointerDown(PointerPosition(e.button.x, e.button.y, windowSize, drawableSize));
            }
            return WindowEvent::None;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                Input::FeedPointerUp(PointerPosition(e.button.x, e.button.y, windowSize, drawableSize));
            }
            return WindowEvent::None;
        case SDL_MOUSEMOTION:
            Input::FeedPointerMove(PointerPosition(e.motion.x, e.motion.y, windowSize, drawableSize));
            return WindowEvent::None;
        case SDL_KEYDOWN:
            // Repeats are dropped so that holding the key feeds one Escape; the Android back
            // button counts as Escape too.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                Input::FeedKey(KeyCode::Escape);
            }
            // Text editing keys repeat while held, as in any text field.
            if (e.key.keysym.sym == SDLK_BACKSPACE) Input::FeedKey(KeyCode::Backspace);
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::FeedKey(KeyCode::Return);
            return WindowEvent::None;
        case SDL_TEXTINPUT:
            Input::FeedText(e.text.text);
            return WindowEvent::None;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // SDL sends this for size changes made by the program as well as by the user.
                case SDL_WINDOWEVENT_SIZE_CHANGED: return WindowEvent::Resized;
                case SDL_WINDOWEVENT_MINIMIZED: return WindowEvent::Minimized;
                case SDL_WINDOWEVENT_RESTORED: return WindowEvent::Restored;
                default: return WindowEvent::None;
            }
        default: return WindowEvent::None;
    }
}

}  // namespace Engine
