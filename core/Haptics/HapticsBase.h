#pragma once
// The platform layer under the haptics manager.

namespace TNHaptics::Haptics {

class HapticsBase {
public:
    virtual ~HapticsBase() = default;
    virtual bool IsSupported() = 0;
    /// One pulse of the type (the manager's HapticType as its number).
    virtual void Trigger(int type) = 0;
};

}  // namespace TNHaptics::Haptics
