#pragma once
// A raw image: a whole texture (or a part, by uv rectangle) drawn in the element's rectangle.
// Textures made at run time (downloaded images, video frames) are set with SetTexture.

#include <memory>

#include "engine/ui/Graphic.h"

namespace Engine {

class RawImage final : public Graphic {
public:
    static void Reflect(FieldList& f);

    /// The texture drawn; a file texture loads on first use (the checker when it fails).
    const std::shared_ptr<Texture2D>& texture() const;
    void SetTexture(std::shared_ptr<Texture2D> texture);
    glm::vec4 uvRect() const { return m_uvRect; }
    void SetUVRect(const glm::vec4& r) { m_uvRect = r; }

    void Populate(UIDrawList& list, const RectTransform::Frame& frame, float pixelsPerUnit,
                  float alpha) const override;

    AssetPath m_texture;
    glm::vec4 m_uvRect{0.f, 0.f, 1.f, 1.f};

private:
    mutable std::shared_ptr<Texture2D> m_loaded;
    mutable std::string m_loadedPath;
    mutable bool m_set = false;
};

}  // namespace Engine
