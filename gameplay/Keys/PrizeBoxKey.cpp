/*
 * Update watches the manager's per-level flag and retires the collider once it is set, while
 * OnSliced performs the collection itself. OnSliced stores the result before it announces it,
 * because listeners read the new state.
 */
#include "gameplay/Keys/PrizeBoxKey.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Keys/PrizeKeyManager.h"

ENGINE_REGISTER_COMPONENT(PrizeBoxKey, "PrizeBoxKey");

void PrizeBoxKey::Reflect(Engine::FieldList& f) {
    f.Field("m_sliceVFX", &PrizeBoxKey::m_sliceVFX);
}

void PrizeBoxKey::Awake() {
    m_keyManager = PrizeKeyManager::Instance();
}

void PrizeBoxKey::Update() {
    m_col = GetComponent<Engine::Collider>();
    PrizeKeyManager* manager = m_keyManager.Get();
    if (m_col.Get() && manager && manager->HasSlicedKeyThisLevel()) {
        Engine::Object::Destroy(m_col.Get());
        // Disabling the component ends this polling, as the collider is gone and there is nothing
        // left to watch.
        SetEnabled(false);
    }
}

void PrizeBoxKey::OnSliced() {
    SpawnVFX();
    if (Engine::Collider* collider = GetComponent<Engine::Collider>()) collider->SetEnabled(false);
    const std::int32_t level = GameManager::ProgressLevel();
    // The key must be added before the event is sent: KeyTray's handler takes the key count as
    // already including it and derives the receiving slot from it.
    if (PrizeKeyManager::IRules* rules = PrizeKeyManager::Rules()) rules->TryGiveKey(level);
    // Stored whatever TryGiveKey answered, which keeps KeySpawner from placing this level's key
    // again.
    PrizeKeyManager::MarkCollected(level);
    GameplayEvents::SendKeySliced(transform()->position());
    m_rb = GetComponent<Engine::Rigidbody>();
    if (Engine::Rigidbody* body = m_rb.Get()) body->SetIsKinematic(false);
    // Without its collider nothing stops the fall: it goes once it has dropped out of sight.
    Engine::Object::Destroy(gameObject(), VFX_DESTROY_TIME);
}

void PrizeBoxKey::SpawnVFX() {
    const Engine::GameObject* vfx = m_sliceVFX.Get();
    if (!vfx) return;
    Engine::GameObject* effect =
        Engine::Instantiate(vfx, transform()->position(), transform()->rotation());
    Engine::Object::Destroy(effect, VFX_DESTROY_TIME);
}
