/*
 * Draws a sprite as a four-vertex quad. BuildQuad() rewrites the shared m_quad from the current
 * sprite, colour and flips; bounds() and CollectDraws() each call it first, so neither depends on
 * the other having run. CollectDraws() then pairs the quad with a private material holding the
 * sprite's texture.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderBackend.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer, "SpriteRenderer");

void SpriteRenderer::Reflect(FieldList& f) {
    Renderer::Reflect(f);
    f.Field("sprite", &SpriteRenderer::m_sprite)
        .Field("color", &SpriteRenderer::m_color)
        .Field("flipX", &SpriteRenderer::m_flipX)
        .Field("flipY", &SpriteRenderer::m_flipY);
}

void SpriteRenderer::BuildQuad() const {
    m_quad->Clear();
    if (!m_sprite) return;
    const glm::vec2 size = m_sprite->size();
    // Puts the pivot at the local origin. For size 2 x 1 and pivot (0.5, 0.5), lo is (-1, -0.5)
    // and hi is (1, 0.5).
    const glm::vec2 lo = -m_sprite->pivot() * size, hi = lo + size;
    const Texture2D& tex = *m_sprite->texture();
    const glm::vec4 r = m_sprite->rect();
    // At least 1, so a texture without pixels does not cause a division by zero.
    const float tw = static_cast<float>(std::max(tex.width(), 1)),
                th = static_cast<float>(std::max(tex.height(), 1));
    float u0 = r.x / tw, u1 = (r.x + r.z) / tw, v0 = r.y / th, v1 = (r.y + r.w) / th;
    // Flipping swaps texture coordinates and leaves the corners alone, so the quad keeps its place
    // even with an off-centre pivot.
    if (m_flipX) std::swap(u0, u1);
    if (m_flipY) std::swap(v0, v1);
    m_quad->SetVertices({{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}});
    m_quad->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    m_quad->SetUVs(0, {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}});
    m_quad->SetColors(std::vector<Color>(4, m_color));
    m_quad->SetTriangles(std::vector<std::uint32_t>{0, 2, 3, 0, 3, 1});
}

Bounds SpriteRenderer::bounds() const {
    if (!m_sprite) return Renderer::bounds();
    BuildQuad();
    return m_quad->bounds().Transformed(transform()->localToWorldMatrix());
}

void SpriteRenderer::CollectDraws(RenderQueue& queue, const Camera&) {
    if (!m_sprite) return;
    BuildQuad();
    // The texture comes from the sprite: draw with a copy of the material that carries it.
    const std::shared_ptr<Material> base = m_materials.empty() ? nullptr : m_materials.front();
    if (!m_drawMaterial) m_drawMaterial = Material::Create(DefaultShaderName());
    // Copied afresh on every call, so edits to the base material show up, while the sprite's
    // texture never gets written into a material other renderers may share.
    if (base)
        *m_drawMaterial = *base;
    else
        *m_drawMaterial = Material(DefaultShaderName());
    m_drawMaterial->SetMainTexture(m_sprite->texture());
    DrawItem item;
    item.mesh = m_quad;
    item.material = m_drawMaterial;
    item.model = transform()->localToWorldMatrix();
    item.sortingOrder = m_sortingOrder;
    queue.Add(std::move(item));
}

}  // namespace Engine
