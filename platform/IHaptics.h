#pragma once
// Haptic feedback of the game view.

namespace Platform {

enum class HapticFeedback {
    VirtualKey,  ///< the short tick of a key press
    LongPress,
    KeyboardTap,
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Perform(HapticFeedback feedback) = 0;
};

}  // namespace Platform
