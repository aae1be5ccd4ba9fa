/*
 * Flips a stored on/off value on clicks, keeps the check mark's active state equal to it and
 * notifies listeners of changes.
 */
#include "engine/ui/Toggle.h"

namespace Engine {

void Toggle::Reflect(FieldList& f) {
    Selectable::Reflect(f);
    f.Field("m_isOn", &Toggle::m_isOn).Field("m_checkmark", &Toggle::m_checkmark);
}
ENGINE_REGISTER_COMPONENT(Toggle, "Toggle");

void Toggle::Start() {
    // Brings the mark in line with the initial m_isOn without raising the event.
    ShowCheckmark();
}

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) return;
    // Done before the event, so listeners already read the new value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowCheckmark();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::ShowCheckmark() {
    if (GameObject* mark = m_checkmark.Get()) mark->SetActive(m_isOn);
}

}  // namespace Engine
