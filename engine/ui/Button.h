#pragma once
// A button: raises `onClick` when the pointer is pressed and released over it while it is
// interactable, then runs its editor-set calls in order.

#include <vector>

#include "engine/scene/Event.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
    static void Reflect(FieldList& f) {
        Selectable::Reflect(f);
        f.Field("m_onClickCalls", &Button::m_onClickCalls);
    }

    void OnPointerClick(PointerEventData& data) override;
    /// Raises `onClick` as a click would, when interactable (for keyboard and tests).
    void Press();

    Event<> onClick;
    std::vector<PersistentCall> m_onClickCalls;
};

}  // namespace Engine
