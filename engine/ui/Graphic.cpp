/*
 * Makes sure a graphic has a rectangle once it wakes, and answers pointer hits from that
 * rectangle's placement on screen.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"

namespace Engine {

void Graphic::Reflect(FieldList& f) {
    f.Field("m_color", &Graphic::m_color).Field("m_raycastTarget", &Graphic::m_raycastTarget);
}
ENGINE_REGISTER_COMPONENT(NonDrawingGraphic, "NonDrawingGraphic");

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

// Without a RectTransform nothing is hit. m_raycastTarget is not looked at here.
bool Graphic::Raycast(const glm::vec2& screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ScreenRect().Contains(screenPoint);
}

}  // namespace Engine
