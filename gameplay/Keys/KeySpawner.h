#pragma once
// The place of a level's prize key: when the level is created it places a clone of the key
// template there, in levels that give a key and only until that level's key was collected.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

class KeySpawner : public Engine::Behaviour {
public:
    static constexpr float LOCAL_Z_POS = 0.092f;

    static void Reflect(Engine::FieldList& f);
    void Awake() override;

    Engine::GameObject* SpawnedKey() const { return m_spawned.Get(); }

    // Editor-set.
    Engine::Ref<Engine::GameObject> m_key;

private:
    Engine::Ref<Engine::GameObject> m_spawned;
};
