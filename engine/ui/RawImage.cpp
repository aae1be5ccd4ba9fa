/*
 * Draws a texture, loaded from a file path on first use or handed over through SetTexture, as one
 * tinted quad over the element's rectangle.
 */
#include "engine/ui/RawImage.h"

#include "engine/io/Log.h"

namespace Engine {

void RawImage::Reflect(FieldList& f) {
    Graphic::Reflect(f);
    f.Field("m_texture", &RawImage::m_texture).Field("m_uvRect", &RawImage::m_uvRect);
}
ENGINE_REGISTER_COMPONENT(RawImage, "RawImage");

const std::shared_ptr<Texture2D>& RawImage::texture() const {
    if (!m_set && m_loadedPath != m_texture.path) {
        // Remembered before loading, so a failed path is not retried on each call, while a changed
        // path loads again.
        m_loadedPath = m_texture.path;
        m_loaded = nullptr;
        if (!m_texture.empty()) {
            std::string error;
            m_loaded = Texture2D::Load(m_texture.path, &error);
            if (!m_loaded) {
                Log::Error("raw image on '" + name() + "': " + error +
                           "; drawing the missing-texture checker");
                m_loaded = Texture2D::Missing();
            }
        }
    }
    return m_loaded;
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    m_loaded = std::move(texture);
    // From here on texture() ignores the path field, even when the texture given is null.
    m_set = true;
}

void RawImage::Populate(UIDrawList& list, const RectTransform::Frame& frame, float ppu,
                        float alpha) const {
    Color c = m_color;
    c.a *= alpha;
    const UIRect r = frame.local;
    // The uv rectangle is a corner plus a size: (0.5, 0, 0.5, 1) samples from (0.5, 0) to (1, 1).
    UIQuad& q = list.AddRect(ToScreen(frame, ppu, r.min), ToScreen(frame, ppu, r.max()),
                             {m_uvRect.x, m_uvRect.y},
                             {m_uvRect.x + m_uvRect.z, m_uvRect.y + m_uvRect.w}, c, texture());
    q.sourceId = gameObject()->GetInstanceID();
}

}  // namespace Engine
