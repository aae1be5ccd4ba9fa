#include "core/Utils/ToggleBehaviourByTrigger.h"

#include "engine/scene/Reflection.h"

namespace TNCore::Utils {

void ToggleBehaviourByTrigger::Reflect(Engine::FieldList& f) {
    f.Field("UIElement", &ToggleBehaviourByTrigger::UIElement);
}

void ToggleBehaviourByTrigger::OnTriggerEnter(Engine::Collider*) {
    if (auto* element = UIElement.Get()) element->SetEnabled(!element->enabled());
}

ENGINE_REGISTER_COMPONENT(ToggleBehaviourByTrigger, "TNCore.Utils.ToggleBehaviourByTrigger");

}  // namespace TNCore::Utils
