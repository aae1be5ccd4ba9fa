/*
 * Turns pointer presses and the interactable state into one of three colours, which LateUpdate
 * writes to the target graphic when tinting is on.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace Engine {

void Selectable::Reflect(FieldList& f) {
    f.Field("m_interactable", &Selectable::m_interactable)
        .Field("m_targetGraphic", &Selectable::m_targetGraphic)
        .Field("m_normalColor", &Selectable::m_normalColor)
        .Field("m_pressedColor", &Selectable::m_pressedColor)
        .Field("m_disabledColor", &Selectable::m_disabledColor)
        .Field("m_tintTarget", &Selectable::m_tintTarget);
}

bool Selectable::IsInteractable() const {
    return m_interactable && isActiveAndEnabled() &&
           CanvasGroup::Combined(gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) m_pressed = true;
}

// Clears the press without asking IsInteractable, so an element disabled while held does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    m_pressed = false;
}

void Selectable::LateUpdate() {
    if (!m_tintTarget) return;
    if (Graphic* g = m_targetGraphic.Get()) {
        // Disabled wins over pressed: a held element that gets disabled shows m_disabledColor.
        g->SetColor(!IsInteractable() ? m_disabledColor
                                      : (m_pressed ? m_pressedColor : m_normalColor));
    }
}

}  // namespace Engine
