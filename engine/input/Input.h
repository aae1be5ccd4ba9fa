#pragma once
// Input of the current frame: the primary pointer (mouse or first touch), touches, the
// "Mouse X" axis, the back key and held keyboard keys. A source (the window, or a script in
// tests and headless runs) feeds events before the frame; edge flags (down/up this frame) last
// one frame, held states until released.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    Escape,
    Back,
    Space,
    Return,
    Backspace,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    LeftShift,
    RightShift,
};
inline constexpr int KEY_CODE_COUNT = static_cast<int>(KeyCode::RightShift) + 1;

class Input {
public:
    /// Pointer button 0 went down this frame.
    static bool GetMouseButtonDown(int button);
    /// Pointer button 0 is held; buttons 1 (right) and 2 (middle) of a mouse likewise.
    static bool GetMouseButton(int button);
    /// Pointer button 0 went up this frame.
    static bool GetMouseButtonUp(int button);
    /// Pointer position in pixels, origin bottom-left.
    static glm::vec2 MousePosition();
    /// "Mouse X": the pointer's horizontal movement this frame in pixels times 0.1; "Mouse Y"
    /// likewise. Unknown axes read 0.
    static float GetAxis(const std::string& name);
    /// The key went down this frame (text keys also on each repeat while held).
    static bool GetKeyDown(KeyCode key);
    /// The key is held.
    static bool GetKey(KeyCode key);
    /// The key was released this frame.
    static bool GetKeyUp(KeyCode key);
    /// "a".."z", "LeftShift", "RightShift", "Space", "Escape", "Return", "Backspace", "Back";
    /// case does not matter.
    static std::optional<KeyCode> KeyFromName(const std::string& name);
    /// The back button (Escape on desktop) was pressed this frame.
    static bool BackPressed();
    /// Text typed this frame (UTF-8), for focused text fields.
    static const std::string& InputString();
    static int TouchCount();
    static Touch GetTouch(int index);

    // Feeding (window or script), between frames.
    static void FeedPointerDown(const glm::vec2& position);
    static void FeedPointerMove(const glm::vec2& position);
    static void FeedPointerUp(const glm::vec2& position);
    /// A one-frame press without a held state (key repeats, the back button).
    static void FeedKey(KeyCode key);
    /// A key went down / up; a second down while held, or an up while not held, changes nothing.
    static void FeedKeyDown(KeyCode key);
    static void FeedKeyUp(KeyCode key);
    /// A mouse button other than the pointer's (1 right, 2 middle) went down or up.
    static void FeedMouseButton(int button, bool down);
    /// The window lost the keyboard focus: its releases will not arrive, so every held key and
    /// extra mouse button is released now.
    static void FeedFocusLost();
    static void FeedText(const std::string& utf8);
    /// Clears the edge flags and deltas; the World calls it after each frame.
    static void EndFrame();
    /// Forgets everything (tests).
    static void Reset();
};

/// Screen size in pixels and the safe area (the part not covered by notches).
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    /// x, y, width, height in pixels.
    static glm::vec4 SafeArea();
    static void SetSafeArea(const glm::vec4& area);
    /// Back to 720x1280, all of it safe, the safe area following the size again (tests).
    static void Reset();
};

/// A scripted input sequence, shared by tests and the headless game. Text format, one event a
/// line, '#' starts a comment:
///   <frame> down <x> <y>     pointer pressed at pixel (x, y)
///   <frame> move <x> <y>     pointer moved
///   <frame> up <x> <y>       pointer released
///   <frame> back             back button
///   <frame> key <name> down|up   keyboard key pressed / released (names as Input::KeyFromName)
///   <frame> drag <x0> <y0> <x1> <y1> <frames>   press, move evenly over <frames>, release
/// Frames count from 0 and must not decrease.
class InputScript {
public:
    struct Event {
        long frame = 0;
        enum class Kind { Down, Move, Up, Back, KeyDown, KeyUp } kind = Kind::Down;
        glm::vec2 position{0.f};
        KeyCode key = KeyCode::Escape;
    };

    /// Parses a script; on error returns none and sets `error` to "line N: reason".
    static std::optional<InputScript> Parse(const std::string& text, std::string* error);
    /// Feeds the events of `frame` to Input.
    void Apply(long frame) const;
    /// The last frame with an event, -1 when empty.
    long LastFrame() const;
    const std::vector<Event>& events() const { return m_events; }
    void Add(const Event& e) { m_events.push_back(e); }

private:
    std::vector<Event> m_events;
};

}  // namespace Engine
