/*
 * Runs once, in Awake: the clone appears only if rules are registered, they grant a key for the
 * current level, and no collection is stored for it. If any check fails or the template is empty,
 * SpawnedKey stays null.
 */
#include "gameplay/Keys/KeySpawner.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/Keys/PrizeKeyManager.h"

ENGINE_REGISTER_COMPONENT(KeySpawner, "KeySpawner");

void KeySpawner::Reflect(Engine::FieldList& f) {
    f.Field("m_key", &KeySpawner::m_key);
}

void KeySpawner::Awake() {
    const std::int32_t level = GameManager::ProgressLevel();
    PrizeKeyManager::IRules* rules = PrizeKeyManager::Rules();
    if (!rules || !rules->WillLevelGiveKey(level) || PrizeKeyManager::HasCollectedBefore(level))
        return;
    const Engine::GameObject* key = m_key.Get();
    if (!key) return;
    Engine::GameObject* clone = Engine::Instantiate(key, transform());
    clone->transform()->SetPosition(transform()->position());
    // A local position, so LOCAL_Z_POS is measured from the parent.
    clone->transform()->SetLocalPosition({0.f, 0.f, LOCAL_Z_POS});
    m_spawned = clone;
}
