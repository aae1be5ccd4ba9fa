/*
 * Resolves anchors, pivot, size delta and position into rectangles in local, canvas and screen
 * space. ComputeFrame does the work and calls ParentFrame, which calls ComputeFrame on the nearest
 * parent with a rectangle, until a root canvas or the bare screen ends the climb. Nothing is
 * cached, so a change to a parent shows in the next query, and each query costs a walk up the
 * hierarchy. The position lives in the Transform; a value read from a file is moved there first by
 * ApplyPendingPosition.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/io/Check.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void RectTransform::Reflect(FieldList& f) {
    f.Field("m_anchorMin", &RectTransform::m_anchorMin)
        .Field("m_anchorMax", &RectTransform::m_anchorMax)
        .Field("m_pivot", &RectTransform::m_pivot)
        .Field("m_sizeDelta", &RectTransform::m_sizeDelta)
        .Field("m_anchoredPosition", &RectTransform::m_anchoredPosition);
}
ENGINE_REGISTER_COMPONENT(RectTransform, "RectTransform");

GameObject* RectTransform::CreateStretched(const char* name, Transform* parent, glm::vec2 anchorMin,
                                           glm::vec2 anchorMax) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta(glm::vec2(0.f));
    rect->SetAnchoredPosition(glm::vec2(0.f));
    return object;
}

void RectTransform::ApplyPendingPosition() const {
    // A file may give the anchored position as a field; it is moved into the Transform the first
    // time it matters, so the Transform stays the one place the position is kept.
    if (std::isnan(m_anchoredPosition.x)) return;
    // The method is const because getters such as anchoredPosition() trigger the move, hence the
    // cast to clear the field.
    auto* self = const_cast<RectTransform*>(this);
    Transform* t = transform();
    glm::vec3 p = t->localPosition();
    p.x = m_anchoredPosition.x;
    p.y = std::isnan(m_anchoredPosition.y) ? p.y : m_anchoredPosition.y;
    t->SetLocalPosition(p);
    // NaN marks the value as used; otherwise each later read would put the element back at its
    // file position.
    self->m_anchoredPosition = glm::vec2(NAN_VALUE);
}

glm::vec2 RectTransform::anchoredPosition() const {
    ApplyPendingPosition();
    const glm::vec3 p = transform()->localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
    // Drops a file value still waiting, which would otherwise overwrite the new position on the
    // next read.
    m_anchoredPosition = glm::vec2(NAN_VALUE);
    glm::vec3 p = transform()->localPosition();
    transform()->SetLocalPosition({v.x, v.y, p.z});
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - m_sizeDelta * m_pivot;
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + m_sizeDelta * (glm::vec2(1.f) - m_pivot);
}

void RectTransform::SetOffsetMin(const glm::vec2& v) {
    // Taken before the size changes, since offsetMin() depends on it. With pivot 0.5, size delta
    // 100 and position 0, moving the lower offset from -50 to -30 gives size delta 80 and position
    // 10, so the upper offset stays at 50.
    const glm::vec2 offset = v - offsetMin();
    m_sizeDelta -= offset;
    SetAnchoredPosition(anchoredPosition() + offset * (glm::vec2(1.f) - m_pivot));
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
    const glm::vec2 offset = v - offsetMax();
    m_sizeDelta += offset;
    // The pivot's share of the growth shifts the position, which keeps the lower-left corner where
    // it was.
    SetAnchoredPosition(anchoredPosition() + offset * m_pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    ENGINE_FAIL_COND_MSG(axis < 0 || axis > 1,
                         "SetSizeWithCurrentAnchors: the axis is 0 (horizontal) or 1 (vertical)");
    const float parentSize = ParentFrame().local.size[axis];
    // The anchor area already supplies part of the size: in a parent 800 wide with anchors 0.25
    // and 0.75 it gives 400, so a size of 500 needs a delta of 100.
    m_sizeDelta[axis] = size - parentSize * (m_anchorMax[axis] - m_anchorMin[axis]);
}

void RectTransform::Stretch() {
    m_anchorMin = glm::vec2(0.f);
    m_anchorMax = glm::vec2(1.f);
    m_sizeDelta = glm::vec2(0.f);
    SetAnchoredPosition(glm::vec2(0.f));
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (const GameObject* o = gameObject(); o; o = o->ParentObject()) {
        // The walk goes on after a match, so the outermost canvas wins over nested ones.
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    }
    return root;
}

RectTransform::Frame RectTransform::ParentFrame() const {
    // The nearest parent with a rectangle; objects without one pass their parent's through.
    for (const GameObject* o = gameObject()->ParentObject(); o; o = o->ParentObject()) {
        if (auto* rt = o->GetComponent<RectTransform>()) return rt->ComputeFrame();
    }
    // Under no rectangle: the screen in canvas units, pivot at its lower-left corner.
    Frame f;
    const glm::vec2 size = Canvas::ScreenSizeInCanvasUnits(RootCanvas());
    f.local = UIRect{glm::vec2(0.f), size};
    return f;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    const Canvas* ownCanvas = gameObject()->GetComponent<Canvas>();
    if (ownCanvas && ownCanvas->isRootCanvas()) {
        // A root canvas covers the screen whatever its fields say.
        Frame f;
        const glm::vec2 size = Canvas::ScreenSizeInCanvasUnits(ownCanvas);
        // The origin is the screen centre and the local rectangle is centred on it, so children
        // measure from a pivot in the middle.
        f.origin = size * 0.5f;
        f.local = UIRect{-size * 0.5f, size};
        return f;
    }
    const Frame parent = ParentFrame();
    const glm::vec2 amin = parent.local.min + m_anchorMin * parent.local.size;
    const glm::vec2 amax = parent.local.min + m_anchorMax * parent.local.size;
    const glm::vec2 size = (amax - amin) + m_sizeDelta;
    // Along x under a root canvas 800 wide, anchors 0.5 and 1, pivot 0, size delta -20 and
    // position 10 give an anchor area from 0 to 400, size 380 and pivot at 10, which is 410 in
    // canvas units.
    const glm::vec2 reference = amin + (amax - amin) * m_pivot;
    const glm::vec2 pivotLocal = reference + anchoredPosition();
    const glm::vec3 s = transform()->localScale();
    Frame f;
    f.scale = parent.scale * glm::vec2(s.x, s.y);
    // Uses the parent's scale without this element's own, so scaling an element leaves its pivot
    // in place.
    f.origin = parent.origin + parent.scale * pivotLocal;
    f.local = UIRect{-m_pivot * size, size};
    return f;
}

UIRect RectTransform::rect() const {
    return ComputeFrame().local;
}

UIRect RectTransform::CanvasRect() const {
    const Frame f = ComputeFrame();
    glm::vec2 a = f.origin + f.scale * f.local.min;
    glm::vec2 b = f.origin + f.scale * f.local.max();
    // A negative scale mirrors; the rectangle stays well-formed.
    return UIRect{glm::min(a, b), glm::abs(b - a)};
}

UIRect RectTransform::ScreenRect() const {
    // Canvas units times this factor are screen pixels.
    const float s = Canvas::ScaleFactorOf(RootCanvas());
    const UIRect r = CanvasRect();
    return UIRect{r.min * s, r.size * s};
}

glm::vec2 RectTransform::CanvasScale() const {
    return ComputeFrame().scale;
}

}  // namespace Engine
