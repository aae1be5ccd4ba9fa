/*
 * Keeps two separate records: a flag in the instance, reset by the two events subscribed in Init,
 * and a stored flag per level index, which static methods reach without an instance.
 */
#include "gameplay/Keys/PrizeKeyManager.h"

#include <string>

#include "core/Tarnel.h"
#include "engine/scene/Reflection.h"
#include "gameplay/BucketGameplay.h"
#include "gameplay/GameplayEvents.h"

ENGINE_REGISTER_COMPONENT(PrizeKeyManager, "PrizeKeyManager");

void PrizeKeyManager::Init() {
    GameplayEvents::GameStarted.Add(this, &PrizeKeyManager::Clear);
    GameplayEvents::BeforeSceneCleaned.Add(this, &PrizeKeyManager::Clear);
    m_subscribed = true;
}

void PrizeKeyManager::OnDestroy() {
    if (m_subscribed) {
        GameplayEvents::GameStarted.Remove(this, &PrizeKeyManager::Clear);
        GameplayEvents::BeforeSceneCleaned.Remove(this, &PrizeKeyManager::Clear);
    }
    m_subscribed = false;
    SceneSingleton::OnDestroy();
}

bool PrizeKeyManager::HasCollectedBefore(std::int32_t levelIndex) {
    // The index is the suffix of the stored entry, so level 12 uses "12"; a level never marked
    // reads as false.
    return Tarnel::GetBool(BucketGameplay::KEYS_GIVEN, false, std::to_string(levelIndex));
}

void PrizeKeyManager::MarkCollected(std::int32_t levelIndex) {
    Tarnel::SetBool(BucketGameplay::KEYS_GIVEN, true, std::to_string(levelIndex));
}

bool PrizeKeyManager::TryShowKeyUnlock(std::function<void()> callback) {
    // With rules present, the callback is handed over and theirs to run.
    if (s_rules) return s_rules->TryDoUnlockFlow(std::move(callback));
    if (callback) callback();
    return false;
}
