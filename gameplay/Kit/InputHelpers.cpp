/*
 * Turns pointer input into swipe events, a push on a physics body, or a scaled position.
 * SwipeDetector records the press and judges the whole gesture on release, so the path between the
 * two does not matter. InfinityControls splits its work: Update turns the drag into
 * m_directionVec, and FixedUpdate applies that vector in the physics step, where one value may
 * serve several steps or none.
 */
#include "gameplay/Kit/InputHelpers.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using TNGameplay::InfinityControls;
using TNGameplay::SwipeDetector;

ENGINE_REGISTER_COMPONENT(SwipeDetector, "TNGameplay.SwipeDetector");
ENGINE_REGISTER_COMPONENT(InfinityControls, "TNGameplay.InfinityControls");

namespace TNGameplay {

namespace {

constexpr float RAD_TO_DEG = 57.29578f;

/// Degrees between two unit directions; the dot is clamped so rounding never yields NaN.
float AngleBetween(const glm::vec2& a, const glm::vec2& b) {
    return std::acos(std::clamp(glm::dot(a, b), -1.f, 1.f)) * RAD_TO_DEG;
}

}  // namespace

void SwipeDetector::Reflect(Engine::FieldList& f) {
    f.Field("m_maxAngleDiff", &SwipeDetector::m_maxAngleDiff)
        .Field("m_minDist", &SwipeDetector::m_minDist)
        .Field("m_minSpeed", &SwipeDetector::m_minSpeed)
        .Field("m_onSwipeUp", &SwipeDetector::m_onSwipeUp)
        .Field("m_onSwipeDown", &SwipeDetector::m_onSwipeDown)
        .Field("m_onSwipeLeft", &SwipeDetector::m_onSwipeLeft)
        .Field("m_onSwipeRight", &SwipeDetector::m_onSwipeRight);
}

void SwipeDetector::Raise(Engine::Event<>& event,
                          const std::vector<Engine::PersistentCall>& calls) {
    event.Invoke();
    // The calls run from a copy, so one that changes the editor-set list cannot invalidate the
    // loop.
    const auto snapshot = calls;
    for (const Engine::PersistentCall& call : snapshot) call.Invoke();
}

void SwipeDetector::Update() {
    if (Engine::Input::GetMouseButtonDown(0)) {
        m_startPos = Engine::Input::MousePosition();
        m_mouseDownTime = Engine::Time::Elapsed();
    }
    if (!Engine::Input::GetMouseButtonUp(0)) return;

    const glm::vec2 d = Engine::Input::MousePosition() - m_startPos;
    const float distance = glm::length(d);
    const double held = Engine::Time::Elapsed() - m_mouseDownTime;
    // A press and release within one frame has no measurable time: it counts as fast.
    const bool fastEnough = held > 0.0 ? distance / held > m_minSpeed : distance > 0.f;
    if (!fastEnough || !(distance > m_minDist)) return;

    // With a minimum distance of zero or more, the check above also rules out a division by zero.
    const glm::vec2 n = d / distance;
    // One angle serves both horizontal directions: a drag of (-100, 30) lies about 17 degrees from
    // left, while (100, 30) lies about 163, which is 17 from right. Horizontal is tested first, so
    // it wins where a limit above 45 makes the ranges overlap. The comparisons are strict, and a
    // swipe outside every range raises nothing.
    const float a = AngleBetween(n, {-1.f, 0.f});
    if (a < m_maxAngleDiff) {
        Raise(onSwipeLeft, m_onSwipeLeft);
    } else if (180.f - a < m_maxAngleDiff) {
        Raise(onSwipeRight, m_onSwipeRight);
    } else {
        const float b = AngleBetween(n, {0.f, 1.f});
        if (b < m_maxAngleDiff) {
            Raise(onSwipeUp, m_onSwipeUp);
        } else if (180.f - b < m_maxAngleDiff) {
            Raise(onSwipeDown, m_onSwipeDown);
        }
    }
}

void InfinityControls::Reflect(Engine::FieldList& f) {
    f.Field("m_speed", &InfinityControls::m_speed)
        .Field("m_rotationLerp", &InfinityControls::m_rotationLerp)
        .Field("m_direction", &InfinityControls::m_direction)
        .Field("m_setLookAt", &InfinityControls::m_setLookAt);
}

void InfinityControls::Awake() {
    m_body = gameObject()->GetComponent<Engine::Rigidbody>();
    m_camera = Engine::Camera::main();
}

glm::vec3 InfinityControls::ViewportPointer() const {
    const glm::vec2 mouse = Engine::Input::MousePosition();
    if (Engine::Camera* camera = m_camera.Get()) return camera->ScreenToViewportPoint({mouse, 0.f});
    // Without a camera the whole screen is the viewport.
    const float w = static_cast<float>(std::max(1, Engine::Screen::Width()));
    const float h = static_cast<float>(std::max(1, Engine::Screen::Height()));
    return {mouse.x / w, mouse.y / h, 0.f};
}

void InfinityControls::Update() {
    // The press point stays fixed until the next press, so the direction is measured from there
    // and not from the previous frame.
    if (Engine::Input::GetMouseButtonDown(0)) m_initialMousePress = ViewportPointer();
    if (Engine::Input::GetMouseButton(0)) {
        glm::vec3 v = ViewportPointer() - m_initialMousePress;
        v.z = 0.f;
        const float len = glm::length(v);
        // No drag yet (the press frame): no direction rather than a NaN one.
        v = len > 1e-5f ? v / len : glm::vec3(0.f);
        m_directionVec = {v.x, 0.f, v.y};
    } else {
        // Releasing the pointer ends the push and the turning; the body keeps whatever velocity it
        // has.
        m_directionVec = glm::vec3(0.f);
    }
}

void InfinityControls::FixedUpdate() {
    // Besides saving work, this keeps a zero vector from LookRotation, which needs a direction.
    if (m_directionVec == glm::vec3(0.f)) return;
    // The enum's values are the factors 1 and -1, so INVERT reverses both the force and the
    // facing.
    const float sign = static_cast<float>(static_cast<int>(m_direction));
    if (Engine::Rigidbody* body = m_body.Get()) {
        body->AddForce(m_directionVec * m_speed * sign * Engine::Time::FixedDeltaTime());
    }
    if (m_setLookAt) {
        const glm::vec3 d = m_directionVec * sign;
        Engine::Transform* t = transform();
        const glm::quat look = Engine::LookRotation({d.x, 0.f, d.z});
        // The lerp value is the share of the remaining turn made per physics step: at 0.5, a 90
        // degree turn has 45 degrees left after one step and 22.5 after two.
        t->SetRotation(glm::slerp(t->rotation(), look, std::clamp(m_rotationLerp, 0.f, 1.f)));
    }
}

glm::vec2 InputExtension::unescaledMousePosition() {
    const int width = Engine::Screen::Width();
    if (width <= 0) return {0.f, 0.f};
    const glm::vec2 mouse = Engine::Input::MousePosition();
    // On a 1080 by 1920 screen, the pixel (540, 1620) gives (0.5, 1.5).
    return mouse / static_cast<float>(width);
}

}  // namespace TNGameplay
