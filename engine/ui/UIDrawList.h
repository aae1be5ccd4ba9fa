#pragma once
// What the UI draws in one frame: textured, coloured quads in screen pixels (origin bottom-left),
// in drawing order. Glyphs are quads on the font atlas (white with coverage in alpha), so one
// textured, alpha-blended pass draws everything. A renderer back end consumes the list; tests
// read it without a GPU.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace Engine {

class GameObject;

struct UIQuad {
    /// Corners in pixels: lower-left, lower-right, upper-right, upper-left.
    glm::vec2 position[4];
    /// Texture coordinates of the same corners (v up: 0 is the image's lowest row).
    glm::vec2 uv[4];
    /// Tint including every canvas-group alpha above the graphic.
    Color color;
    /// Null draws the plain colour.
    std::shared_ptr<Texture2D> texture;
    /// Scissor rectangle in pixels (x, y, width, height); width < 0 draws unclipped.
    glm::vec4 clip{0.f, 0.f, -1.f, -1.f};
    /// Instance id of the object that drew it (for tests and debugging).
    int sourceId = 0;
    bool isGlyph = false;
};

struct UIDrawList {
    std::vector<UIQuad> quads;
    void Clear() { quads.clear(); }
    /// Adds an axis-aligned quad covering `min`..`max` with the uv rectangle `uvMin`..`uvMax`.
    UIQuad& AddRect(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
                    const glm::vec2& uvMax, const Color& color,
                    std::shared_ptr<Texture2D> texture) {
        UIQuad q;
        q.position[0] = min;
        q.position[1] = {max.x, min.y};
        q.position[2] = max;
        q.position[3] = {min.x, max.y};
        q.uv[0] = uvMin;
        q.uv[1] = {uvMax.x, uvMin.y};
        q.uv[2] = uvMax;
        q.uv[3] = {uvMin.x, uvMax.y};
        q.color = color;
        q.texture = std::move(texture);
        quads.push_back(std::move(q));
        return quads.back();
    }
};

}  // namespace Engine
