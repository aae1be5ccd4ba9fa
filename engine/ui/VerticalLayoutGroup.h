#pragma once
// Stacks children top to bottom with `m_spacing` between them. With child control on an axis the
// group sets the child's size there (its preferred size, expanded to share the free space when
// forced); without it the child keeps its own size.

#include "engine/ui/LayoutGroup.h"

namespace Engine {

class VerticalLayoutGroup final : public LayoutGroup {
public:
    static void Reflect(FieldList& f);
    void SetLayout() override;
    float PreferredSize(int axis) const override;

    float m_spacing = 0.f;
    bool m_childControlWidth = true;
    bool m_childControlHeight = true;
    bool m_childForceExpandWidth = true;
    bool m_childForceExpandHeight = false;
};

}  // namespace Engine
