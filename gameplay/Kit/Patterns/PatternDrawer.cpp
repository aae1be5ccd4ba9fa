/*
 * Runs once at start and hands MakeKitLine two world-space points for each position movement on
 * the object. Other movement types, splines included, get no line.
 */
#include "gameplay/Kit/Patterns/PatternDrawer.h"

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "gameplay/Kit/Patterns/PatternMovement.h"
#include "gameplay/Kit/Splines/KitLine.h"

namespace TNGameplay {

ENGINE_REGISTER_COMPONENT(PatternDrawer, "TNGameplay.PatternDrawer");

void PatternDrawer::Reflect(Engine::FieldList& f) {
    f.Field("m_lineRenderTemplate", &PatternDrawer::m_lineRenderTemplate)
        .Field("m_lineMat", &PatternDrawer::m_lineMat)
        .Field("m_lineCurve", &PatternDrawer::m_lineCurve);
}

void PatternDrawer::Start() {
    for (PatternMovement* movement : gameObject()->GetComponents<PatternMovement>()) {
        // Only for this type are the start and end values points in space; for rotation and scale
        // they are angles or factors.
        if (movement->PatternType() != PatternMovement::TYPE::POSITION) continue;
        // The ends are local positions of the moved object: drawn where it goes, in the world.
        const Engine::Transform* parent = movement->MovementTransform()->parent();
        // Without a parent, local and world positions are the same, so the point passes through
        // unchanged.
        auto world = [parent](const glm::vec3& p) {
            return parent ? parent->TransformPoint(p) : p;
        };
        MakeKitLine(transform(), m_lineRenderTemplate.Get(), m_lineMat, m_lineCurve,
                    {world(movement->Initial()), world(movement->End())});
    }
}

}  // namespace TNGameplay
