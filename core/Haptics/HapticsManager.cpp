/*
 * Gates vibration requests on device support and the player's switch before they reach the
 * platform layer. Direct calls, burst routines and the per-frame press check all end in Trigger,
 * which holds these checks. Initialise must run first, since without a layer Trigger returns
 * without a pulse.
 */
#include "core/Haptics/HapticsManager.h"

#include <chrono>
#include <random>

#include "core/Haptics/HapticsAndroid.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/HapticsAccess.h"
#include "core/Revovavo.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "monetisation/Analytics/Schemas.h"

namespace TNHaptics::Haptics {

void HapticsManager::Initialise() {
    Initialise(std::make_unique<HapticsAndroid>());
}

void HapticsManager::Initialise(std::unique_ptr<HapticsBase> layer) {
    m_haptics = std::move(layer);
    // Support is asked once here and kept, so later changes in the platform services go unnoticed
    // until the next Initialise. A null layer counts as unsupported.
    m_supported = m_haptics && m_haptics->IsSupported();
}

bool HapticsManager::GetEnabled() const {
    // Without the core service the answer is on, the same default as for a switch that was never
    // saved.
    auto* core = TNCore::Revovavo::Instance().Core();
    return core ? core->GetBool(ENABLED_KEY, true) : true;
}

// The analytics event goes out on each call, even when the value did not change, and also when
// there is no core to store it.
void HapticsManager::SetEnabled(bool enabled) {
    if (auto* core = TNCore::Revovavo::Instance().Core()) core->SetBool(ENABLED_KEY, enabled);
    if (auto* analytics = TNCore::Revovavo::Instance().Analytics())
        analytics->AddClosedEvent(std::make_shared<TNAnalytics::PlayerInteractionSchema>(
            "Haptics", TNAnalytics::PlayerInteractionSchema::InteractionAction::TOGGLED,
            enabled ? 1 : 0));
}

void HapticsManager::Trigger(HapticType type) {
    if (!m_haptics || !m_supported || !GetEnabled()) return;
    m_haptics->Trigger(static_cast<int>(type));
}

void HapticsManager::TriggerBurst(int count, float secondsBetween, HapticType type,
                                  bool useRealTime) {
    StartRoutine(PlayBurstSequence(count, secondsBetween, type, useRealTime));
}

// The parameters are taken by value because the coroutine outlives the call that started it. Each
// pulse goes through Trigger, so switching haptics off midway silences the rest while the loop
// runs on.
Engine::Routine HapticsManager::PlayBurstSequence(int count, float secondsBetween, HapticType type,
                                                  bool useRealTime) {
    std::mt19937 random(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<float> fraction(0.f, 1.f);
    for (int i = 0; i < count; ++i) {
        Trigger(type);
        // The given interval is an upper limit, not a fixed gap: 0.2 seconds with a drawn fraction
        // of 0.25 waits 0.05 seconds. A wait also follows the last pulse.
        const float wait = secondsBetween * fraction(random);
        if (useRealTime) {
            co_await Engine::WaitRealSeconds{wait};
        } else {
            co_await Engine::WaitSeconds{wait};
        }
    }
}

void HapticsManager::Update() {
    if (!GetEnabled() || !Engine::Input::GetMouseButtonDown(0)) return;
    Engine::EventSystem* events = Engine::EventSystem::current();
    Engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!selected || !selected->GetComponent<Engine::Selectable>() ||
        selected->CompareTag(NO_HAPTIC_TAG))
        return;
    // Through the access object, which applies the support and switch checks again.
    if (auto* haptics = TNCore::Revovavo::Instance().Haptics())
        haptics->Trigger(HapticType::SELECTION);
}

}  // namespace TNHaptics::Haptics
