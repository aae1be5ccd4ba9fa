#pragma once
// An image: a sprite (or plain colour without one) drawn in the element's rectangle, tinted by
// its colour. A filled image shows only `m_fillAmount` (0..1) of itself, cut horizontally,
// vertically or radially (clockwise from the top).

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    static void Reflect(FieldList& f);

    /// The sprite drawn (its pixel rectangle of its texture); null draws the plain colour.
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    float fillAmount() const { return m_fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    Type type() const { return m_type; }
    void SetType(Type t) { m_type = t; }

    void Populate(UIDrawList& list, const RectTransform::Frame& frame, float pixelsPerUnit,
                  float alpha) const override;

    /// In files a texture path or a sprite record (see engine/render/Sprite.h).
    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    /// 0: fill from the left (bottom); 1: from the right (top). Unused for radial fills.
    int m_fillOrigin = 0;
    float m_fillAmount = 1.f;
    bool m_preserveAspect = false;
};

}  // namespace Engine
