/*
 * Moves an object along a spline with a controller created at run time, until TurnOff ends the
 * ride. Awake flattens the spline, and the first OnEnable takes over the body and sets up the
 * controller. LateUpdate then adds the spin and restores the depth after the rail has moved the
 * object.
 */
#include "slicing/game/OnRailSiceable.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "slicing/game/ObjectSlicerSample.h"

ENGINE_REGISTER_COMPONENT(OnRailSiceable, "OnRailSiceable");

void OnRailSiceable::Reflect(Engine::FieldList& f) {
    f.Field("m_spline", &OnRailSiceable::m_spline)
        .Field("m_speed", &OnRailSiceable::m_speed)
        .Field("m_splineChangesOrientation", &OnRailSiceable::m_splineChangesOrientation)
        .Field("m_ignoreDirection", &OnRailSiceable::m_ignoreDirection)
        .Field("m_orientationAxis", &OnRailSiceable::m_orientationAxis)
        .Field("m_rotateSpeed", &OnRailSiceable::m_rotateSpeed);
}

void OnRailSiceable::Awake() {
    Engine::Spline* spline = m_spline.Get();
    if (!spline) return;
    // Flatten the rail onto z = 0 so every object rides in the same depth plane.
    Engine::Transform* t = spline->transform();
    glm::vec3 p = t->position();
    t->SetPosition({p.x, p.y, 0.f});
    auto segment = spline->GetFirstSegment();
    if (!segment) return;
    std::optional<Engine::SplineControlPoint> point = segment->GetStartControlPoint();
    // Follows the points until none is left or one is invalid. Objects sharing a rail may each do
    // this, since setting z to 0 again changes nothing.
    while (point && point->IsValid()) {
        const glm::vec3 at = point->GetPosition();
        point->SetPosition({at.x, at.y, 0.f});
        point = spline->GetNextControlPoint(*point);
    }
}

void OnRailSiceable::OnEnable() {
    // Set up once only: enabling again must not add a second controller, record a new depth or
    // make a released body kinematic.
    if (m_started) return;
    m_started = true;
    Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>();
    if (!body) body = GetComponentInChildren<Engine::Rigidbody>();
    m_rigidBody = body;
    if (body) body->SetIsKinematic(true);
    if (m_spline) m_splineController = gameObject()->AddComponent<Engine::SplineController>();
    // Read before the controller gets its spline, because the rail itself lies at z = 0 and the
    // starting depth could otherwise be lost.
    m_zValue = transform()->position().z;
    if (body) {
        // Looked up on the body's object, which may be a child of this one; the tag goes on that
        // same object.
        m_isSiceable =
            body->GetComponent<Gorvane::ObjectSlicerSamples::ObjectSlicerSample>() != nullptr;
        if (m_isSiceable) body->gameObject()->SetTag("OnRails");
    }
    if (Engine::SplineController* c = m_splineController.Get()) {
        c->SetMoveMode(Engine::SplineMoveMode::ABSOLUTE_PRECISE);
        c->SetSpline(m_spline.Get());
        c->SetSpeed(m_speed);
        c->SetClamping(Engine::SplineClamping::PING_PONG);
        c->SetOrientationMode(m_splineChangesOrientation
                                  ? Engine::SplineOrientationMode::FOLLOW_SPLINE
                                  : Engine::SplineOrientationMode::NONE);
        c->SetIgnoreDirection(m_ignoreDirection);
        c->SetOrientationAxis(m_orientationAxis);
    }
}

// Turning about its own position changes only the orientation: 90 degrees per second over a 0.02 s
// frame adds 1.8 degrees. The rail decides x and y, while z is put back to the recorded depth.
void OnRailSiceable::LateUpdate() {
    Engine::Transform* t = transform();
    if (m_rotateSpeed != 0.f)
        t->RotateAround(t->position(), glm::vec3(0, 0, 1),
                        m_rotateSpeed * Engine::Time::DeltaTime());
    const glm::vec3 p = t->position();
    t->SetPosition({p.x, p.y, m_zValue});
}

// The tag is reset only where OnEnable had set it. Disabling this component also ends the depth
// correction, so the simulation may then move the body in z.
void OnRailSiceable::TurnOff() {
    if (Engine::SplineController* c = m_splineController.Get()) c->SetEnabled(false);
    if (Engine::Rigidbody* body = m_rigidBody.Get()) {
        body->SetIsKinematic(false);
        if (m_isSiceable) body->gameObject()->SetTag("Untagged");
    }
    SetEnabled(false);
}
