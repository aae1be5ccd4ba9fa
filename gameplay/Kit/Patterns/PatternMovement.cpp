/*
 * Runs a timed pass over one property of a transform. Play and PlayBackwards both go through
 * Begin, which loads the running state from the editor-set fields; Update then feeds frame time to
 * Step, which advances the timer and calls Apply to write the value. When a pass ends, Step either
 * starts another or goes inactive and calls the callback. The editor-set fields stay untouched by
 * a running pass, so Stop can restore timer, direction and loops from them.
 */
#include "gameplay/Kit/Patterns/PatternMovement.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "gameplay/Kit/Patterns/Pattern.h"
#include "gameplay/Kit/Splines/Spline.h"
#include "gameplay/Kit/Splines/UpDirection.h"

namespace TNGameplay {

ENGINE_REGISTER_COMPONENT(PatternMovement, "TNGameplay.PatternMovement");

void PatternMovement::Reflect(Engine::FieldList& f) {
    f.Field("m_type", &PatternMovement::m_type)
        .Field("m_initial", &PatternMovement::m_initial)
        .Field("m_end", &PatternMovement::m_end)
        .Field("m_pingpong", &PatternMovement::m_pingpong)
        .Field("m_reversed", &PatternMovement::m_reversed)
        .Field("m_duration", &PatternMovement::m_duration)
        .Field("m_loops", &PatternMovement::m_loops)
        .Field("m_curve", &PatternMovement::m_curve)
        .Field("m_initialTime", &PatternMovement::m_initialTime)
        .Field("m_timeOffset", &PatternMovement::m_timeOffset)
        .Field("m_playAtStart", &PatternMovement::m_playAtStart)
        .Field("m_spline", &PatternMovement::m_spline)
        .Field("m_rotationDirectionVector", &PatternMovement::m_rotationDirectionVector)
        .Field("m_orientateToSplineDirection", &PatternMovement::m_orientateToSplineDirection)
        .Field("m_directionColour", &PatternMovement::m_directionColour)
        .Field("m_MovementTransform", &PatternMovement::m_MovementTransform);
}

void PatternMovement::Awake() {
    // A Pattern moves on only when the callback fires, which happens once the loops are used up. A
    // negative loop count would hold it on this movement.
    if (GetComponent<Pattern>()) {
        m_loops = 0;
        m_playAtStart = false;
        m_timeOffset = 0.f;
        m_pingpong = false;
    }
}

void PatternMovement::Start() {
    if (m_playAtStart) Play(nullptr, m_timeOffset, 1.f);
}

Engine::Transform* PatternMovement::MovementTransform() const {
    Engine::Transform* t = m_MovementTransform.Get();
    return t ? t : transform();
}

void PatternMovement::Begin(Callback callback, float timeOffset, float speedMultiplier,
                            bool reversed) {
    m_active = true;
    m_internalReversed = reversed;
    m_currentLoops = m_loops;
    m_callback = std::move(callback);
    m_speedMultiplier = speedMultiplier;
    // The initial time shifts both this timer and the end used in Step, so a pass at speed 1 lasts
    // the duration less timeOffset, whatever the initial time is.
    m_timer = m_initialTime + timeOffset;
}

void PatternMovement::Play(Callback callback, float timeOffset, float speedMultiplier) {
    Begin(std::move(callback), timeOffset, speedMultiplier, m_reversed);
}

void PatternMovement::PlayBackwards(Callback callback, float timeOffset, float speedMultiplier) {
    Begin(std::move(callback), timeOffset, speedMultiplier, !m_reversed);
}

void PatternMovement::Stop(bool reset) {
    m_active = false;
    m_timer = m_initialTime;
    m_internalReversed = m_reversed;
    m_currentLoops = m_loops;
    // The callback is kept, but it cannot fire while the movement is inactive.
    if (!reset) return;
    Engine::Transform* t = MovementTransform();
    switch (m_type) {
        case TYPE::ROTATION:
            t->SetLocalEulerAngles(m_initial);
            break;
        case TYPE::SCALE:
            t->SetLocalScale(m_initial);
            break;
        case TYPE::POSITION:
            t->SetLocalPosition(m_initial);
            break;
        case TYPE::SPLINE:
            // Without a spline this is the local origin. The rotation set next is the identity, as
            // glm takes w first.
            t->SetLocalPosition(GetSplinePoint(0.f));
            t->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            break;
        case TYPE::DELAY:
            break;
    }
}

void PatternMovement::Update() {
    if (m_active) Step(Engine::Time::DeltaTime());
}

void PatternMovement::Step(float deltaSeconds) {
    if (!m_active) return;
    // At most one pass ends per call; time left over stays in the timer for the next call.
    const float end = m_duration + m_initialTime;
    if (m_timer < end) {
        m_timer += deltaSeconds * m_speedMultiplier;
        float tau = m_timer;
        // With duration 2 and initial time 0.5 the timer runs from 0.5 to 2.5. At 2.3 tau wraps to
        // 0.3, a ratio of 0.15, and the pass finishes at the fraction where it began.
        if (tau > m_duration && m_initialTime > 0.f) tau -= m_duration;
        // A pass of no duration is over as soon as it starts: at its end, never divided by 0.
        const float ratio = m_duration > 0.f ? std::min(tau / m_duration, 1.f) : 1.f;
        Apply(ratio);
    }
    if (m_timer >= end) {
        // A pass of no duration never ran the step above: it still lands on its end.
        if (!(m_duration > 0.f)) Apply(1.f);
        // A count of 2 gives three passes in all. A negative count moves away from 0, so the
        // passes go on.
        if (m_currentLoops != 0) {
            --m_currentLoops;
            // Subtracting the duration, instead of resetting, keeps the overshoot: with duration 2
            // and initial time 0.5, a timer of 2.6 becomes 0.6, which is 0.1 into the next pass.
            m_timer -= m_duration;
            if (m_pingpong) m_internalReversed = !m_internalReversed;
        } else {
            // Cleared before the callback runs, because a callback that plays this movement again
            // sets it back to true; clearing it afterwards would cancel that new pass.
            m_active = false;
            // The callback may play this movement again, which replaces m_callback.
            Callback done = m_callback;
            if (done) done(m_timer - end);
        }
    }
}

void PatternMovement::Apply(float ratio) {
    Engine::Transform* t = MovementTransform();
    switch (m_type) {
        case TYPE::DELAY:
            return;
        case TYPE::ROTATION:
        case TYPE::SCALE:
        case TYPE::POSITION: {
            // The clamp keeps the value between the two ends even where the curve goes above 1 or
            // below 0.
            const float w = std::clamp(m_curve.Evaluate(ratio), 0.f, 1.f);
            // Reversing swaps the ends but still reads the curve forwards, so an ease-in stays an
            // ease-in on the way back.
            const glm::vec3 from = m_internalReversed ? m_end : m_initial;
            const glm::vec3 to = m_internalReversed ? m_initial : m_end;
            // Euler angles are blended per component, not by the shortest turn: 0 to 360 is a full
            // turn, and 350 to 10 goes back through 180.
            const glm::vec3 value = from + (to - from) * w;
            if (m_type == TYPE::ROTATION)
                t->SetLocalEulerAngles(value);
            else if (m_type == TYPE::SCALE)
                t->SetLocalScale(value);
            else
                t->SetLocalPosition(value);
            return;
        }
        case TYPE::SPLINE: {
            if (!m_spline.Get()) return;
            // Here reversing mirrors the ratio, so the curve itself is read backwards and the
            // outward motion is retraced. With a squared curve, ratio 0.25 reads 0.75 and gives
            // 0.5625. The result is not clamped here.
            const float s = m_curve.Evaluate(m_internalReversed ? 1.f - ratio : ratio);
            t->SetLocalPosition(GetSplinePoint(s));
            if (m_orientateToSplineDirection) {
                t->LookAt(t->localPosition() + GetSplineDirection(s),
                          UpDirection(*t, static_cast<int>(m_rotationDirectionVector)));
            }
            return;
        }
    }
}

void PatternMovement::ApplyOffset(const glm::vec3& offset) {
    // The difference between the ends is unchanged. A running pass picks up the shift at its next
    // Apply, which reads both fields afresh.
    m_initial += offset;
    m_end += offset;
}

void PatternMovement::GrabRotationInitial() {
    // Rotation, scale and position share m_initial and m_end, so each grab overwrites whatever the
    // other types had stored there.
    m_initial = MovementTransform()->localEulerAngles();
}
void PatternMovement::GrabRotationEnd() {
    m_end = MovementTransform()->localEulerAngles();
}
void PatternMovement::GrabScaleInitial() {
    m_initial = MovementTransform()->localScale();
}
void PatternMovement::GrabScaleEnd() {
    m_end = MovementTransform()->localScale();
}

glm::vec3 PatternMovement::GetSplinePoint(float t) const {
    const Spline* spline = m_spline.Get();
    return spline ? spline->GetPoint(t) : glm::vec3(0.f);
}

int PatternMovement::GetSplineCount() const {
    const Spline* spline = m_spline.Get();
    return spline ? spline->CurveCount() : 0;
}

glm::vec3 PatternMovement::GetSplineDirection(float t) const {
    const Spline* spline = m_spline.Get();
    if (!spline) return glm::vec3(0.f);
    const glm::vec3 v = spline->GetVelocity(t);
    const float length = glm::length(v);
    // A velocity of zero length is returned as zero instead of being divided by its length.
    return length > 0.f ? v / length : glm::vec3(0.f);
}

}  // namespace TNGameplay
