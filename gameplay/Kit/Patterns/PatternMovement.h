#pragma once
// Animates one property of an object from a start value to an end value over a duration, shaped
// by a curve: its local rotation (Euler angles), scale or position, a place along a kit spline,
// or nothing (a wait). Passes repeat `m_loops` more times (without end when negative), turning
// back on each repeat with ping-pong; a pass may start part-way (`m_initialTime`), wrapping round
// the curve's end. The overshoot of each pass carries into the next, and the last one hands it
// to the callback. A Pattern on the same object drives all of its movements. Main thread only.

#include <functional>
#include <glm/glm.hpp>

#include "engine/animation/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
class Transform;
}  // namespace Engine

namespace TNGameplay {

class Spline;

class PatternMovement : public Engine::Behaviour {
public:
    enum class TYPE { DELAY = 0, ROTATION = 1, SCALE = 2, POSITION = 3, SPLINE = 4 };
    enum class DirectionVector { UP = 0, DOWN = 1, FORWARD = 2, BACKWARD = 3, LEFT = 4, RIGHT = 5 };
    /// Receives the seconds the last pass ran past its end.
    using Callback = std::function<void(float)>;

    static void Reflect(Engine::FieldList& f);
    /// Under a Pattern it gives up its own loops, start, offset and ping-pong.
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Starts from the beginning of a pass, `timeOffset` seconds in, at `speedMultiplier`.
    void Play(Callback callback, float timeOffset, float speedMultiplier);
    /// The same in the other direction.
    void PlayBackwards(Callback callback, float timeOffset, float speedMultiplier);
    /// Stops and rewinds timer, direction and loops; with `reset` the object returns to the start.
    void Stop(bool reset);
    void Pause() { m_active = false; }
    /// Advances the movement by `deltaSeconds` (what each frame does while it is active).
    void Step(float deltaSeconds);

    void SetMovementTarget(Engine::Transform* target) { m_MovementTransform = target; }
    void SetLoops(int loops) { m_loops = loops; }
    /// Moves both the start and the end by `offset`.
    void ApplyOffset(const glm::vec3& offset);
    void SetPositionInitial(const glm::vec3& p) { m_initial = p; }
    void SetPositionEnd(const glm::vec3& p) { m_end = p; }
    void GrabRotationInitial();
    void GrabRotationEnd();
    void GrabScaleInitial();
    void GrabScaleEnd();
    /// The spline's point at t; the origin without a spline.
    glm::vec3 GetSplinePoint(float t) const;
    int GetSplineCount() const;
    /// The normalised spline velocity at t; zero without a spline or where it has none.
    glm::vec3 GetSplineDirection(float t) const;
    Engine::Color GetSplineDirectionColour() const { return m_directionColour; }
    void SetEditorValues(const Engine::Color& colour) { m_directionColour = colour; }

    float Duration() const { return m_duration; }
    int Loops() const { return m_loops; }
    TYPE PatternType() const { return m_type; }
    TYPE GetPatternType() const { return m_type; }
    bool PlayAtStart() const { return m_playAtStart; }
    glm::vec3 Initial() const { return m_initial; }
    glm::vec3 GetStart() const { return m_initial; }
    glm::vec3 End() const { return m_end; }
    glm::vec3 GetEnd() const { return m_end; }
    /// The object moved: the editor-set one, else this component's own.
    Engine::Transform* MovementTransform() const;
    DirectionVector RotationDirectionVector() const { return m_rotationDirectionVector; }
    void SetRotationDirectionVector(DirectionVector v) { m_rotationDirectionVector = v; }
    bool Orientate() const { return m_orientateToSplineDirection; }
    void SetOrientate(bool orientate) { m_orientateToSplineDirection = orientate; }
    bool IsActive() const { return m_active; }
    bool IsReversed() const { return m_internalReversed; }

    // Editor-set.
    TYPE m_type = TYPE::DELAY;
    glm::vec3 m_initial{0.f};
    glm::vec3 m_end{1.f};
    bool m_pingpong = false;
    bool m_reversed = false;
    float m_duration = 1.f;
    int m_loops = 0;
    /// Pass fraction to weight (or spline parameter); a straight line from (0, 0) to (1, 1)
    /// unless the scene sets one.
    Engine::AnimationCurve m_curve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    float m_initialTime = 0.f;
    float m_timeOffset = 0.f;
    bool m_playAtStart = false;
    Engine::Ref<Spline> m_spline;
    DirectionVector m_rotationDirectionVector = DirectionVector::UP;
    bool m_orientateToSplineDirection = false;
    Engine::Color m_directionColour{0.f, 1.f, 0.f, 1.f};
    Engine::Ref<Engine::Transform> m_MovementTransform;

private:
    void Begin(Callback callback, float timeOffset, float speedMultiplier, bool reversed);
    /// Places the object at pass fraction `ratio`.
    void Apply(float ratio);

    float m_timer = 0.f;
    bool m_active = false;
    bool m_internalReversed = false;
    int m_currentLoops = 0;
    Callback m_callback;
    float m_speedMultiplier = 1.f;
};

}  // namespace TNGameplay
