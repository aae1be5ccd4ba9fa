#pragma once
// Places a clone of an object template under its own object when it wakes, so a scene can hold
// a widget whose template lives under the assets' resources.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
}

namespace TNGameplay {

class TemplateSlot : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Awake() override;

    /// The clone; none when the template is missing.
    Engine::GameObject* Placed() const { return m_placed.Get(); }

    Engine::Ref<Engine::GameObject> m_template;

private:
    Engine::Ref<Engine::GameObject> m_placed;
};

}  // namespace TNGameplay
