#pragma once
// Carries an object along a rail spline (kinematic, tagged "OnRails") until it is cut: the
// first slice request turns the rail mover off for good and hands the body to the simulation.
// Rails lie in the z = 0 plane; the object keeps the depth it had when it started riding.

#include "engine/math/Spline.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SplineController.h"

class OnRailSiceable final : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    /// Releases the object from its rail: the controller stops, the body becomes dynamic and
    /// untagged, and this mover is disabled. Safe to call repeatedly.
    void TurnOff();

    Engine::SplineController* splineController() const { return m_splineController.Get(); }
    Engine::Rigidbody* rigidBody() const { return m_rigidBody.Get(); }

    // Editor-set.
    Engine::Ref<Engine::Spline> m_spline;
    /// World units per second along the rail.
    float m_speed = 0.f;
    bool m_splineChangesOrientation = false;
    bool m_ignoreDirection = false;
    Engine::SplineOrientationAxis m_orientationAxis = Engine::SplineOrientationAxis::Z;
    /// Degrees per second about the world forward axis; 0 for none.
    float m_rotateSpeed = 0.f;

private:
    Engine::Ref<Engine::SplineController> m_splineController;
    Engine::Ref<Engine::Rigidbody> m_rigidBody;
    float m_zValue = 0.f;
    bool m_isSiceable = false;
    bool m_started = false;
};
