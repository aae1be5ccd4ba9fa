#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Canvas::Reflect(FieldList& f) {
    f.Field("m_sortingLayerName", &Canvas::m_sortingLayerName)
        .Field("m_sortingOrder", &Canvas::m_sortingOrder)
        .Field("m_overrideSorting", &Canvas::m_overrideSorting)
        .Field("m_scaleMode", &Canvas::m_scaleMode)
        .Field("m_referenceResolution", &Canvas::m_referenceResolution)
        .Field("m_matchWidthOrHeight", &Canvas::m_matchWidthOrHeight)
        .Field("m_constantScaleFactor", &Canvas::m_constantScaleFactor);
}
ENGINE_REGISTER_COMPONENT(Canvas, "Canvas");

void Canvas::Awake() {
    static long s_next = 0;
    m_creationIndex = ++s_next;
    // Every canvas has a rectangle; add one when the file did not.
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    // The default font's glyph atlas takes ~16 ms to pack. A scene's canvases wake while the
    // scene loads, so packing it now keeps that out of the frame that first draws text.
    Font::Default();
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject()->ParentObject(); o; o = o->ParentObject()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const GameObject* o = gameObject()->ParentObject(); o; o = o->ParentObject()) {
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    }
    return root;
}

const Canvas* Canvas::SortingCanvas() const {
    for (const GameObject* o = gameObject(); o; o = o->ParentObject()) {
        auto* c = o->GetComponent<Canvas>();
        if (!c) continue;
        if (c->m_overrideSorting || c->isRootCanvas()) return c;
    }
    return this;
}

float Canvas::scaleFactor() const {
    return ScaleFactorOf(rootCanvas());
}

float Canvas::ScaleFactorOf(const Canvas* canvas) {
    if (!canvas) return 1.f;
    const Canvas* root = canvas->rootCanvas();
    float factor = 1.f;
    if (root->m_scaleMode == ScaleMode::ConstantPixelSize) {
        factor = root->m_constantScaleFactor;
    } else {
        const glm::vec2 ref = root->m_referenceResolution;
        const float w = static_cast<float>(Screen::Width());
        const float h = static_cast<float>(Screen::Height());
        if (ref.x > 0.f && ref.y > 0.f) {
            // Blending in log space keeps the factor symmetric: doubling width and halving
            // height at match 0.5 leaves it at 1.
            const float match = std::clamp(root->m_matchWidthOrHeight, 0.f, 1.f);
            const float logW = std::log2(w / ref.x);
            const float logH = std::log2(h / ref.y);
            factor = std::exp2(logW + (logH - logW) * match);
        }
    }
    // A zero or broken factor would divide by zero everywhere below.
    return (std::isfinite(factor) && factor > 1e-4f) ? factor : 1.f;
}

glm::vec2 Canvas::ScreenSizeInCanvasUnits(const Canvas* canvas) {
    const glm::vec2 px(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    return px / ScaleFactorOf(canvas);
}

glm::vec4 Canvas::SafeAreaInCanvasUnits() const {
    return Screen::SafeArea() / scaleFactor();
}

}  // namespace Engine
