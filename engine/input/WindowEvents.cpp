/*
 * Translates one SDL event at a time into calls on Input and hands the window's own business back
 * to the caller as a WindowEvent. Handle switches on the event type, converts mouse coordinates
 * with PointerPosition and keys with KeyOf, then feeds the result. Nothing is stored here: held
 * keys and edge flags live in Input, so events have to be handled before the frame that should see
 * them.
 */
#include "engine/input/WindowEvents.h"

#include <SDL2/SDL.h>

#include <optional>

#include "engine/input/Input.h"

namespace Engine {

glm::vec2 WindowEvents::PointerPosition(int x, int y, const glm::ivec2& windowSize,
                                        const glm::ivec2& drawableSize) {
    // Drawable pixels per window point, separately for each axis; a zero window size falls back to
    // 1 instead of dividing by zero.
    const float sx = windowSize.x > 0
                         ? static_cast<float>(drawableSize.x) / static_cast<float>(windowSize.x)
                         : 1.f;
    const float sy = windowSize.y > 0
                         ? static_cast<float>(drawableSize.y) / static_cast<float>(windowSize.y)
                         : 1.f;
    // The flip comes after scaling, so y is measured from the drawable's bottom edge. With a
    // 400x300 window and an 800x600 drawable, point (100, 50) becomes (200, 600 - 100) = (200,
    // 500).
    return {static_cast<float>(x) * sx,
            static_cast<float>(drawableSize.y) - static_cast<float>(y) * sy};
}

namespace {
// The engine key of an SDL key, none for keys the engine does not know.
std::optional<KeyCode> KeyOf(SDL_Keycode sym) {
    // SDL's letter codes are consecutive, so the offset from SDLK_a carries over: 'c' gives A + 2
    // = C. KeyCode must keep A to Z together and in order.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    switch (sym) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        default:
            return std::nullopt;
    }
}
// The engine's number of an SDL mouse button other than the left one; -1 for others.
int ExtraButton(Uint8 button) {
    if (button == SDL_BUTTON_RIGHT) return 1;
    if (button == SDL_BUTTON_MIDDLE) return 2;
    return -1;
}
}  // namespace

WindowEvent WindowEvents::Handle(const SDL_Event& e, const glm::ivec2& windowSize,
                                 const glm::ivec2& drawableSize) {
    switch (e.type) {
        case SDL_QUIT:
            return WindowEvent::Quit;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                Input::FeedPointerDown(
                    PointerPosition(e.button.x, e.button.y, windowSize, drawableSize));
            } else {
                Input::FeedMouseButton(ExtraButton(e.button.button), true);
            }
            return WindowEvent::None;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                Input::FeedPointerUp(
                    PointerPosition(e.button.x, e.button.y, windowSize, drawableSize));
            } else {
                Input::FeedMouseButton(ExtraButton(e.button.button), false);
            }
            return WindowEvent::None;
        case SDL_MOUSEMOTION:
            Input::FeedPointerMove(
                PointerPosition(e.motion.x, e.motion.y, windowSize, drawableSize));
            return WindowEvent::None;
        case SDL_KEYDOWN:
            if (const std::optional<KeyCode> key = KeyOf(e.key.keysym.sym)) {
                // The first press sets the held state. Repeats of the two editing keys become
                // one-frame presses instead, and repeats of other keys are dropped.
                if (!e.key.repeat) Input::FeedKeyDown(*key);
                // Text editing keys repeat while held, as in any text field.
                else if (*key == KeyCode::Backspace || *key == KeyCode::Return)
                    Input::FeedKey(*key);
            }
            return WindowEvent::None;
        case SDL_KEYUP:
            if (const std::optional<KeyCode> key = KeyOf(e.key.keysym.sym)) Input::FeedKeyUp(*key);
            return WindowEvent::None;
        case SDL_TEXTINPUT:
            Input::FeedText(e.text.text);
            return WindowEvent::None;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // SDL sends this for size changes made by the program as well as by the user,
                // unlike SDL_WINDOWEVENT_RESIZED.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return WindowEvent::Resized;
                case SDL_WINDOWEVENT_MINIMIZED:
                    return WindowEvent::Minimized;
                case SDL_WINDOWEVENT_RESTORED:
                    return WindowEvent::Restored;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Input::FeedFocusLost();
                    return WindowEvent::None;
                default:
                    return WindowEvent::None;
            }
        default:
            return WindowEvent::None;
    }
}

}  // namespace Engine
