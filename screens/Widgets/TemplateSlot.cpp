/*
 * Clones the template under this object on waking and keeps a reference that Placed() hands out; a
 * missing template only logs a warning.
 */
#include "screens/Widgets/TemplateSlot.h"

#include "engine/io/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflection.h"

namespace TNGameplay {

void TemplateSlot::Reflect(Engine::FieldList& f) {
    f.Field("m_template", &TemplateSlot::m_template);
}

void TemplateSlot::Awake() {
    Engine::GameObject* prototype = m_template.Get();
    if (!prototype) {
        Engine::Log::Warning("template slot \"" + gameObject()->name() + "\" has no template");
        return;
    }
    Engine::GameObject* placed = Engine::Instantiate(prototype, gameObject()->transform());
    if (!placed) return;
    placed->SetName(prototype->name());
    // Set explicitly, so a template kept inactive still yields an active clone.
    placed->SetActive(true);
    m_placed = placed;
}

ENGINE_REGISTER_COMPONENT(TemplateSlot, "TNGameplay.TemplateSlot");

}  // namespace TNGameplay
