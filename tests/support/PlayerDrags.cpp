/*
 * Turns a sideways drag length into pointer input and reads and writes the text lines that store
 * such lengths. Across builds the two end points, MoveFrames sets how many steps lie between them,
 * and Play feeds Press, MoveTo and Release in that order.
 */
#include "support/PlayerDrags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "support/SourcePaths.h"

namespace TestSupport {

PlayerDrag PlayerDrag::Across(float dx, float y) {
    const float widest = SCREEN_WIDTH - 2.f * EDGE;
    // The widest drag is 700 pixels: a dx of 900 becomes 700 and runs from x 10 to x 710.
    dx = std::clamp(dx, -widest, widest);
    const float start = std::clamp(SCREEN_WIDTH / 2.f - dx / 2.f, EDGE, SCREEN_WIDTH - EDGE);
    PlayerDrag drag;
    drag.from = {start, y};
    drag.to = {start + dx, y};
    return drag;
}

bool PlayerDrag::InsideScreen() const {
    for (const glm::vec2& p : {from, to})
        if (p.x < EDGE || p.x > SCREEN_WIDTH - EDGE || p.y < EDGE || p.y > SCREEN_HEIGHT - EDGE)
            return false;
    return true;
}

int PlayerDrag::MoveFrames() const {
    const float length = std::abs(to.x - from.x) + std::abs(to.y - from.y);
    // One frame covers at most 5 pixels, so 200 pixels take 40 frames and 202 take 41. The small
    // subtraction keeps float rounding from adding a frame. Zero length gives no frames, so MoveTo
    // never divides by zero.
    return static_cast<int>(std::ceil(length / (MAX_SPEED * FRAME) - 1e-4f));
}

void PlayerDrag::Press() const {
    Engine::Input::FeedPointerDown(from);
}

void PlayerDrag::MoveTo(int step, int steps) const {
    const float t = static_cast<float>(step) / static_cast<float>(steps);
    Engine::Input::FeedPointerMove(from + (to - from) * t);
}

void PlayerDrag::Release() const {
    Engine::Input::FeedPointerUp(to);
}

std::map<std::string, std::vector<float>> ReadLevelDrags(const std::filesystem::path& file) {
    std::map<std::string, std::vector<float>> drags;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string scene;
        if (!(words >> scene)) continue;
        // A scene without numbers still gets an empty entry; a repeated scene appends.
        std::vector<float>& shots = drags[scene];
        float dx = 0.f;
        while (words >> dx) shots.push_back(dx);
    }
    return drags;
}

std::filesystem::path ShippedLevelDragsFile() {
    return SourceRoot() / "tests" / "support" / "data" / "shipped-level-drags.txt";
}

std::string LevelDragsLine(const std::string& scene, const std::vector<float>& drags) {
    std::string line = scene;
    for (float dx : drags) {
        char text[32];
        std::snprintf(text, sizeof text, " %+.0f", dx);
        line += text;
    }
    return line;
}

}  // namespace TestSupport
