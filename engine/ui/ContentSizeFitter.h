#pragma once
// Sizes its element to the preferred size of what it holds (the layout group or text on the same
// object) along the chosen axes, in each layout pass before the group lays out its children.

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class ContentSizeFitter final : public Behaviour {
public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 1 };
    static void Reflect(FieldList& f);
    void Fit();

    FitMode m_horizontalFit = FitMode::Unconstrained;
    FitMode m_verticalFit = FitMode::PreferredSize;
};

}  // namespace Engine
