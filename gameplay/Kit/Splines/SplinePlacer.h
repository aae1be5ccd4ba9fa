#pragma once
// Places ceil(density) copies of an object along a kit spline when it starts, at t = k / density
// (k = 0, 1, ...), as children of this object, optionally turned to face along the spline with
// one of this object's axes as their up. Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
class GameObject;
}  // namespace Engine

namespace TNGameplay {

class Spline;

class SplinePlacer : public Engine::Behaviour {
public:
    enum class DirectionVector { UP = 0, DOWN = 1, FORWARD = 2, BACKWARD = 3, LEFT = 4, RIGHT = 5 };

    static void Reflect(Engine::FieldList& f);
    /// Logs "Spline is null" or "Object to spawn on spline is null" and places nothing without
    /// them; places nothing for a density of 0 or less.
    void Start() override;

    // Editor-set.
    Engine::Ref<Spline> m_spline;
    float m_density = 3.f;
    Engine::Ref<Engine::GameObject> m_objectToSpawn;
    bool m_faceDirection = false;
    DirectionVector m_rotationDirection = DirectionVector::UP;
};

}  // namespace TNGameplay
