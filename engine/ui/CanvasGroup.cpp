/*
 * Folds the enabled groups on an object and its ancestors into one effect, computed afresh on each
 * call by walking up the parents.
 */
#include "engine/ui/CanvasGroup.h"

namespace Engine {

void CanvasGroup::Reflect(FieldList& f) {
    f.Field("m_alpha", &CanvasGroup::m_alpha)
        .Field("m_interactable", &CanvasGroup::m_interactable)
        .Field("m_blocksRaycasts", &CanvasGroup::m_blocksRaycasts)
        .Field("m_ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups);
}
ENGINE_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup");

CanvasGroup::Effect CanvasGroup::Combined(const GameObject* object) {
    Effect e;
    for (const GameObject* o = object; o; o = o->ParentObject()) {
        bool stop = false;
        // Read in place: this runs for every graphic's every ancestor each frame.
        for (const auto& c : o->components()) {
            if (c->IsDestroyed() || !detail::IsOfType<CanvasGroup>(c.get())) continue;
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->enabled()) continue;
            // Alphas multiply, so 0.5 inside 0.5 gives 0.25, while one false flag settles the
            // result whatever the groups above say.
            e.alpha *= g->m_alpha;
            e.interactable = e.interactable && g->m_interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->m_blocksRaycasts;
            // Noted rather than acted on, so the remaining groups on this same object still count
            // before the walk ends.
            stop = stop || g->m_ignoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace Engine
