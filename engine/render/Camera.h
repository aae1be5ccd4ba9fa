#pragma once
// A camera looking along its object's +Z with +Y up, drawn into a normalised viewport rectangle
// of the screen. Points:
//   viewport: x, y in [0, 1] from the bottom-left of the camera's rectangle; z is the distance
//             in world units in front of the camera (along its forward);
//   screen:   x, y in pixels from the bottom-left of the screen, z as for viewport points.
// A perspective camera has a vertical field of view in degrees; an orthographic one shows
// `orthographicSize` world units above and below its centre.

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

class Camera : public Behaviour {
public:
    static void Reflect(FieldList& f);

    /// The enabled camera on an active object tagged "MainCamera" (the first one); without
    /// one, the first enabled camera; null when there is no camera.
    static Camera* main();
    /// Enabled cameras on active objects, lowest depth first (the drawing order).
    static std::vector<Camera*> allCameras();

    float fieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float nearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float d) { m_nearClipPlane = d; }
    float farClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float d) { m_farClipPlane = d; }
    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool on) { m_orthographic = on; }
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float s) { m_orthographicSize = s; }
    Color backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& c) { m_backgroundColor = c; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags f) { m_clearFlags = f; }
    float depth() const { return m_depth; }
    void SetDepth(float d) { m_depth = d; }
    /// x, y, width, height of the viewport as fractions of the screen.
    glm::vec4 rect() const { return m_rect; }
    void SetRect(const glm::vec4& r) { m_rect = r; }

    /// The viewport in pixels (x, y, width, height) on the current screen size.
    glm::vec4 pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// World to camera space: x right, y up, z forward (distance in front of the camera).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;
    /// Camera space to clip space (z forward maps depth -1 at near to +1 at far).
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    /// From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const;

    float m_fieldOfView = 60.f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.f;
    bool m_orthographic = false;
    float m_orthographicSize = 5.f;
    Color m_backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    float m_depth = 0.f;
    glm::vec4 m_rect{0.f, 0.f, 1.f, 1.f};
};

}  // namespace Engine
