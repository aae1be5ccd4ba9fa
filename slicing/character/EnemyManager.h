#pragma once
// Keeps one enemy alive: clones the template under `_attachEnemiesTo` whenever there is none or
// the current one has died.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "slicing/character/IDeadable.h"

namespace Gorvane::CharacterSlicerSamples {

class EnemyManager final : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Update() override;

    Engine::Ref<Engine::GameObject> _enemyTemplate;
    Engine::Ref<Engine::Transform> _attachEnemiesTo;

private:
    void Spawn();

    Engine::Ref<Engine::Component> _enemyComponent;
    IDeadable* _enemy = nullptr;
};

}  // namespace Gorvane::CharacterSlicerSamples
