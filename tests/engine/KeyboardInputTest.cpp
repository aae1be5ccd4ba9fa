// Keyboard keys and extra mouse buttons: held states across frames and the one-frame edges,
// fed by hand, by the window's events and by an input script.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/WindowEvents.h"

using namespace Engine;
using namespace EngineTest;

namespace {

using KeyboardInput = EngineFixture;

// The braces in the checks below follow this order, so {true, true, false} is the frame of a press
// and {false, false, true} that of a release.
struct KeyState {
    bool down, held, up;
};
KeyState State(KeyCode k) {
    return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)};
}
// Compares field by field, so that a failure names the wrong part along with the moment given in
// `when`.
void ExpectState(KeyCode k, KeyState expected, const char* when) {
    const KeyState s = State(k);
    EXPECT_EQ(s.down, expected.down) << when;
    EXPECT_EQ(s.held, expected.held) << when;
    EXPECT_EQ(s.up, expected.up) << when;
}

// The event starts zeroed and gets only the fields these tests rely on; `repeat` marks the
// key-downs that are sent again while a key is held.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

}  // namespace

TEST_F(KeyboardInput, AKeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    Input::FeedKeyDown(KeyCode::W);
    ExpectState(KeyCode::W, {true, true, false}, "press frame");
    // Running a frame clears the down edge but leaves the hold, which lasts until a key-up is fed.
    Step();
    ExpectState(KeyCode::W, {false, true, false}, "held frame");
    Input::FeedKeyDown(KeyCode::W);
    ExpectState(KeyCode::W, {false, true, false}, "a second down while held is no new press");
    Step(3);
    ExpectState(KeyCode::W, {false, true, false}, "still held");
    Input::FeedKeyUp(KeyCode::W);
    ExpectState(KeyCode::W, {false, false, true}, "release frame");
    Step();
    ExpectState(KeyCode::W, {false, false, false}, "after the release");
    Input::FeedKeyUp(KeyCode::W);
    ExpectState(KeyCode::W, {false, false, false}, "an up without a hold is no release");
}

TEST_F(KeyboardInput, KeysAreIndependentAndAPressAndReleaseInOneFrameShowsBothEdges) {
    Input::FeedKeyDown(KeyCode::A);
    Input::FeedKeyDown(KeyCode::LeftShift);
    Step();
    Input::FeedKeyDown(KeyCode::D);
    Input::FeedKeyUp(KeyCode::A);
    ExpectState(KeyCode::A, {false, false, true}, "A released");
    ExpectState(KeyCode::D, {true, true, false}, "D pressed");
    ExpectState(KeyCode::LeftShift, {false, true, false}, "shift untouched");
    ExpectState(KeyCode::RightShift, {false, false, false}, "the other shift is another key");
    Step();
    Input::FeedKeyDown(KeyCode::Q);
    Input::FeedKeyUp(KeyCode::Q);
    // The hold is already over when it is read, yet both edges remain until the frame ends. Code
    // that looks only at GetKey would miss such a tap.
    ExpectState(KeyCode::Q, {true, false, true}, "a tap within one frame");
    Step();
    ExpectState(KeyCode::Q, {false, false, false}, "the tap is over");
}

TEST_F(KeyboardInput, LosingTheFocusReleasesEveryHeldKeyAndExtraButton) {
    Input::FeedKeyDown(KeyCode::W);
    Input::FeedKeyDown(KeyCode::LeftShift);
    // Button 1 is an extra button with its own held state, while button 0 follows the pointer fed
    // on the next line. The focus loss treats the two differently.
    Input::FeedMouseButton(1, true);
    Input::FeedPointerDown({10, 10});
    // Moves past the press frame, so that the down edges are gone and the checks below see the
    // release edges alone.
    Step();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The releases happen inside Input, and the caller gets None, so the window loop has no event
    // of its own to act on.
    EXPECT_EQ(WindowEvents::Handle(lost, {720, 1280}, {720, 1280}), WindowEvent::None);
    ExpectState(KeyCode::W, {false, false, true}, "W released by the focus loss");
    ExpectState(KeyCode::LeftShift, {false, false, true}, "shift released by the focus loss");
    ExpectState(KeyCode::S, {false, false, false}, "a key that was not held gets no release");
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the pointer keeps its own press";
    Step();
    ExpectState(KeyCode::W, {false, false, false}, "next frame");
}

TEST_F(KeyboardInput, TheWindowMapsLettersShiftsAndMouseButtons) {
    const glm::ivec2 size(720, 1280);
    const struct {
        SDL_Keycode sym;
        KeyCode key;
    } cases[] = {{SDLK_a, KeyCode::A},
                 {SDLK_w, KeyCode::W},
                 {SDLK_z, KeyCode::Z},
                 {SDLK_LSHIFT, KeyCode::LeftShift},
                 {SDLK_RSHIFT, KeyCode::RightShift},
                 {SDLK_SPACE, KeyCode::Space}};
    // Each key goes through press, repeat and release, and the last Step clears the release edge
    // before the next key.
    for (const auto& c : cases) {
        WindowEvents::Handle(KeyEvent(SDL_KEYDOWN, c.sym), size, size);
        ExpectState(c.key, {true, true, false}, SDL_GetKeyName(c.sym));
        Step();
        // Sent a frame after the press, when the down edge has been cleared; a repeat taken for a
        // press would set it again.
        WindowEvents::Handle(KeyEvent(SDL_KEYDOWN, c.sym, true), size, size);
        ExpectState(c.key, {false, true, false}, "a repeat is no new press");
        WindowEvents::Handle(KeyEvent(SDL_KEYUP, c.sym), size, size);
        ExpectState(c.key, {false, false, true}, SDL_GetKeyName(c.sym));
        Step();
    }
    WindowEvents::Handle(KeyEvent(SDL_KEYDOWN, SDLK_F5), size, size);  // unknown: ignored

    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    // SDL numbers the buttons left 1, middle 2, right 3, whereas Input has the right button as 1,
    // so the index is mapped and not merely shifted by one.
    right.button.button = SDL_BUTTON_RIGHT;
    WindowEvents::Handle(right, size, size);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the right button is not the pointer";
    EXPECT_FALSE(Input::GetMouseButton(2));
    Step();
    EXPECT_TRUE(Input::GetMouseButton(1)) << "held across frames";
    right.type = SDL_MOUSEBUTTONUP;
    WindowEvents::Handle(right, size, size);
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "unknown buttons are never held";
}

TEST_F(KeyboardInput, TheEscapeKeyIsStillTheBackButtonOncePerPress) {
    const glm::ivec2 size(720, 1280);
    WindowEvents::Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), size, size);
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Step();
    WindowEvents::Handle(KeyEvent(SDL_KEYUP, SDLK_ESCAPE), size, size);
    // The key was still held when this frame began. The key-up just before is what makes this
    // key-down a new press and so a new back event.
    WindowEvents::Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), size, size);
    EXPECT_TRUE(Input::BackPressed()) << "released and pressed again";
}

TEST_F(KeyboardInput, AScriptPressesAndReleasesKeysByName) {
    std::string error;
    // Key names are matched without regard to case: "W" and "w" reach the same key, and
    // "leftshift" finds LeftShift.
    auto script = InputScript::Parse("0 key W down\n0 key leftshift down\n2 key w up\n", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), 3u);
    EXPECT_EQ(script->LastFrame(), 2);
    // The events are applied before the checks and the frame ends after them. W is held in frames
    // 0 and 1, has its release edge in frame 2 and shows nothing in frame 3, while the shift key
    // is never released and stays held throughout.
    for (long frame = 0; frame <= 3; ++frame) {
        script->Apply(frame);
        EXPECT_EQ(Input::GetKey(KeyCode::W), frame < 2) << "frame " << frame;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::W), frame == 2) << "frame " << frame;
        EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift)) << "frame " << frame;
        Step();
    }

    // A missing name, a missing state and a wrong state share one message; an unknown key name and
    // a surplus word each have their own.
    const std::pair<const char*, const char*> bad[] = {
        {"0 key", "line 1: 'key' needs a key name and down or up"},
        {"0 key w", "line 1: 'key' needs a key name and down or up"},
        {"0 key w held", "line 1: 'key' needs a key name and down or up"},
        {"0 key f5 down", "line 1: unknown key 'f5'"},
        {"0 key w down now", "line 1: unexpected 'now'"},
    };
    for (auto [text, expected] : bad) {
        EXPECT_FALSE(InputScript::Parse(text, &error)) << text;
        EXPECT_EQ(error, expected);
    }
}
