#include "gameplay/TouchArea.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace TNGameplay {

ENGINE_REGISTER_COMPONENT(TouchArea, "TNGameplay.TouchArea");

TouchArea::InputEvent TouchArea::Input;
bool TouchArea::s_pressed = false;

void TouchArea::Reflect(Engine::FieldList& f) {
    f.Field("m_workInScreenTransition", &TouchArea::m_workInScreenTransition);
}

void TouchArea::OnPointerDown(Engine::PointerEventData&) {
    // A selection left over from a pop-up or screen would keep the UI owning the pointer and
    // lock aiming; a press on the play field always releases it.
    if (Engine::EventSystem* events = Engine::EventSystem::current()) {
        if (events->currentSelectedGameObject()) events->SetSelectedGameObject(nullptr);
    }
    s_pressed = true;
    SendInputEvent(PressType::DOWN);
}

void TouchArea::OnPointerUp(Engine::PointerEventData&) {
    s_pressed = false;
    SendInputEvent(PressType::UP);
}

void TouchArea::Update() {
    if (m_workInScreenTransition && s_pressed && Engine::Input::GetMouseButtonUp(0)) {
        s_pressed = false;
        SendInputEvent(PressType::UP);
        m_workInScreenTransition = false;
    }
}

}  // namespace TNGameplay
