/*
 * Converts points to canvas positions by way of viewport coordinates, in which (0.5, 0.5) is the
 * centre. World and screen points are first turned into viewport points, then share
 * ViewportToCanvasPosition for the scaling. A missing camera or canvas gives a zero vector, which
 * is also the canvas centre, so callers cannot tell the two apart.
 */
#include "gameplay/Kit/CanvasPositioningExtensions.h"

#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

glm::vec3 CanvasPositioningExtensions::ViewportToCanvasPosition(const Engine::Canvas* canvas,
                                                                const glm::vec3& viewportPoint) {
    if (!canvas) return glm::vec3(0.f);
    const auto* rect = canvas->GetComponent<Engine::RectTransform>();
    const glm::vec2 size =
        rect ? rect->rect().size : Engine::Canvas::ScreenSizeInCanvasUnits(canvas);
    // On a 1080 by 1920 canvas, viewport (0.75, 0.25) becomes (270, -480, 0). The zero factor
    // drops any depth that the viewport point carries.
    return (viewportPoint - glm::vec3(0.5f, 0.5f, 0.f)) * glm::vec3(size.x, size.y, 0.f);
}

glm::vec3 CanvasPositioningExtensions::WorldToCanvasPosition(const Engine::Canvas* canvas,
                                                             const glm::vec3& worldPoint,
                                                             const Engine::Camera* camera) {
    if (!camera) camera = Engine::Camera::main();
    if (!camera) return glm::vec3(0.f);
    return ViewportToCanvasPosition(canvas, camera->WorldToViewportPoint(worldPoint));
}

glm::vec3 CanvasPositioningExtensions::ScreenToCanvasPosition(const Engine::Canvas* canvas,
                                                              const glm::vec3& screenPoint) {
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // Guards the divisions below.
    if (width <= 0.f || height <= 0.f) return glm::vec3(0.f);
    return ViewportToCanvasPosition(canvas,
                                    glm::vec3(screenPoint.x / width, screenPoint.y / height, 0.f));
}

glm::vec3 CanvasPositioningExtensions::GetRandomVisableWorldPoint(float zPos) {
    // Both draws are made before the camera check, so a seeded generator advances equally with or
    // without a camera.
    const float x = Engine::Random::Value();
    const float y = Engine::Random::Value();
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return glm::vec3(0.f, 0.f, zPos);
    glm::vec3 point = camera->ViewportToWorldPoint(glm::vec3(x, y, 0.f));
    point.z = zPos;
    return point;
}
