#pragma once
// Overrides how a layout group sizes one child: preferred sizes in canvas units (negative:
// unset, the child's own size or text size is used), or leaving the child out altogether.

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class RectTransform;

class LayoutElement final : public Behaviour {
public:
    static void Reflect(FieldList& f);

    /// The preferred size of a child along an axis (0 = x, 1 = y) as the layout groups see it:
    /// a LayoutElement's value, else a text's or a nested group's preferred size, else its
    /// current rectangle size.
    static float PreferredSize(const RectTransform& child, int axis);
    /// Whether a child takes part in its parent's layout (active, not ignored).
    static bool Participates(const RectTransform& child);

    bool m_ignoreLayout = false;
    float m_preferredWidth = -1.f;
    float m_preferredHeight = -1.f;
};

}  // namespace Engine
