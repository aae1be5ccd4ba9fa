// The game window's events as engine input: no window is opened, the events are made by hand.

#include <SDL2/SDL.h>

#include "EngineTestSupport.h"
#include "engine/input/WindowEvents.h"

using namespace Engine;
using namespace EngineTest;

namespace {

// Motion and button events keep their coordinates in different members of the SDL_Event union, so
// the type decides which member is filled. Any type other than SDL_MOUSEMOTION is built as a
// button event, and the button argument matters just there.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

using RenderWindowEventsTest = EngineFixture;

}  // namespace

TEST_F(RenderWindowEventsTest, LeftMouseIsThePointerWithTheOriginAtTheBottomLeft) {
    const glm::ivec2 window(360, 640), drawable(720, 1280);  // a high-density screen
    // The drawable has twice the window's size, so x 100 becomes 200. y 40 becomes 80 and is then
    // counted from the bottom: 1280 - 80 = 1200.
    WindowEvents::Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 40), window, drawable);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(200, 1200));
    // Ends the frame of the press, so the check after the move sees a button held from an earlier
    // frame, not a fresh press.
    Step();
    WindowEvents::Handle(Mouse(SDL_MOUSEMOTION, 110, 40), window, drawable);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.f) << "20 pixels right times 0.1";
    WindowEvents::Handle(Mouse(SDL_MOUSEBUTTONUP, 110, 40), window, drawable);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    WindowEvents::Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), window, drawable);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "other buttons are not the touch pointer";
}

TEST_F(RenderWindowEventsTest, EscapeAndTheBackKeyAreTheBackButtonOncePerPress) {
    const glm::ivec2 size(720, 1280);
    WindowEvents::Handle(Key(SDLK_ESCAPE), size, size);
    EXPECT_TRUE(Input::BackPressed());
    // The press counts for one frame, so the same query turns false without any key-up event.
    Step();
    EXPECT_FALSE(Input::BackPressed());
    WindowEvents::Handle(Key(SDLK_ESCAPE, true), size, size);
    EXPECT_FALSE(Input::BackPressed()) << "a held key's repeats are not new presses";
    WindowEvents::Handle(Key(SDLK_AC_BACK), size, size);
    EXPECT_TRUE(Input::BackPressed());
    Step();
    // The Step before this clears the back key's press; a true result here could come just from
    // the ordinary key.
    WindowEvents::Handle(Key(SDLK_a), size, size);
    EXPECT_FALSE(Input::BackPressed());
}

TEST_F(RenderWindowEventsTest, WindowChangesAreHandedBackToTheLoop) {
    const glm::ivec2 size(720, 1280);
    SDL_Event quit{};
    // SDL_QUIT is an event type of its own, not a kind of SDL_WINDOWEVENT, so Window() cannot
    // build it.
    quit.type = SDL_QUIT;
    struct Case {
        SDL_Event event;
        WindowEvent expected;
    } cases[] = {{quit, WindowEvent::Quit},
                 {Window(SDL_WINDOWEVENT_SIZE_CHANGED), WindowEvent::Resized},
                 {Window(SDL_WINDOWEVENT_MINIMIZED), WindowEvent::Minimized},
                 {Window(SDL_WINDOWEVENT_RESTORED), WindowEvent::Restored},
                 {Window(SDL_WINDOWEVENT_MOVED), WindowEvent::None}};
    // The moved case shows that a window event the loop has no value for comes back as None.
    for (const Case& c : cases) EXPECT_EQ(WindowEvents::Handle(c.event, size, size), c.expected);
}
