/*
 * Holds the two pop-up count events as function-local statics, created on first use, and raises
 * them with the count the caller passes in; nothing here counts pop-ups itself.
 */
#include "core/Events/UIEvents.h"

namespace TNCore::Events {

UIEvents::BasicEvent1ArgInt& UIEvents::PopUpShown() {
    static BasicEvent1ArgInt s_event;
    return s_event;
}
UIEvents::BasicEvent1ArgInt& UIEvents::PopUpClosed() {
    static BasicEvent1ArgInt s_event;
    return s_event;
}
void UIEvents::SendPopUpShownEvent(int activePopUps) {
    PopUpShown().Invoke(activePopUps);
}
void UIEvents::SendPopUpClosedEvent(int activePopUps) {
    PopUpClosed().Invoke(activePopUps);
}

// Empties the listeners only; references to the events stay valid.
void UIEvents::ClearAllForTesting() {
    PopUpShown().Clear();
    PopUpClosed().Clear();
}

}  // namespace TNCore::Events
