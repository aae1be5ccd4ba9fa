/*
 * Measures and places a column of children. PreferredSize reports what the column would like to
 * occupy, while SetLayout works within the size the group already has: it settles every child's
 * size first, since the starting offset depends on their total, and then places them one after
 * another. Padding x and y apply to the width, z and w to the height, with x and z on the side
 * where placement starts.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutElement.h"

namespace Engine {

void VerticalLayoutGroup::Reflect(FieldList& f) {
    LayoutGroup::Reflect(f);
    f.Field("m_spacing", &VerticalLayoutGroup::m_spacing)
        .Field("m_childControlWidth", &VerticalLayoutGroup::m_childControlWidth)
        .Field("m_childControlHeight", &VerticalLayoutGroup::m_childControlHeight)
        .Field("m_childForceExpandWidth", &VerticalLayoutGroup::m_childForceExpandWidth)
        .Field("m_childForceExpandHeight", &VerticalLayoutGroup::m_childForceExpandHeight);
}
ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup");

float VerticalLayoutGroup::PreferredSize(int axis) const {
    const auto children = LayoutChildren();
    if (axis == 0) {
        float w = 0.f;
        for (auto* c : children) w = std::max(w, LayoutElement::PreferredSize(*c, 0));
        return w + m_padding.x + m_padding.y;
    }
    float h = 0.f;
    for (auto* c : children) h += LayoutElement::PreferredSize(*c, 1);
    // The size is unsigned, so without the empty check `size() - 1` would wrap to a huge number.
    if (!children.empty()) h += m_spacing * static_cast<float>(children.size() - 1);
    return h + m_padding.z + m_padding.w;
}

void VerticalLayoutGroup::SetLayout() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const glm::vec2 size = self->rect().size;
    const glm::vec2 inner(std::max(0.f, size.x - m_padding.x - m_padding.y),
                          std::max(0.f, size.y - m_padding.z - m_padding.w));

    std::vector<glm::vec2> sizes;
    float total = 0.f;
    for (auto* c : children) {
        glm::vec2 s = c->rect().size;
        if (m_childControlHeight) s.y = LayoutElement::PreferredSize(*c, 1);
        if (m_childControlWidth) {
            s.x = m_childForceExpandWidth ? inner.x
                                          : std::min(LayoutElement::PreferredSize(*c, 0), inner.x);
        }
        sizes.push_back(s);
        total += s.y;
    }
    total += m_spacing * static_cast<float>(children.size() - 1);
    if (m_childControlHeight && m_childForceExpandHeight && total < inner.y) {
        // Shares the leftover height equally: inner height 100 with children of 20 and 30 and
        // spacing 10 leaves 40, so they become 40 and 50.
        const float extra = (inner.y - total) / static_cast<float>(children.size());
        for (auto& s : sizes) s.y += extra;
        total = inner.y;
    }
    // The alignment value is row * 3 + column, so 5 means row 1 (middle) and column 2 (far side).
    const int col = static_cast<int>(m_childAlignment) % 3;
    const int row = static_cast<int>(m_childAlignment) / 3;
    // When the children are taller than the inner height the difference is negative, so row 1
    // overflows equally at both ends and row 2 only at the start.
    float y = m_padding.z + (inner.y - total) * (row == 0 ? 0.f : (row == 1 ? 0.5f : 1.f));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float x =
            m_padding.x + (inner.x - sizes[i].x) * (col == 0 ? 0.f : (col == 1 ? 0.5f : 1.f));
        Place(*children[i], {x, y}, sizes[i]);
        y += sizes[i].y + m_spacing;
    }
}

}  // namespace Engine
