/*
 * Decides from the platform services whether the device may pulse, and maps each pulse request to
 * one fixed key-press feedback.
 */
#include "core/Haptics/HapticsAndroid.h"

#include "platform/IHaptics.h"
#include "platform/IMemoryInfo.h"
#include "platform/Services.h"

namespace TNHaptics::Haptics {

bool HapticsAndroid::IsSupported() {
    if (!Platform::Services::Get<Platform::IHaptics>()) return false;
    auto memory = Platform::Services::Get<Platform::IMemoryInfo>();
    if (!memory) return false;
    // Integer division rounds down: 1,073,741,824 bytes give 1024 and pass, one byte less gives
    // 1023 and fails.
    const unsigned long long megabytes = memory->Query().systemTotalBytes / (1024ull * 1024ull);
    return megabytes >= MIN_SYSTEM_MEMORY_MB;
}

void HapticsAndroid::Trigger(int /*type*/) {
    if (auto haptics = Platform::Services::Get<Platform::IHaptics>())
        haptics->Perform(Platform::HapticFeedback::VirtualKey);
}

}  // namespace TNHaptics::Haptics
