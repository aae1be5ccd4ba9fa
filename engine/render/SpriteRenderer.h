/*
 * Holds a sprite, a tint and two flip flags, and derives a quad mesh and a material from them on
 * demand. The setters just store their value: the quad is rebuilt whenever bounds or draws are
 * asked for, so there is no changed flag to maintain.
 */
#pragma once
// A textured quad in the world (arrows, markers): a sprite tinted by the renderer's colour,
// drawn blended and two-sided.

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    static void Reflect(FieldList& f);

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    Color color() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool f) { m_flipX = f; }
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool f) { m_flipY = f; }

    const char* DefaultShaderName() const override { return "Sprites/Default"; }
    Bounds bounds() const override;
    void CollectDraws(RenderQueue& queue, const Camera& camera) override;

    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::White();
    bool m_flipX = false;
    bool m_flipY = false;

private:
    void BuildQuad() const;
    // Mutable because the const bounds() rebuilds it. The queued draw item holds this same mesh,
    // not a copy.
    mutable std::shared_ptr<Mesh> m_quad = Mesh::Create("Sprite");
    // Null until the first CollectDraws() with a sprite, then reused.
    std::shared_ptr<Material> m_drawMaterial;
};

}  // namespace Engine
