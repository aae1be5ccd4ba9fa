#pragma once
// The rectangle of a UI element, kept beside its Transform. Anchors (fractions of the parent's
// rectangle) give a reference area; the pivot (a fraction of this rectangle) is placed at the
// anchor reference point plus the anchored position, and the size is the anchor area's size plus
// the size delta. Units are canvas units (screen pixels divided by the canvas scale factor),
// origin bottom-left, y up.
//
// The anchored position is the Transform's local position (x, y): moving either moves the
// element, so transform animations and UI code agree. The local scale (x, y) scales the element
// and its children about its pivot. Rotation is not applied to UI rectangles.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class Canvas;

/// Axis-aligned rectangle: position of the lower-left corner and size.
struct UIRect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const UIRect&) const = default;
};

class RectTransform final : public Component {
public:
    static void Reflect(FieldList& f);
    /// A new child object whose rectangle stretches over the given fraction of its parent's
    /// (no offsets): how code-built panels lay out their parts.
    static GameObject* CreateStretched(const char* name, Transform* parent, glm::vec2 anchorMin,
                                       glm::vec2 anchorMax);
    void Awake() override { ApplyPendingPosition(); }

    glm::vec2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(const glm::vec2& v) { m_anchorMin = v; }
    glm::vec2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(const glm::vec2& v) { m_anchorMax = v; }
    glm::vec2 pivot() const { return m_pivot; }
    void SetPivot(const glm::vec2& v) { m_pivot = v; }
    glm::vec2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(const glm::vec2& v) { m_sizeDelta = v; }
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& p);
    /// Offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(const glm::vec2& v);
    void SetOffsetMax(const glm::vec2& v);
    /// Sets the size along one axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Anchors to the parent's corners with zero offsets (fills the parent).
    void Stretch();

    /// The rectangle relative to the pivot, unscaled (Unity's `rect`).
    UIRect rect() const;
    /// The rectangle in canvas units of the root canvas, scales applied.
    UIRect CanvasRect() const;
    /// The rectangle in screen pixels (origin bottom-left).
    UIRect ScreenRect() const;
    /// Accumulated local scale of this element and its parents (x, y).
    glm::vec2 CanvasScale() const;

    /// Placement of this element: the canvas position of its pivot, its accumulated scale and
    /// its local rectangle around the pivot. Computed from the parents on each call.
    struct Frame {
        glm::vec2 origin{0.f};
        glm::vec2 scale{1.f};
        UIRect local;
    };
    Frame ComputeFrame() const;

    /// The root canvas above (or on) this element; null when it is not under a canvas.
    Canvas* RootCanvas() const;

    // Editor-set fields.
    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_sizeDelta{100.f};
    /// Read from files only; the value then lives in the Transform (see above). NaN when unset.
    glm::vec2 m_anchoredPosition{NAN_VALUE, NAN_VALUE};

private:
    static constexpr float NAN_VALUE = __builtin_nanf("");
    void ApplyPendingPosition() const;
    /// Size of the parent's rectangle frame (the screen canvas for a root canvas).
    Frame ParentFrame() const;
};

}  // namespace Engine
