#include "gameplay/Levels/SplineDrawer.h"

#include <vector>

#include "engine/math/Spline.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"

ENGINE_REGISTER_COMPONENT(SplineDrawer, "SplineDrawer");

void SplineDrawer::Reflect(Engine::FieldList& f) {
    f.Field("m_resolution", &SplineDrawer::m_resolution)
        .Field("m_lineThickness", &SplineDrawer::m_lineThickness);
}

void SplineDrawer::Awake() {
    auto* line = GetComponent<Engine::LineRenderer>();
    if (!line) line = gameObject()->AddComponent<Engine::LineRenderer>();
    line->SetWidthMultiplier(m_lineThickness);
    line->SetUseWorldSpace(true);
    std::vector<glm::vec3> points;
    auto* rail = GetComponent<Engine::Spline>();
    if (rail && m_resolution > 0) {
        // One point more than the steps, so the line reaches the rail's end: the cannon rides
        // to the very end and the player must see the rail there.
        points.reserve(static_cast<std::size_t>(m_resolution) + 1);
        for (int i = 0; i <= m_resolution; ++i)
            points.push_back(rail->GetWorldPositionAtFraction(static_cast<float>(i) /
                                                              static_cast<float>(m_resolution)));
    }
    line->SetPositions(std::move(points));
}
