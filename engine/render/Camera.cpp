/*
 * Turns a camera's settings and its object's transform into matrices, and converts points between
 * world, viewport and screen space. The world and screen conversions are chained through viewport
 * space, and the pixel rectangle supplies both the screen mapping and the aspect ratio. Nothing is
 * cached, so a changed setting, transform or screen size shows in the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(Camera, "Camera");

void Camera::Reflect(FieldList& f) {
    f.Field("fieldOfView", &Camera::m_fieldOfView)
        .Field("nearClipPlane", &Camera::m_nearClipPlane)
        .Field("farClipPlane", &Camera::m_farClipPlane)
        .Field("orthographic", &Camera::m_orthographic)
        .Field("orthographicSize", &Camera::m_orthographicSize)
        .Field("backgroundColor", &Camera::m_backgroundColor)
        .Field("clearFlags", &Camera::m_clearFlags)
        .Field("depth", &Camera::m_depth)
        .Field("rect", &Camera::m_rect);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        // A tagged camera ends the search at once; an untagged one is only remembered as the
        // fallback.
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (c->enabled()) out.push_back(c);
    }
    // The stable sort keeps cameras of equal depth in the order they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](Camera* a, Camera* b) { return a->m_depth < b->m_depth; });
    return out;
}

glm::vec4 Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    glm::vec4 r = glm::clamp(m_rect, glm::vec4(0.f), glm::vec4(1.f));
    // Width is cut to what remains right of x: x 0.75 with width 0.5 becomes width 0.25, or 200
    // pixels from 600 on an 800-pixel screen.
    r.z = std::min(r.z, 1.f - r.x);
    r.w = std::min(r.w, 1.f - r.y);
    return {r.x * w, r.y * h, r.z * w, r.w * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().z));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().w));
}

float Camera::aspect() const {
    glm::vec4 r = pixelRect();
    // An empty rectangle gives 1, which keeps the projection from dividing by zero.
    return (r.z > 0.f && r.w > 0.f) ? r.z / r.w : 1.f;
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    // Built from position and rotation only, so scaling the object does not distort the view.
    return glm::translate(glm::mat4(1.f), t->position()) * glm::mat4_cast(t->rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

glm::mat4 Camera::projectionMatrix() const {
    // Far is held at or beyond near plus a small gap, so that f - n is not zero for ordinary
    // distances.
    const float n = m_nearClipPlane, f = std::max(m_farClipPlane, m_nearClipPlane + 1e-4f);
    glm::mat4 p(0.f);
    if (m_orthographic) {
        const float size = m_orthographicSize != 0.f ? m_orthographicSize : 1.f;
        p[0][0] = 1.f / (size * aspect());
        p[1][1] = 1.f / size;
        p[2][2] = 2.f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.f;
    } else {
        const float t = std::tan(glm::radians(m_fieldOfView) * 0.5f);
        p[0][0] = 1.f / (t * aspect());
        p[1][1] = 1.f / t;
        p[2][2] = (f + n) / (f - n);
        // Clip w becomes the forward distance. At z = n the depth is -n / n = -1, and at z = f it
        // is f / f = +1.
        p[2][3] = 1.f;
        p[3][2] = -2.f * f * n / (f - n);
    }
    return p;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 c = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.f));
    glm::vec4 clip = projectionMatrix() * glm::vec4(c, 1.f);
    float w = clip.w;
    // A point level with the camera has w near 0 in perspective; the tiny substitute keeps its
    // sign and avoids a division by zero.
    if (std::abs(w) < 1e-12f) w = w < 0.f ? -1e-12f : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, c.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc = glm::vec2(viewport) * 2.f - 1.f;
    glm::vec3 c;
    if (m_orthographic) {
        c = {ndc.x * m_orthographicSize * aspect(), ndc.y * m_orthographicSize, viewport.z};
    } else {
        const float t = std::tan(glm::radians(m_fieldOfView) * 0.5f);
        // Undoes the perspective divide. With a 90 degree view, aspect 1 and z 10, viewport x 0.75
        // gives ndc 0.5 and camera x 5.
        c = {ndc.x * viewport.z * t * aspect(), ndc.y * viewport.z * t, viewport.z};
    }
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(c, 1.f));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    glm::vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    glm::vec4 r = pixelRect();
    return {r.z != 0.f ? (s.x - r.x) / r.z : 0.f, r.w != 0.f ? (s.y - r.y) / r.w : 0.f, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, m_nearClipPlane});
    if (m_orthographic) return Ray(onNear, transform()->forward());
    // Perspective rays fan out from the camera position, while orthographic ones above all run
    // along forward.
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace Engine
