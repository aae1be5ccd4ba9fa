#pragma once
// Draws the path of each position movement of its object as a straight line from its start to
// its end when it starts (a clone of the line template, or a new "LineRender" child).

#include <memory>

#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
class GameObject;
class Material;
}  // namespace Engine

namespace TNGameplay {

class PatternDrawer : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Start() override;

    // Editor-set.
    Engine::Ref<Engine::GameObject> m_lineRenderTemplate;
    std::shared_ptr<Engine::Material> m_lineMat;
    Engine::AnimationCurve m_lineCurve;
};

}  // namespace TNGameplay
