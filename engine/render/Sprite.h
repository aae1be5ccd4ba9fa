#pragma once
// Part of a texture shown as a quad in the world: a pixel rectangle, a pivot and a pixels-per-
// unit scale. In scene files a texture's asset path ("Textures/arrow.png") or a record
// {"texture": "...", "pixelsPerUnit": 100, "pivot": [0.5, 0.5]}; a texture that cannot be loaded
// gives the magenta missing-texture checker (reported with the file).

#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class Sprite {
public:
    Sprite(std::shared_ptr<Texture2D> texture, glm::vec4 rect, glm::vec2 pivot,
           float pixelsPerUnit);
    /// The whole texture, pivot in the middle, 100 pixels per unit.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
    /// x, y, width, height in pixels of the texture (origin bottom-left).
    glm::vec4 rect() const { return m_rect; }
    /// Normalised within the rectangle; (0.5, 0.5) is the centre.
    glm::vec2 pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    /// Size in world units.
    glm::vec2 size() const;

private:
    std::shared_ptr<Texture2D> m_texture;
    glm::vec4 m_rect;
    glm::vec2 m_pivot;
    float m_pixelsPerUnit;
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Read(std::shared_ptr<Sprite>& dst, const Json& j, LoadContext& ctx,
                     const std::string& path);
    static void Copy(std::shared_ptr<Sprite>& dst, const std::shared_ptr<Sprite>& src,
                     CloneContext&) {
        dst = src;
    }
};

}  // namespace Engine
