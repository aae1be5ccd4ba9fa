#pragma once
// Haptics on a desktop, which cannot vibrate: each pulse is counted and raised as an event, so
// the window can flash a brief visual and tests and the headless summary can see it.

#include "engine/scene/Event.h"
#include "platform/IHaptics.h"

namespace Platform {

class DesktopHaptics : public IHaptics {
public:
    void Perform(HapticFeedback feedback) override;

    int PulseCount() const { return m_pulses; }
    /// Raised for every pulse (main thread).
    Engine::Event<HapticFeedback> Pulsed;

private:
    int m_pulses = 0;
};

}  // namespace Platform
