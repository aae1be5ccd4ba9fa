/*
 * Counts a pulse before raising it, so handlers see a total that includes it.
 */
#include "platform/desktop/DesktopHaptics.h"

namespace Platform {

void DesktopHaptics::Perform(HapticFeedback feedback) {
    ++m_pulses;
    Pulsed.Invoke(feedback);
}

}  // namespace Platform
