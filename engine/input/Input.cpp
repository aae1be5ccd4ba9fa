/*
 * Holds one process-wide input state that the Feed calls write and the queries read, and a
 * separate one for the screen size and safe area. Presses, releases and text gather during a frame
 * and last until EndFrame clears them, while the held flags survive it. A frame therefore has to
 * feed first, then read, then call EndFrame. InputScript parses lines of timed events, and its
 * Apply replays those of one frame through the same Feed calls.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace Engine {
namespace {
// Two kinds of flags: `held`, `keysHeld` and `buttonsHeld` last until the release, while `down`,
// `up`, `back`, `keys` (pressed this frame), `keysUp` and `text` last one frame. frameStart is
// where the pointer was when the frame began, the base for movement.
struct InputState {
    bool held = false, down = false, up = false;
    glm::vec2 position{0.f};
    glm::vec2 frameStart{0.f};
    bool back = false;
    bool keys[KEY_CODE_COUNT] = {};
    bool keysHeld[KEY_CODE_COUNT] = {};
    bool keysUp[KEY_CODE_COUNT] = {};
    bool buttonsHeld[3] = {};
    std::string text;
};
InputState& S() {
    static InputState s_state;
    return s_state;
}
struct ScreenState {
    int width = 720, height = 1280;
    glm::vec4 safeArea{0, 0, 720, 1280};
    // Once set, SetSize no longer touches the safe area.
    bool safeAreaSet = false;
};
ScreenState& Scr() {
    static ScreenState s_screen;
    return s_screen;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().down;
}
// Button 0 is the pointer itself; 1 and 2 come from FeedMouseButton and have only a held state.
// Other numbers give false.
bool Input::GetMouseButton(int button) {
    if (button == 0) return S().held;
    return button > 0 && button < 3 && S().buttonsHeld[button];
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().up;
}
glm::vec2 Input::MousePosition() {
    return S().position;
}

float Input::GetAxis(const std::string& name) {
    // Movement since the frame began, scaled by 0.1: 30 units to the right give 3. An unknown axis
    // name gives 0.
    const glm::vec2 delta = S().position - S().frameStart;
    if (name == "Mouse X") return delta.x * 0.1f;
    if (name == "Mouse Y") return delta.y * 0.1f;
    return 0.f;
}

bool Input::GetKeyDown(KeyCode key) {
    // The enum value is the array index with no range check, so the key must lie within
    // KEY_CODE_COUNT.
    return S().keys[static_cast<int>(key)];
}
bool Input::GetKey(KeyCode key) {
    return S().keysHeld[static_cast<int>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().keysUp[static_cast<int>(key)];
}

// Case does not matter: "LeftShift" and "leftshift" are the same key. Names that are neither a
// letter nor in the table give nullopt.
std::optional<KeyCode> Input::KeyFromName(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Relies on the letters being consecutive in KeyCode: "c" is A + 2.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    static const std::pair<const char*, KeyCode> named[] = {
        {"leftshift", KeyCode::LeftShift}, {"rightshift", KeyCode::RightShift},
        {"space", KeyCode::Space},         {"escape", KeyCode::Escape},
        {"return", KeyCode::Return},       {"backspace", KeyCode::Backspace},
        {"back", KeyCode::Back},
    };
    for (const auto& [text, key] : named)
        if (n == text) return key;
    return std::nullopt;
}
bool Input::BackPressed() {
    return S().back;
}
const std::string& Input::InputString() {
    return S().text;
}
void Input::FeedText(const std::string& utf8) {
    S().text += utf8;
}

int Input::TouchCount() {
    // The frame of the release still counts as a touch, or nobody could see its Ended phase.
    return (S().held || S().up) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    Touch t;
    if (index != 0 || TouchCount() == 0) return t;
    const InputState& s = S();
    t.position = s.position;
    t.deltaPosition = s.position - s.frameStart;
    // Down is tested first, so a press and release fed within one frame report Began.
    t.phase = s.down ? TouchPhase::Began
                     : (s.up ? TouchPhase::Ended
                             : (t.deltaPosition != glm::vec2(0.f) ? TouchPhase::Moved
                                                                  : TouchPhase::Stationary));
    return t;
}

void Input::FeedPointerDown(const glm::vec2& position) {
    InputState& s = S();
    s.held = true;
    s.down = true;
    // A press does not count as movement of the press frame.
    s.position = position;
    s.frameStart = position;
}

void Input::FeedPointerMove(const glm::vec2& position) {
    S().position = position;
}

void Input::FeedPointerUp(const glm::vec2& position) {
    InputState& s = S();
    s.position = position;
    // A release without a press moves the pointer but makes no up event.
    if (s.held) s.up = true;
    s.held = false;
}

// Marks only the press: GetKeyDown is true for this frame while GetKey stays as it was.
void Input::FeedKey(KeyCode key) {
    InputState& s = S();
    s.keys[static_cast<int>(key)] = true;
    if (key == KeyCode::Escape || key == KeyCode::Back) s.back = true;
}

void Input::FeedKeyDown(KeyCode key) {
    InputState& s = S();
    const int i = static_cast<int>(key);
    // Key repeat arrives as further downs; ignoring them keeps GetKeyDown to one frame per press.
    if (s.keysHeld[i]) return;
    s.keysHeld[i] = true;
    FeedKey(key);
}

void Input::FeedKeyUp(KeyCode key) {
    InputState& s = S();
    const int i = static_cast<int>(key);
    // Only a held key can be released. A down and up within one frame leave both GetKeyDown and
    // GetKeyUp true.
    if (!s.keysHeld[i]) return;
    s.keysHeld[i] = false;
    s.keysUp[i] = true;
}

void Input::FeedMouseButton(int button, bool down) {
    if (button > 0 && button < 3) S().buttonsHeld[button] = down;
}

void Input::FeedFocusLost() {
    InputState& s = S();
    // Going through FeedKeyUp gives each held key its release event. A key let go while the window
    // is unfocused would otherwise stay held.
    for (int i = 0; i < KEY_CODE_COUNT; ++i) FeedKeyUp(static_cast<KeyCode>(i));
    for (bool& b : s.buttonsHeld) b = false;
}

void Input::EndFrame() {
    InputState& s = S();
    s.down = s.up = s.back = false;
    for (bool& k : s.keys) k = false;
    for (bool& k : s.keysUp) k = false;
    s.text.clear();
    // The next frame measures its movement from here; without this, deltas would keep growing.
    s.frameStart = s.position;
}

void Input::Reset() {
    S() = InputState{};
}

int Screen::Width() {
    return Scr().width;
}
int Screen::Height() {
    return Scr().height;
}
void Screen::SetSize(int width, int height) {
    ScreenState& s = Scr();
    // Sizes of zero or less become 1, so code dividing by the size is spared a zero.
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
    if (!s.safeAreaSet) s.safeArea = glm::vec4(0, 0, s.width, s.height);
}
glm::vec4 Screen::SafeArea() {
    return Scr().safeArea;
}
void Screen::SetSafeArea(const glm::vec4& area) {
    Scr().safeArea = area;
    Scr().safeAreaSet = true;
}
void Screen::Reset() {
    Scr() = ScreenState{};
}

// --- InputScript --------------------------------------------------------------------------

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string* error) {
    // Each line holds a frame number, a verb and its arguments; `#` starts a comment. The first
    // bad line ends the parse with its number in `error`.
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Lines may share a frame but not go back, which keeps m_events sorted as LastFrame needs.
    long lastFrame = 0;
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        long frame;
        std::string verb;
        if (!(in >> frame)) {
            std::string rest;
            // The failed read does not tell a blank line from a word in place of the number, so a
            // fresh stream looks for any word.
            if (std::istringstream(line) >> rest) return fail("expected a frame number first");
            continue;  // blank
        }
        if (frame < 0) return fail("frame numbers start at 0");
        if (frame < lastFrame)
            return fail("frame " + std::to_string(frame) + " comes after frame " +
                        std::to_string(lastFrame));
        if (!(in >> verb)) return fail("expected down, move, up, back, drag or key");
        Event e;
        e.frame = frame;
        if (verb == "back") {
            e.kind = Event::Kind::Back;
            script.m_events.push_back(e);
        } else if (verb == "down" || verb == "move" || verb == "up") {
            float x, y;
            if (!(in >> x >> y)) return fail("'" + verb + "' needs x and y");
            e.kind = verb == "down" ? Event::Kind::Down
                                    : (verb == "move" ? Event::Kind::Move : Event::Kind::Up);
            e.position = {x, y};
            script.m_events.push_back(e);
        } else if (verb == "key") {
            std::string name, state;
            if (!(in >> name >> state) || (state != "down" && state != "up"))
                return fail("'key' needs a key name and down or up");
            const std::optional<KeyCode> key = Input::KeyFromName(name);
            if (!key) return fail("unknown key '" + name + "'");
            e.kind = state == "down" ? Event::Kind::KeyDown : Event::Kind::KeyUp;
            e.key = *key;
            script.m_events.push_back(e);
        } else if (verb == "drag") {
            float x0, y0, x1, y1;
            long frames;
            if (!(in >> x0 >> y0 >> x1 >> y1 >> frames))
                return fail("'drag' needs x0 y0 x1 y1 frames");
            // Bounds the events one line can create: at most 100000 moves, plus the down and the
            // up.
            if (frames < 1 || frames > 100000) return fail("'drag' needs 1 to 100000 frames");
            // "10 drag 0 0 100 0 4" becomes a down at frame 10, moves at frames 11 to 14 with x at
            // 25, 50, 75 and 100, and an up at frame 15.
            script.m_events.push_back(Event{frame, Event::Kind::Down, {x0, y0}});
            for (long i = 1; i <= frames; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(frames);
                script.m_events.push_back(
                    Event{frame + i, Event::Kind::Move, {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t}});
            }
            script.m_events.push_back(Event{frame + frames + 1, Event::Kind::Up, {x1, y1}});
            // Moves on to the frame of the up, so after that drag a line for frame 12 is rejected
            // while one for frame 15 is accepted.
            frame += frames + 1;
        } else {
            return fail("unknown event '" + verb + "'");
        }
        std::string extra;
        // Leftover words are errors: "5 down 10 20 30" fails on "30".
        if (in >> extra) return fail("unexpected '" + extra + "'");
        lastFrame = frame;
    }
    return script;
}

void InputScript::Apply(long frame) const {
    // Events of one frame are fed in file order. Nothing is used up, so a script can be applied
    // again from the start.
    for (const Event& e : m_events) {
        if (e.frame != frame) continue;
        switch (e.kind) {
            case Event::Kind::Down:
                Input::FeedPointerDown(e.position);
                break;
            case Event::Kind::Move:
                Input::FeedPointerMove(e.position);
                break;
            case Event::Kind::Up:
                Input::FeedPointerUp(e.position);
                break;
            case Event::Kind::Back:
                // The script has no release for back, so it is fed as a press alone and never
                // stays held.
                Input::FeedKey(KeyCode::Back);
                break;
            case Event::Kind::KeyDown:
                Input::FeedKeyDown(e.key);
                break;
            case Event::Kind::KeyUp:
                Input::FeedKeyUp(e.key);
                break;
        }
    }
}

long InputScript::LastFrame() const {
    // The events are sorted, so the last one has the highest frame. An empty script gives -1,
    // which is before frame 0.
    return m_events.empty() ? -1 : m_events.back().frame;
}

}  // namespace Engine
