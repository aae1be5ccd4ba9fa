#pragma once
// A toggle: a click flips `isOn` (when interactable) and raises `onValueChanged`; the check mark
// graphic is shown while on.

#include "engine/scene/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    static void Reflect(FieldList& f);
    void Start() override;

    bool isOn() const { return m_isOn; }
    /// Sets the value and raises `onValueChanged` when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& data) override;

    Event<bool> onValueChanged;
    bool m_isOn = true;
    Ref<GameObject> m_checkmark;

private:
    void ShowCheckmark();
};

}  // namespace Engine
