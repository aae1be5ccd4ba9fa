#pragma once
// What a player does in a level: press on the play field of the 720x1280 screen, drag
// sideways at no more than a few hundred pixels a second, release. Tests that play levels as a
// player does feed the engine's pointer input with these and nothing else, and the drags that
// win the shipped levels are kept in "support/data/shipped-level-drags.txt" (one line a level:
// the scene, then one drag length in pixels a shot, positive to the right).

#include <filesystem>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

struct PlayerDrag {
    static constexpr float SCREEN_WIDTH = 720.f;
    static constexpr float SCREEN_HEIGHT = 1280.f;
    /// Fastest drag, pixels a second: a player's unhurried swipe.
    static constexpr float MAX_SPEED = 300.f;
    static constexpr float FRAME = 1.f / 60.f;
    /// Closest a press comes to the screen's sides.
    static constexpr float EDGE = 10.f;
    /// Height of the press: the lower play field, above the cannon and clear of every button.
    static constexpr float PRESS_Y = 420.f;

    glm::vec2 from{0.f};
    glm::vec2 to{0.f};

    /// A drag of `dx` pixels, placed so that both ends lie on the screen (centred on it, or
    /// against a side when that is not possible); longer drags are cut to the screen's width.
    static PlayerDrag Across(float dx, float y = PRESS_Y);
    /// Both ends on the screen, away from its sides.
    bool InsideScreen() const;
    /// Frames of movement between the press frame and the release frame at MAX_SPEED or slower.
    int MoveFrames() const;
    /// Feeds the drag to the engine's pointer input: the press, one frame; each move, one frame;
    /// the release, one frame. `tick` runs one frame of 1/60 s.
    template <class Tick>
    void Play(Tick&& tick) const {
        Play(tick, [] {});
    }
    /// The same, with `held` run once after the press frame while the pointer is still down.
    template <class Tick, class Held>
    void Play(Tick&& tick, Held&& held) const {
        Press();
        tick();
        held();
        const int frames = MoveFrames();
        for (int i = 1; i <= frames; ++i) {
            MoveTo(i, frames);
            tick();
        }
        Release();
        tick();
    }

private:
    void Press() const;
    void MoveTo(int step, int steps) const;
    void Release() const;
};

/// The winning drags of the shipped levels, by scene; empty when the file cannot be read.
/// A line is "SCENE DX DX ..."; `#` starts a comment.
std::map<std::string, std::vector<float>> ReadLevelDrags(const std::filesystem::path& file);
/// support/data/shipped-level-drags.txt of the source tree.
std::filesystem::path ShippedLevelDragsFile();
/// One line of that file.
std::string LevelDragsLine(const std::string& scene, const std::vector<float>& drags);

}  // namespace TestSupport
