#pragma once
// What the framework core relies on of the haptics service (built with the haptics issue). The
// concrete `HapticsManager` is a component deriving from this, so `HapticsManager::HapticType` is
// the name game code uses.

namespace TNHaptics::Haptics {

class IHapticsManager {
public:
    enum class HapticType {
        SELECTION = 0,
        LIGHT = 1,
        MEDIUM = 2,
        HEAVY = 3,
        NOTIFICATION = 4,
        SUCCESS = 5,
        WARNING = 6,
        FAIL = 7,
    };

    virtual ~IHapticsManager() = default;
    virtual void Initialise() = 0;
    virtual void Trigger(HapticType type) = 0;
    /// `count` pulses, `secondsBetween` apart, in real or scaled time.
    virtual void TriggerBurst(int count, float secondsBetween, HapticType type,
                              bool useRealTime) = 0;
    virtual bool Supported() const = 0;
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

}  // namespace TNHaptics::Haptics
