#pragma once
// Base of UI elements the player operates (buttons, toggles, input fields, ...). A selectable is
// interactable when its own flag is set and no canvas group above it says otherwise; the event
// system makes it the selected object when it is pressed. Its target graphic is tinted with the
// colour of its state.

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    static void Reflect(FieldList& f);

    /// Own flag only.
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v) { m_interactable = v; }
    /// Own flag, enabled and active, and every canvas group above allowing interaction.
    bool IsInteractable() const;
    bool isPressed() const { return m_pressed; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void LateUpdate() override;

    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
    Color m_normalColor = Color::White();
    Color m_pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// When false the target graphic's colour is left alone.
    bool m_tintTarget = false;

private:
    bool m_pressed = false;
};

}  // namespace Engine
