#pragma once
// A full-screen pointer area that turns presses on the play field into one class-level event:
// the cannon aims on DOWN and fires on UP, the start screen starts the level on DOWN. The object
// needs a raycast target (an image, possibly transparent) for the pointer to reach it.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/PointerEventData.h"

namespace TNGameplay {

class TouchArea : public Engine::Behaviour,
                  public Engine::IPointerDownHandler,
                  public Engine::IPointerUpHandler {
public:
    enum class PressType { DOWN = 0, UP = 1 };
    using InputEvent = Engine::Event<PressType>;

    static void Reflect(Engine::FieldList& f);

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void Update() override;

    /// Calls every subscriber of `Input` in subscription order.
    static void SendInputEvent(PressType press) { Input.Invoke(press); }
    static bool IsPressed() { return s_pressed; }
    /// Forgets a press still held (each test starts a new process's worth of state).
    static void ResetForTesting() { s_pressed = false; }

    /// The press event, shared by every touch area.
    static InputEvent Input;

    /// Catch, once, a release that this area's own pointer-up does not report (the press began
    /// here but the screen changed under the finger).
    bool m_workInScreenTransition = false;

private:
    static bool s_pressed;
};

}  // namespace TNGameplay
