#pragma once
// Moves its object along a spline by itself every frame while enabled, at `speed` units of its
// own position unit per second, and optionally turns it along the spline. The position unit is
// a fraction of the length in RELATIVE mode and world distance in the absolute modes.

#include "engine/math/Spline.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

namespace Engine {

/// RELATIVE: position is a fraction 0..1 of the arc length. ABSOLUTE: world distance spread
/// evenly over the curve parameter (fast, uneven on unequal segments). ABSOLUTE_PRECISE: world
/// distance measured along the curve.
enum class SplineMoveMode { RELATIVE = 0, ABSOLUTE = 1, ABSOLUTE_PRECISE = 2 };
/// What happens at the ends: stop there, wrap to the other end, or turn back.
enum class SplineClamping { CLAMP = 0, LOOP = 1, PING_PONG = 2 };
enum class SplineOrientationMode { NONE = 0, FOLLOW_SPLINE = 1 };
/// The object's local axis that is turned along the spline.
enum class SplineOrientationAxis { X = 0, Y = 1, Z = 2 };

class SplineController : public Behaviour {
public:
    static void Reflect(FieldList& f);

    Spline* GetSpline() const { return m_spline.Get(); }
    /// Follows `spline` from now on; the position is kept in range and applied at once.
    void SetSpline(Spline* spline);

    SplineMoveMode moveMode() const { return m_moveMode; }
    void SetMoveMode(SplineMoveMode mode);
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    SplineClamping clamping() const { return m_clamping; }
    void SetClamping(SplineClamping clamping) { m_clamping = clamping; }
    SplineOrientationMode orientationMode() const { return m_orientationMode; }
    void SetOrientationMode(SplineOrientationMode mode) { m_orientationMode = mode; }
    SplineOrientationAxis orientationAxis() const { return m_orientationAxis; }
    void SetOrientationAxis(SplineOrientationAxis axis) { m_orientationAxis = axis; }
    bool ignoreDirection() const { return m_ignoreDirection; }
    void SetIgnoreDirection(bool ignore) { m_ignoreDirection = ignore; }

    /// Position in the controller's own unit (see SplineMoveMode).
    float Position() const { return m_position; }
    /// Sets the position (brought into range by the clamping) and moves the object there now.
    void SetPosition(float position);
    /// World distance from the spline's start.
    float AbsolutePosition() const;
    void SetAbsolutePosition(float distance);
    /// +1 while moving towards the end, -1 while coming back in ping-pong.
    int Direction() const { return m_direction; }

    /// Largest position in the current unit: 1 in RELATIVE mode, else the spline's length.
    float MaxPosition() const;
    /// Places the object at the current position (and orientation) without advancing.
    void Apply();

    void OnEnable() override { Apply(); }
    void Update() override;

private:
    float ClampToRange(float position);
    SplinePoint CurrentPoint() const;

    Ref<Spline> m_spline;
    SplineMoveMode m_moveMode = SplineMoveMode::ABSOLUTE_PRECISE;
    float m_speed = 0.f;
    SplineClamping m_clamping = SplineClamping::CLAMP;
    float m_position = 0.f;
    SplineOrientationMode m_orientationMode = SplineOrientationMode::NONE;
    SplineOrientationAxis m_orientationAxis = SplineOrientationAxis::Z;
    bool m_ignoreDirection = false;
    int m_direction = 1;
};

}  // namespace Engine
