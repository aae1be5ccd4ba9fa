#pragma once
// Small pointer-input pieces of the gameplay kit, independent of the cannon's touch handling:
// a swipe recogniser, a drag-to-push control for a physics body, and the pointer position in
// screen-width units. They act only when placed on a scene object (or, for the last, read).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/PersistentCall.h"

namespace Engine {
class Rigidbody;
class Camera;
}  // namespace Engine

namespace TNGameplay {

/// Recognises a quick straight swipe of the primary pointer (press to release) and raises the
/// event of the axis it follows: fast enough, long enough and within `m_maxAngleDiff` degrees.
class SwipeDetector : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Update() override;

    float m_maxAngleDiff = 45.f;  // degrees
    float m_minDist = 60.f;       // pixels
    float m_minSpeed = 1500.f;    // pixels per second
    // Editor-set calls, run after the code-side events below.
    std::vector<Engine::PersistentCall> m_onSwipeUp;
    std::vector<Engine::PersistentCall> m_onSwipeDown;
    std::vector<Engine::PersistentCall> m_onSwipeLeft;
    std::vector<Engine::PersistentCall> m_onSwipeRight;

    Engine::Event<> onSwipeUp;
    Engine::Event<> onSwipeDown;
    Engine::Event<> onSwipeLeft;
    Engine::Event<> onSwipeRight;

private:
    void Raise(Engine::Event<>& event, const std::vector<Engine::PersistentCall>& calls);

    glm::vec2 m_startPos{0.f};
    double m_mouseDownTime = 0.0;
};

/// Pushes the object's own physics body in the direction the pointer is dragged, relative to
/// where the press began (screen right to world x, screen up to world z), optionally turning
/// the object toward its movement.
class InfinityControls : public Engine::Behaviour {
public:
    enum class Direction { NON_INVERT = 1, INVERT = -1 };

    static void Reflect(Engine::FieldList& f);
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    glm::vec3 GetMoveDirecrtion() const { return m_directionVec; }
    float GetSpeed() const { return m_speed; }

    float m_speed = 10.f;
    float m_rotationLerp = 0.5f;
    Direction m_direction = Direction::NON_INVERT;
    bool m_setLookAt = false;

private:
    glm::vec3 ViewportPointer() const;

    Engine::Ref<Engine::Rigidbody> m_body;
    Engine::Ref<Engine::Camera> m_camera;
    glm::vec3 m_initialMousePress{0.f};
    glm::vec3 m_directionVec{0.f};
};

class InputExtension {
public:
    /// The pointer position with both coordinates divided by the screen width (pixels), so y
    /// runs past 1 on a portrait screen; (0, 0) while the screen has no width.
    static glm::vec2 unescaledMousePosition();
};

}  // namespace TNGameplay
