/*
 * Haptic requests and the on/off setting are forwarded to one component, looked up again on each
 * call so that its removal is noticed.
 */
#pragma once
// Access to the haptics component; answers false or does nothing once it is gone.

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/IHapticsManager.h"

namespace TNCore {

class Revovavo::HapticsAccess {
public:
    using HapticType = TNHaptics::Haptics::IHapticsManager::HapticType;

    explicit HapticsAccess(TNHaptics::Haptics::IHapticsManager* hapticsManager)
        : m_hapticsManager(hapticsManager) {}

    void Trigger(HapticType type) {
        if (auto* manager = m_hapticsManager.Get()) manager->Trigger(type);
    }
    // Count and interval are passed on as given, with no range check here; the interval is in
    // seconds, so 0.1 means a tenth of a second.
    void TriggerBurst(int count, float secondsBetween, HapticType type, bool useRealTime) {
        if (auto* manager = m_hapticsManager.Get())
            manager->TriggerBurst(count, secondsBetween, type, useRealTime);
    }
    bool GetSupported() const {
        auto* manager = m_hapticsManager.Get();
        return manager && manager->Supported();
    }
    bool GetEnabled() const {
        auto* manager = m_hapticsManager.Get();
        return manager && manager->GetEnabled();
    }
    // Without the component the setting is not remembered here, and GetEnabled still answers false
    // after SetEnabled(true).
    void SetEnabled(bool enabled) {
        if (auto* manager = m_hapticsManager.Get()) manager->SetEnabled(enabled);
    }

private:
    ServiceHandle<TNHaptics::Haptics::IHapticsManager> m_hapticsManager;
};

}  // namespace TNCore
