#pragma once
// The framework's hub of cross-cutting signals: the application's pause and quit at two
// priorities (raised by the start-up component), the pop-up lifecycle (raised by the pop-up base)
// and the hardware back button. Listeners run in subscription order; a Send... helper works on a
// snapshot of the listeners and does nothing when there are none. Main thread only.

#include "engine/scene/Event.h"

namespace TNCore::UI {
class PopUpBase;
}

namespace TNCore::Events {

class CoreEvents {
public:
    using PopupEvent = Engine::Event<UI::PopUpBase*>;
    using PauseEvent = Engine::Event<bool>;
    using QuitEvent = Engine::Event<>;

    /// The back button (Escape on desktop) was pressed.
    static Engine::Event<>& SystemBackPressed();
    /// A pop-up was placed on the canvas.
    static PopupEvent& PopupShown();
    /// A pop-up was destroyed.
    static PopupEvent& PopupClosed();
    /// True on pause, false on resume; raised before any service hears of it.
    static PauseEvent& highPriorityOnApplicationPause();
    /// Raised after every service heard of the pause or resume.
    static PauseEvent& lowPriorityOnApplicationPause();
    /// Raised before the services at quit.
    static QuitEvent& highPriorityOnApplicationQuit();
    /// Raised after the services at quit.
    static QuitEvent& lowPriorityOnApplicationQuit();

    static void SendSystemBackPressedEvent();
    static void SendPopupShownEvent(UI::PopUpBase* popUp);
    static void SendPopupClosedEvent(UI::PopUpBase* popUp);
    static void SendHighPriorityOnApplicationPauseEvent(bool paused);
    static void SendLowPriorityOnApplicationPauseEvent(bool paused);
    static void SendHighPriorityOnApplicationQuitEvent();
    static void SendLowPriorityOnApplicationQuitEvent();

    /// Removes every listener of every event (tests start from an empty hub).
    static void ClearAllForTesting();
};

}  // namespace TNCore::Events
