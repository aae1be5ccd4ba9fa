/*
 * Spawns copies of an object along a spline once, at start, parented to the placer and optionally
 * turned by the spline's velocity. The density is the number of steps over the whole spline, not
 * per unit of length, so a longer spline spaces its copies further apart.
 */
#include "gameplay/Kit/Splines/SplinePlacer.h"

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "gameplay/Kit/Splines/Spline.h"
#include "gameplay/Kit/Splines/UpDirection.h"

namespace TNGameplay {

ENGINE_REGISTER_COMPONENT(SplinePlacer, "TNGameplay.SplinePlacer");

void SplinePlacer::Reflect(Engine::FieldList& f) {
    f.Field("m_spline", &SplinePlacer::m_spline)
        .Field("m_density", &SplinePlacer::m_density)
        .Field("m_objectToSpawn", &SplinePlacer::m_objectToSpawn)
        .Field("m_faceDirection", &SplinePlacer::m_faceDirection)
        .Field("m_rotationDirection", &SplinePlacer::m_rotationDirection);
}

void SplinePlacer::Start() {
    Spline* spline = m_spline.Get();
    Engine::GameObject* original = m_objectToSpawn.Get();
    if (!spline) Engine::Log::Error("Spline is null");
    if (!original) Engine::Log::Error("Object to spawn on spline is null");
    // NaN is refused too: the loop below would never start anyway, but say so plainly.
    if (!spline || !original || !(m_density > 0.f)) return;
    // Density 4 places copies at t = 0, 0.25, 0.5 and 0.75, and 2.5 places three, at 0, 0.4 and
    // 0.8. Since t stays below 1, a closed spline does not get a second copy on its first knot.
    for (int k = 0; static_cast<float>(k) < m_density; ++k) {
        const float t = static_cast<float>(k) / m_density;
        // glm::quat takes w first, so this is the identity rotation.
        Engine::GameObject* copy = Engine::Instantiate(original, spline->GetPoint(t),
                                                       glm::quat(1.f, 0.f, 0.f, 0.f), transform());
        if (!copy || !m_faceDirection) continue;
        copy->transform()->LookAt(transform()->localPosition() + spline->GetVelocity(t),
                                  UpDirection(*transform(), static_cast<int>(m_rotationDirection)));
    }
}

}  // namespace TNGameplay
