#pragma once
// A scroll view: dragging moves the content inside the viewport along the enabled axes. Clamped
// movement keeps the content covering the viewport (content smaller than the viewport stays at
// its top/left); with inertia the content keeps moving after release and slows down by
// `m_decelerationRate` per second. Normalised positions run 0..1: (0, 0) shows the content's
// lower-left corner, (0, 1) its top.

#include "engine/scene/Event.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class ScrollRect final : public Behaviour,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Clamped = 1 };
    static void Reflect(FieldList& f);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void LateUpdate() override;

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(const glm::vec2& p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) {
        SetNormalizedPosition({normalizedPosition().x, v});
    }
    glm::vec2 velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = glm::vec2(0.f); }

    /// Raised with the normalised position whenever the content moved.
    Event<glm::vec2> onValueChanged;

    Ref<RectTransform> m_content;
    /// The visible area; this element's own rectangle when unset.
    Ref<RectTransform> m_viewport;
    bool m_horizontal = false;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Clamped;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;

private:
    RectTransform* Viewport() const;
    /// Moves the content by `delta` canvas units, clamped; returns the movement applied.
    glm::vec2 MoveContent(glm::vec2 delta);
    glm::vec2 m_velocity{0.f};
    bool m_dragging = false;
};

}  // namespace Engine
