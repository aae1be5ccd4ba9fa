/*
 * Runs `onClick` first, then a local copy of the editor-set calls, so a call that edits the list
 * cannot upset the loop.
 */
#include "engine/ui/Button.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(Button, "Button");

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    Ref<Button> self(this);
    onClick.Invoke();
    if (!self) return;  // a handler destroyed the button
    const auto calls = m_onClickCalls;
    for (const PersistentCall& call : calls) call.Invoke();
}

}  // namespace Engine
