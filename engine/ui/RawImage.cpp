#include "engine/ui/RawImage.h"

#include "engine/ui/Sprite.h"

namespace Engine {

void RawImage::Reflect(FieldList& f) {
    Graphic::Reflect(f);
    f.Field("m_texture", &RawImage::m_texture).Field("m_uvRect", &RawImage::m_uvRect);
}
ENGINE_REGISTER_COMPONENT(RawImage, "RawImage");

const std::shared_ptr<Texture2D>& RawImage::texture() const {
    if (!m_set && m_loadedPath != m_texture.path) {
        m_loadedPath = m_texture.path;
        m_loaded = m_texture.empty() ? nullptr : Sprite::Load(m_texture.path)->texture;
    }
    return m_loaded;
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    m_loaded = std::move(texture);
    m_set = true;
}

void RawImage::Populate(UIDrawList& list, const RectTransform::Frame& frame, float ppu, float alpha) const {
    Color c = m_color;
    c.a *= alpha;
    const UIRect r = frame.local;
    UIQuad& q = list.AddRect(ToScreen(frame, ppu, r.min), ToScreen(frame, ppu, r.max()),
                             {m_uvRect.x, m_uvRect.y}, {m_uvRect.x + m_uvRect.z, m_uvRect.y + m_uvRect.w}, c,
                             texture());
    q.sourceId = gameObject()->GetInstanceID();
}

}  // namespace Engine
