/*
 * Scrolls content inside a viewport by dragging, by inertia or by a normalised position set from
 * code. These paths meet in MoveContent, which applies the axis switches and the clamp, moves the
 * content, raises onValueChanged and returns the shift really made. OnDrag turns that shift into a
 * velocity, and LateUpdate plays it out once the drag has ended. Rectangles are compared in canvas
 * units so that scaled parents don't matter.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void ScrollRect::Reflect(FieldList& f) {
    f.Field("m_content", &ScrollRect::m_content)
        .Field("m_viewport", &ScrollRect::m_viewport)
        .Field("m_horizontal", &ScrollRect::m_horizontal)
        .Field("m_vertical", &ScrollRect::m_vertical)
        .Field("m_movementType", &ScrollRect::m_movementType)
        .Field("m_inertia", &ScrollRect::m_inertia)
        .Field("m_decelerationRate", &ScrollRect::m_decelerationRate);
}
ENGINE_REGISTER_COMPONENT(ScrollRect, "ScrollRect");

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = m_viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::MoveContent(glm::vec2 delta) {
    RectTransform* content = m_content.Get();
    RectTransform* view = Viewport();
    if (!content || !view) return glm::vec2(0.f);
    if (!m_horizontal) delta.x = 0.f;
    if (!m_vertical) delta.y = 0.f;
    const glm::vec2 scale = content->CanvasScale();
    if (m_movementType == MovementType::Clamped) {
        const UIRect c = content->CanvasRect();
        const UIRect v = view->CanvasRect();
        // Allowed shift per axis: content's lower-left may go from (viewMax - contentSize) to
        // viewMin when it is larger than the view; a smaller content keeps its top-left at the
        // view's top-left.
        for (int axis = 0; axis < 2; ++axis) {
            float lo, hi;
            if (c.size[axis] > v.size[axis]) {
                // With a view from 0 to 100 and content 300 long, the content's lower edge may lie
                // between -200 and 0. From -190, a delta of -30 is cut to -10.
                lo = v.max()[axis] - c.size[axis];
                hi = v.min[axis];
            } else {
                lo = hi = axis == 0 ? v.min[axis] : v.max()[axis] - c.size[axis];
            }
            const float target = std::clamp(c.min[axis] + delta[axis], lo, hi);
            delta[axis] = target - c.min[axis];
        }
    }
    // Content held at its limit raises no event.
    if (delta == glm::vec2(0.f)) return delta;
    // Canvas units to the content's parent's units.
    const glm::vec3 own = content->transform()->localScale();
    // Dividing the accumulated scale by the content's own leaves its parents' scale, the one its
    // position is measured in. Zero scales are replaced by 1 to avoid dividing by zero.
    glm::vec2 parentScale = scale / glm::vec2(own.x == 0 ? 1 : own.x, own.y == 0 ? 1 : own.y);
    parentScale =
        glm::vec2(parentScale.x == 0 ? 1 : parentScale.x, parentScale.y == 0 ? 1 : parentScale.y);
    content->SetAnchoredPosition(content->anchoredPosition() + delta / parentScale);
    onValueChanged.Invoke(normalizedPosition());
    return delta;
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    m_dragging = true;
    // Pressing into a drag stops any glide left from the last one.
    m_velocity = glm::vec2(0.f);
}

void ScrollRect::OnDrag(PointerEventData& data) {
    const float s = Canvas::ScaleFactorOf(GetComponentInParent<Canvas>());
    // The pointer delta is in pixels, while MoveContent expects canvas units.
    const glm::vec2 moved = MoveContent(data.delta / s);
    const float dt = Time::UnscaledDeltaTime();
    // Speed comes from the movement applied, so dragging against the limit leaves none to glide
    // with. A zero time step keeps the previous speed.
    if (dt > 0.f) m_velocity = moved / dt;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    m_dragging = false;
}

void ScrollRect::LateUpdate() {
    if (m_dragging || !m_inertia || m_velocity == glm::vec2(0.f)) return;
    const float dt = Time::UnscaledDeltaTime();
    const glm::vec2 moved = MoveContent(m_velocity * dt);
    for (int axis = 0; axis < 2; ++axis) {
        // Stopped by the clamp: no more speed along that axis.
        if (std::abs(moved[axis]) < std::abs(m_velocity[axis] * dt) * 0.5f) m_velocity[axis] = 0.f;
    }
    // The rate is the fraction of speed left after one second, whatever the frame rate: at 0.135,
    // a speed of 1000 falls to 135.
    m_velocity *= std::pow(std::clamp(m_decelerationRate, 0.f, 1.f), dt);
    // Decay alone would approach zero without reaching it, so speeds under 1 canvas unit per
    // second end the glide.
    if (glm::length(m_velocity) < 1.f) m_velocity = glm::vec2(0.f);
}

glm::vec2 ScrollRect::normalizedPosition() const {
    RectTransform* content = m_content.Get();
    RectTransform* view = Viewport();
    if (!content || !view) return glm::vec2(0.f);
    const UIRect c = content->CanvasRect();
    const UIRect v = view->CanvasRect();
    glm::vec2 out(0.f);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = c.size[axis] - v.size[axis];
        // Content that doesn't exceed the view has no range to divide by and reports its resting
        // place, left and top.
        out[axis] = range > 0.f ? (v.min[axis] - c.min[axis]) / range : (axis == 0 ? 0.f : 1.f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& p) {
    RectTransform* content = m_content.Get();
    RectTransform* view = Viewport();
    if (!content || !view) return;
    const UIRect c = content->CanvasRect();
    const UIRect v = view->CanvasRect();
    glm::vec2 delta(0.f);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = c.size[axis] - v.size[axis];
        if (range <= 0.f) continue;
        // The inverse of normalizedPosition(): with a view starting at 0 and a range of 200, a
        // position of 0.25 puts the content's lower edge at -50.
        const float wantMin = v.min[axis] - std::clamp(p[axis], 0.f, 1.f) * range;
        delta[axis] = wantMin - c.min[axis];
    }
    const bool h = m_horizontal, vv = m_vertical;
    m_horizontal = m_vertical = true;  // setting by code is not limited to the drag axes
    MoveContent(delta);
    m_horizontal = h;
    m_vertical = vv;
}

}  // namespace Engine
