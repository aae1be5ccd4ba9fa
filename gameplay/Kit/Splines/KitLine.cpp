/*
 * Builds a line object either by cloning a template or from scratch, then gives both kinds the
 * same world-space flag and the points. The material and width curve go to the scratch-built line
 * only, so a template keeps its own look.
 */
#include "gameplay/Kit/Splines/KitLine.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"

namespace TNGameplay {

Engine::LineRenderer* MakeKitLine(Engine::Transform* host, const Engine::GameObject* lineTemplate,
                                  const std::shared_ptr<Engine::Material>& material,
                                  const Engine::AnimationCurve& widthCurve,
                                  std::vector<glm::vec3> points) {
    Engine::LineRenderer* line = nullptr;
    if (lineTemplate) {
        Engine::GameObject* clone = Engine::Instantiate(lineTemplate, host);
        line = clone ? clone->GetComponent<Engine::LineRenderer>() : nullptr;
        if (!line) return nullptr;
    } else {
        Engine::GameObject* child = Engine::GameObject::Create("LineRender", host);
        line = child->AddComponent<Engine::LineRenderer>();
        if (material) line->SetSharedMaterial(material);
        line->SetWidthCurve(widthCurve);
    }
    // Set on clones too: the points are world positions, and a template may be set up for local
    // ones.
    line->SetUseWorldSpace(true);
    line->SetPositions(std::move(points));
    return line;
}

}  // namespace TNGameplay
