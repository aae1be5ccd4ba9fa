#pragma once
// The prize key placed in a level. The projectile whose path meets its collider collects it
// (OnSliced): an effect, one key for the prize box, the level marked as collected, the
// key-sliced event with the key's place, and the key drops. Once a key of the level was
// collected the key loses its collider, so a second pass collects nothing. Main thread only.

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

class PrizeKeyManager;

class PrizeBoxKey : public Engine::Behaviour {
public:
    static constexpr float VFX_DESTROY_TIME = 1.5f;
    static constexpr const char* TAG = "SliceKey";

    static void Reflect(Engine::FieldList& f);

    void Awake() override;
    void Update() override;
    void OnSliced();

    // Editor-set.
    Engine::Ref<Engine::GameObject> m_sliceVFX;

private:
    void SpawnVFX();

    Engine::Ref<Engine::Collider> m_col;
    Engine::Ref<PrizeKeyManager> m_keyManager;
    Engine::Ref<Engine::Rigidbody> m_rb;
};
