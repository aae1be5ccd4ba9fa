/*
 * Moves an object along a spline and can turn it to follow the curve. Update advances m_position
 * by the speed, ClampToRange brings it into range, and Apply asks CurrentPoint for the spot and
 * writes the transform. The setters for spline, mode and position go through the same clamp and
 * Apply, so the object moves at once. m_position is in the unit of the current mode, and
 * m_direction carries the way back for ping-pong.
 */
#include "engine/scene/SplineController.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(SplineController, "SplineController");

// These strings are the keys looked up in scene files. Renaming one makes existing files report an
// unknown field and lose that value.
void SplineController::Reflect(FieldList& f) {
    f.Field("m_spline", &SplineController::m_spline)
        .Field("m_moveMode", &SplineController::m_moveMode)
        .Field("m_speed", &SplineController::m_speed)
        .Field("m_clamping", &SplineController::m_clamping)
        .Field("m_position", &SplineController::m_position)
        .Field("m_orientationMode", &SplineController::m_orientationMode)
        .Field("m_orientationAxis", &SplineController::m_orientationAxis)
        .Field("m_ignoreDirection", &SplineController::m_ignoreDirection);
}

void SplineController::SetSpline(Spline* spline) {
    m_spline = spline;
    m_position = ClampToRange(m_position);
    Apply();
}

void SplineController::SetMoveMode(SplineMoveMode mode) {
    if (mode == m_moveMode) return;
    // Keep the object where it is: convert the position into the new unit.
    const float distance = AbsolutePosition();
    // The distance must be read before the mode changes. With a length of 20, 0.25 in RELATIVE
    // mode is distance 5, which becomes position 5 in an absolute mode.
    m_moveMode = mode;
    SetAbsolutePosition(distance);
}

float SplineController::MaxPosition() const {
    if (m_moveMode == SplineMoveMode::RELATIVE) return 1.f;
    Spline* spline = m_spline.Get();
    return spline ? spline->GetLength() : 0.f;
}

float SplineController::AbsolutePosition() const {
    if (m_moveMode != SplineMoveMode::RELATIVE) return m_position;
    Spline* spline = m_spline.Get();
    return spline ? m_position * spline->GetLength() : 0.f;
}

void SplineController::SetAbsolutePosition(float distance) {
    if (m_moveMode != SplineMoveMode::RELATIVE) {
        SetPosition(distance);
        return;
    }
    Spline* spline = m_spline.Get();
    const float length = spline ? spline->GetLength() : 0.f;
    // A missing or zero-length spline gives 0 instead of a division by zero.
    SetPosition(length > 0.f ? distance / length : 0.f);
}

void SplineController::SetPosition(float position) {
    m_position = ClampToRange(position);
    Apply();
}

// Not const, because a ping-pong fold also flips m_direction; SetPosition can therefore turn the
// travel round too. A position that is not finite, or a range that is empty, gives 0.
float SplineController::ClampToRange(float position) {
    const float max = MaxPosition();
    if (!std::isfinite(position) || !(max > 0.f)) return 0.f;
    switch (m_clamping) {
        case SplineClamping::LOOP: {
            // fmod keeps the sign of the position, so a negative result is shifted up: with max
            // 10, -3 becomes 7. Exactly 10 wraps to 0.
            float p = std::fmod(position, max);
            return p < 0.f ? p + max : p;
        }
        case SplineClamping::PING_PONG: {
            // Fold the line onto 0..max; an odd number of folds means travelling back.
            const float period = 2.f * max;
            float p = std::fmod(position, period);
            if (p < 0.f) p += period;
            // With max 10 the period is 20: 13 folds back to 7 and -3 becomes 17, then 3. Both
            // flip the direction.
            if (p > max) {
                m_direction = -m_direction;
                return period - p;
            }
            return p;
        }
        case SplineClamping::CLAMP:
        default:
            return std::clamp(position, 0.f, max);
    }
}

void SplineController::Update() {
    Spline* spline = m_spline.Get();
    if (!spline || m_speed == 0.f) return;
    const float step = m_speed * Time::DeltaTime() * static_cast<float>(m_direction);
    m_position = ClampToRange(m_position + step);
    Apply();
}

// Needs a spline; Apply checks for one before calling.
SplinePoint SplineController::CurrentPoint() const {
    Spline* spline = m_spline.Get();
    switch (m_moveMode) {
        case SplineMoveMode::RELATIVE:
            return spline->GetPointAtFraction(m_position);
        case SplineMoveMode::ABSOLUTE: {
            const float length = spline->GetLength();
            // Scales distance to the parameter range: distance 5 of 20 on 4 segments gives 1,
            // whatever the length of each segment.
            const float u = length > 0.f
                                ? m_position / length * static_cast<float>(spline->SegmentCount())
                                : 0.f;
            return spline->GetPointAtParameter(u);
        }
        case SplineMoveMode::ABSOLUTE_PRECISE:
        default:
            return spline->GetPointAtDistance(m_position);
    }
}

void SplineController::Apply() {
    Spline* spline = m_spline.Get();
    if (!spline || spline->ControlPointCount() == 0) return;
    const SplinePoint point = CurrentPoint();
    Transform* t = transform();
    t->SetPosition(spline->ConvertToWorldPosition(point));
    if (m_orientationMode != SplineOrientationMode::FOLLOW_SPLINE) return;
    glm::vec3 along = spline->GetWorldTangent(point);
    if (!m_ignoreDirection && m_direction < 0) along = -along;
    glm::vec3 up = spline->transform()->up();
    // An up vector almost parallel to the tangent cannot fix the roll, so the spline's forward is
    // used instead.
    if (std::abs(glm::dot(up, along)) > 0.999f) up = spline->transform()->forward();
    const glm::quat look = LookRotation(along, up);
    static const glm::vec3 AXES[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The clamp keeps an out-of-range enum value from indexing past the table.
    const glm::vec3 axis = AXES[std::clamp(static_cast<int>(m_orientationAxis), 0, 2)];
    // look maps +Z onto the direction of travel; pre-rotate so the chosen axis lands there instead.
    t->SetRotation(look * FromToRotation(axis, glm::vec3(0, 0, 1)));
}

}  // namespace Engine
