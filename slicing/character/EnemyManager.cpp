/*
 * Checks the current enemy at every update and spawns a new one when it is missing, destroyed or
 * dead. The reference to the component tells whether the enemy still exists, and must be tested
 * before the raw interface pointer is used.
 */
#include "slicing/character/EnemyManager.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "slicing/SliceErrors.h"

ENGINE_REGISTER_COMPONENT(Gorvane::CharacterSlicerSamples::EnemyManager, "EnemyManager");

namespace Gorvane::CharacterSlicerSamples {

void EnemyManager::Reflect(Engine::FieldList& f) {
    f.Field("_enemyTemplate", &EnemyManager::_enemyTemplate)
        .Field("_attachEnemiesTo", &EnemyManager::_attachEnemiesTo);
}

void EnemyManager::Spawn() {
    // Cleared first, so a missing template leaves no enemy and the next update tries again.
    _enemy = nullptr;
    _enemyComponent = nullptr;
    Engine::GameObject* prototype = _enemyTemplate.Get();
    if (!prototype) return;
    Engine::GameObject* clone = Engine::Instantiate(prototype, _attachEnemiesTo.Get());
    // Only components on the clone's own object are searched, not those of its children.
    for (const auto& c : clone->components()) {
        if (auto* d = dynamic_cast<IDeadable*>(c.get())) {
            _enemy = d;
            _enemyComponent = c.get();
            return;
        }
    }
    throw ObjectSlicer::InvalidOperationError("Component IDeadable not found");
}

void EnemyManager::Update() {
    // A destroyed enemy counts as none.
    if (!_enemyComponent || !_enemy || _enemy->IsDead()) Spawn();
}

}  // namespace Gorvane::CharacterSlicerSamples
