#pragma once
// Base of the layout groups: they place and size their active children inside their own
// rectangle less the padding, each layout pass (before the pointer is tested and before drawing).
// Children are anchored to the group's upper-left corner; their pivots are kept.

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

class LayoutGroup : public Behaviour {
public:
    static void Reflect(FieldList& f);

    /// Places the children now.
    virtual void SetLayout() = 0;
    /// Size the children need along an axis, padding included (canvas units).
    virtual float PreferredSize(int axis) const = 0;

    /// Children taking part, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

    /// left, right, top, bottom.
    glm::vec4 m_padding{0.f};
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;

protected:
    /// Moves `child` so its rectangle spans `pos` (offset from the group's upper-left corner,
    /// y downwards) with `size`.
    void Place(RectTransform& child, const glm::vec2& pos, const glm::vec2& size) const;
};

}  // namespace Engine
