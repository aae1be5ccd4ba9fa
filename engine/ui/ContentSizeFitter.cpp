/*
 * Resizes an element to its content's preferred size on the axes set to PreferredSize and leaves
 * the others alone.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ContentSizeFitter::Reflect(FieldList& f) {
    f.Field("m_horizontalFit", &ContentSizeFitter::m_horizontalFit)
        .Field("m_verticalFit", &ContentSizeFitter::m_verticalFit);
}
ENGINE_REGISTER_COMPONENT(ContentSizeFitter, "ContentSizeFitter");

void ContentSizeFitter::Fit() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const FitMode modes[2] = {m_horizontalFit, m_verticalFit};
    // Width is set before height is measured, so a height that depends on the width is asked for
    // after the change.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] != FitMode::PreferredSize) continue;
        // Preferred of the content itself, not this element's LayoutElement override.
        rt->SetSizeWithCurrentAnchors(axis, LayoutElement::PreferredSize(*rt, axis));
    }
}

}  // namespace Engine
