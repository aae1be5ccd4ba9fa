/*
 * Gives each signal one process-wide event object and a matching helper that raises it.
 * Subscribers reach an event through its accessor, and raisers go through the Send helper, which
 * calls the same accessor, so both sides meet on one object. The events are independent: raising
 * one never raises another, and the high-before-low order of pause and quit rests on the caller's
 * order of calls.
 */
#include "core/Events/CoreEvents.h"

namespace TNCore::Events {

// The function-local static is built on the first call, so code that subscribes during static
// initialisation still finds a constructed event, whatever the order of the translation units.
Engine::Event<>& CoreEvents::SystemBackPressed() {
    static Engine::Event<> s_event;
    return s_event;
}
CoreEvents::PopupEvent& CoreEvents::PopupShown() {
    static PopupEvent s_event;
    return s_event;
}
CoreEvents::PopupEvent& CoreEvents::PopupClosed() {
    static PopupEvent s_event;
    return s_event;
}
CoreEvents::PauseEvent& CoreEvents::highPriorityOnApplicationPause() {
    static PauseEvent s_event;
    return s_event;
}
CoreEvents::PauseEvent& CoreEvents::lowPriorityOnApplicationPause() {
    static PauseEvent s_event;
    return s_event;
}
CoreEvents::QuitEvent& CoreEvents::highPriorityOnApplicationQuit() {
    static QuitEvent s_event;
    return s_event;
}
CoreEvents::QuitEvent& CoreEvents::lowPriorityOnApplicationQuit() {
    static QuitEvent s_event;
    return s_event;
}

// Event::Invoke already returns at once without listeners and raises on a snapshot.
void CoreEvents::SendSystemBackPressedEvent() {
    SystemBackPressed().Invoke();
}
void CoreEvents::SendPopupShownEvent(UI::PopUpBase* popUp) {
    PopupShown().Invoke(popUp);
}
void CoreEvents::SendPopupClosedEvent(UI::PopUpBase* popUp) {
    PopupClosed().Invoke(popUp);
}
void CoreEvents::SendHighPriorityOnApplicationPauseEvent(bool paused) {
    highPriorityOnApplicationPause().Invoke(paused);
}
void CoreEvents::SendLowPriorityOnApplicationPauseEvent(bool paused) {
    lowPriorityOnApplicationPause().Invoke(paused);
}
void CoreEvents::SendHighPriorityOnApplicationQuitEvent() {
    highPriorityOnApplicationQuit().Invoke();
}
void CoreEvents::SendLowPriorityOnApplicationQuitEvent() {
    lowPriorityOnApplicationQuit().Invoke();
}

// Has to name each event of the class; one left out would carry its listeners from one test into
// the next.
void CoreEvents::ClearAllForTesting() {
    SystemBackPressed().Clear();
    PopupShown().Clear();
    PopupClosed().Clear();
    highPriorityOnApplicationPause().Clear();
    lowPriorityOnApplicationPause().Clear();
    highPriorityOnApplicationQuit().Clear();
    lowPriorityOnApplicationQuit().Clear();
}

}  // namespace TNCore::Events
