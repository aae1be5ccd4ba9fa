/*
 * Holds the steps that layout groups share: choosing children, finding their preferred sizes and
 * placing them. LayoutChildren filters through LayoutElement::Participates, PreferredSize answers
 * for one child and may pass into a nested group, and Place writes the outcome into the child's
 * RectTransform.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/Transform.h"
#include "engine/ui/LayoutElement.h"

namespace Engine {

void LayoutElement::Reflect(FieldList& f) {
    f.Field("m_ignoreLayout", &LayoutElement::m_ignoreLayout)
        .Field("m_preferredWidth", &LayoutElement::m_preferredWidth)
        .Field("m_preferredHeight", &LayoutElement::m_preferredHeight);
}
ENGINE_REGISTER_COMPONENT(LayoutElement, "LayoutElement");

bool LayoutElement::Participates(const RectTransform& child) {
    const GameObject* go = child.gameObject();
    if (!go->activeInHierarchy()) return false;
    const auto* e = go->GetComponent<LayoutElement>();
    // A disabled LayoutElement counts as absent, so its ignore flag has no effect.
    return !(e && e->enabled() && e->m_ignoreLayout);
}

float LayoutElement::PreferredSize(const RectTransform& child, int axis) {
    const GameObject* go = child.gameObject();
    if (const auto* e = go->GetComponent<LayoutElement>(); e && e->enabled()) {
        const float v = axis == 0 ? e->m_preferredWidth : e->m_preferredHeight;
        // Zero is a real override; a negative value falls through, separately for each axis.
        if (v >= 0.f) return v;
    }
    if (const auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled())
        return g->PreferredSize(axis);
    if (const auto* t = go->GetComponent<Text>(); t && t->enabled()) {
        return axis == 0 ? t->preferredWidth() : t->preferredHeight();
    }
    return child.rect().size[axis];
}

void LayoutGroup::Reflect(FieldList& f) {
    f.Field("m_padding", &LayoutGroup::m_padding)
        .Field("m_childAlignment", &LayoutGroup::m_childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = t->GetComponent<RectTransform>();
        if (rt && LayoutElement::Participates(*rt)) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, const glm::vec2& pos, const glm::vec2& size) const {
    child.SetAnchorMin({0.f, 1.f});
    child.SetAnchorMax({0.f, 1.f});
    child.SetSizeDelta(size);
    const glm::vec2 pivot = child.pivot();
    // With both anchors on one point the size delta is the size itself. For pos (10, 20), size
    // (100, 40) and a centred pivot the position is (60, -40); y is negated because the offset
    // runs downwards.
    child.SetAnchoredPosition({pos.x + pivot.x * size.x, -pos.y - (1.f - pivot.y) * size.y});
}

}  // namespace Engine
