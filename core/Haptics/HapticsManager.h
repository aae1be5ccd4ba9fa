#pragma once
// Short vibration pulses: single pulses of a type, timed bursts and a selection pulse whenever
// the player presses a selectable UI element. The player's switch ("haptic_enabled", default on)
// lives in the save store and turns everything off; devices the platform layer does not support
// never pulse. No minimum interval: callers that may pulse often keep their own timers. One
// component for the process, on the persistent "Haptics" object. Main thread only.

#include <memory>

#include "core/Haptics/HapticsBase.h"
#include "core/Services/IHapticsManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace TNHaptics::Haptics {

class HapticsManager : public Engine::Behaviour, public IHapticsManager {
public:
    static constexpr const char* ENABLED_KEY = "haptic_enabled";
    /// Selectables carrying this tag give no selection pulse.
    static constexpr const char* NO_HAPTIC_TAG = "DontTriggerHaptic";

    /// Creates the platform layer and fixes whether pulses are supported.
    void Initialise() override;
    /// Uses the given layer instead of the platform's.
    void Initialise(std::unique_ptr<HapticsBase> layer);

    void Trigger(HapticType type) override;
    void TriggerBurst(int count, float secondsBetween, HapticType type, bool useRealTime) override;
    bool Supported() const override { return m_supported; }
    bool GetEnabled() const override;
    void SetEnabled(bool enabled) override;

    void Update() override;

private:
    Engine::Routine PlayBurstSequence(int count, float secondsBetween, HapticType type,
                                      bool useRealTime);

    std::unique_ptr<HapticsBase> m_haptics;
    bool m_supported = false;
};

}  // namespace TNHaptics::Haptics
