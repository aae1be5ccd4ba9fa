#pragma once
// Flips the enabled state of an editor-set component whenever something enters its trigger.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
}

namespace TNCore::Utils {

class ToggleBehaviourByTrigger : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void OnTriggerEnter(Engine::Collider* other) override;

    /// The component to switch; nothing happens while it is not set.
    Engine::Ref<Engine::Behaviour> UIElement;
};

}  // namespace TNCore::Utils
