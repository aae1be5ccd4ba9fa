#pragma once
// Base of every visible UI element (image, raw image, text, and invisible touch areas). A graphic
// draws into the frame's UI draw list inside its rectangle and, when `m_raycastTarget` is set,
// can receive the pointer.

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {

class Canvas;

class Graphic : public Behaviour {
public:
    static void Reflect(FieldList& f);
    void Awake() override;

    Color color() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool v) { m_raycastTarget = v; }
    RectTransform* rectTransform() const;
    /// The nearest canvas above (or on) this graphic; null when not under a canvas.
    Canvas* canvas() const;

    /// Whether a screen-pixel point hits this graphic (inside its rectangle by default).
    virtual bool Raycast(const glm::vec2& screenPoint) const;
    /// Appends this graphic's quads; `frame` is its placement, `pixelsPerUnit` the canvas scale
    /// factor and `alpha` the combined canvas-group alpha.
    virtual void Populate(UIDrawList& list, const RectTransform::Frame& frame, float pixelsPerUnit,
                          float alpha) const {}

    Color m_color = Color::White();
    bool m_raycastTarget = true;

protected:
    /// Maps a point of the local rectangle (relative to the pivot) to screen pixels.
    static glm::vec2 ToScreen(const RectTransform::Frame& frame, float pixelsPerUnit,
                              const glm::vec2& local) {
        return (frame.origin + frame.scale * local) * pixelsPerUnit;
    }
};

/// A graphic that draws nothing and only catches the pointer over its rectangle.
class NonDrawingGraphic final : public Graphic {};

}  // namespace Engine
