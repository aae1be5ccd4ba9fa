#pragma once
// Draws the level's rail (the spline on this object, on which the cannon rides) as a line when
// it is created: `m_resolution` steps along the rail, from its start to its end, in world space,
// `m_lineThickness` wide. Adds a line renderer when the object has none. Main thread only.

#include "engine/scene/Component.h"

namespace Engine {
class FieldList;
}

class SplineDrawer : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Awake() override;

    // Editor-set.
    int m_resolution = 32;
    float m_lineThickness = 0.1f;
};
