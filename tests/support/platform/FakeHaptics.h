/*
 * Records each haptic request with the kind of feedback spelled out, such as Perform(LongPress).
 */
#pragma once

#include "platform/IHaptics.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeHaptics : public Platform::IHaptics, public RecordingFake {
public:
    void Perform(Platform::HapticFeedback feedback) override {
        using Platform::HapticFeedback;
        // Whatever is neither VirtualKey nor LongPress is recorded as KeyboardTap, so a new
        // enumerator needs its own branch to be told apart.
        Record(std::string("Perform(") +
               (feedback == HapticFeedback::VirtualKey  ? "VirtualKey"
                : feedback == HapticFeedback::LongPress ? "LongPress"
                                                        : "KeyboardTap") +
               ")");
    }
};

}  // namespace PlatformFakes
