#pragma once
// The line the kit's drawers draw with: a clone of an editor-set template under the host (its
// line renderer, when it has one), or else a new child "LineRender" with a line renderer of the
// given material (when set) and width curve. Points are given in world space.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace Engine {
class AnimationCurve;
class GameObject;
class LineRenderer;
class Material;
class Transform;
}  // namespace Engine

namespace TNGameplay {

/// Makes the line and gives it `points`; null when the template's clone has no line renderer.
Engine::LineRenderer* MakeKitLine(Engine::Transform* host, const Engine::GameObject* lineTemplate,
                                  const std::shared_ptr<Engine::Material>& material,
                                  const Engine::AnimationCurve& widthCurve,
                                  std::vector<glm::vec3> points);

}  // namespace TNGameplay
