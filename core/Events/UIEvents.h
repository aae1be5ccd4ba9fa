#pragma once
// Pop-up count changes, raised by the pop-up base with the number of active pop-ups after the
// change. Same conventions as CoreEvents.

#include "engine/scene/Event.h"

namespace TNCore::Events {

class UIEvents {
public:
    /// Callback type of both events: the number of active pop-ups.
    using BasicEvent1ArgInt = Engine::Event<int>;

    static BasicEvent1ArgInt& PopUpShown();
    static BasicEvent1ArgInt& PopUpClosed();
    static void SendPopUpShownEvent(int activePopUps);
    static void SendPopUpClosedEvent(int activePopUps);

    static void ClearAllForTesting();
};

}  // namespace TNCore::Events
