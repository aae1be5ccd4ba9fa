#pragma once
// A button: raises `onClick` when the pointer is pressed and released over it while it is
// interactable.

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
    static void Reflect(FieldList& f) { Selectable::Reflect(f); }

    void OnPointerClick(PointerEventData& data) override;
    /// Raises `onClick` as a click would, when interactable (for keyboard and tests).
    void Press();

    Event<> onClick;
};

}  // namespace Engine
