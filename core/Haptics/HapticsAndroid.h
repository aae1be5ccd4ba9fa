#pragma once
// The haptics layer over the platform's haptics bridge: every type gives the standard key-press
// feedback of the game view. Supported on devices with at least 1024 MB of system memory (and a
// haptics bridge); weaker devices vibrate poorly, so they get none.

#include "core/Haptics/HapticsBase.h"

namespace TNHaptics::Haptics {

class HapticsAndroid : public HapticsBase {
public:
    static constexpr unsigned long long MIN_SYSTEM_MEMORY_MB = 1024;

    bool IsSupported() override;
    void Trigger(int type) override;
};

}  // namespace TNHaptics::Haptics
