#pragma once
// Positions on a canvas, relative to its centre, of world, viewport and screen points, so that
// interface elements can sit over objects in the scene.

#include <glm/glm.hpp>

namespace Engine {
class Camera;
class Canvas;
}  // namespace Engine

class CanvasPositioningExtensions {
public:
    /// (viewport point - (0.5, 0.5, 0)) scaled by the canvas rectangle's size; zero without a
    /// canvas.
    static glm::vec3 ViewportToCanvasPosition(const Engine::Canvas* canvas,
                                              const glm::vec3& viewportPoint);
    /// Through `camera`'s viewport (the main camera when null); zero without any camera.
    static glm::vec3 WorldToCanvasPosition(const Engine::Canvas* canvas,
                                           const glm::vec3& worldPoint,
                                           const Engine::Camera* camera = nullptr);
    /// Through the screen's size in pixels; the canvas centre while the screen has no size.
    static glm::vec3 ScreenToCanvasPosition(const Engine::Canvas* canvas,
                                            const glm::vec3& screenPoint);
    /// A world point at a random place of the main camera's view, with its z set to `zPos`.
    static glm::vec3 GetRandomVisableWorldPoint(float zPos);
};
