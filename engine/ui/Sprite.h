#pragma once
// A sprite: a texture and the part of it to show (uv rectangle in 0..1, v up). Sprites load by
// asset path ("Sprites/button.png"); a missing or undecodable image gives the missing-texture
// checker, so the fault is visible rather than an empty hole.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Texture2D.h"

namespace Engine {

struct Sprite {
    std::shared_ptr<Texture2D> texture;
    /// x, y, width, height of the shown part in texture coordinates.
    glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};
    std::string path;
    /// True when the image could not be loaded and `texture` is the checker.
    bool missing = false;

    /// Loads (once per path, cached for the process) by asset path. Never null.
    static std::shared_ptr<Sprite> Load(const std::string& assetPath);
    /// A sprite showing a whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);
    /// Pixel size of the shown part.
    glm::vec2 PixelSize() const;
};

}  // namespace Engine
