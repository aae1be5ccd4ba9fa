#include "engine/ui/Button.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(Button, "Button");

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
