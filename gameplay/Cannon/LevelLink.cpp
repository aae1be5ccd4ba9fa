#include "gameplay/Cannon/LevelLink.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/Levels/Level.h"

namespace LevelLink {

namespace {

Level* Current() {
    // Reaching the game loop must not create one: shots outside a running game see no level.
    if (!GameManager::IsInitialized()) return nullptr;
    GameManager* game = GameManager::Instance();
    return game ? game->CurrentLevel() : nullptr;
}

}  // namespace

bool HasLevel() {
    return Current() != nullptr;
}

ShotRow CurrentRow() {
    ShotRow row;
    if (Level* level = Current()) {
        const LevelData::Level& data = level->GetLevelData();
        row.shotCount = data.shotCount;
        row.aimLineSize = data.aimLineSize;
        row.sensitivity = data.sensitivity;
    }
    return row;
}

bool GameRunning() {
    if (!GameManager::IsInitialized()) return false;
    GameManager* game = GameManager::Instance();
    return game && game->GameRunning();
}

Cannon* DefaultCannon() {
    Level* level = Current();
    if (!level) return nullptr;
    // The level's own cannon is the first one under it; the extra multi-shot cannons come later.
    for (Cannon* cannon : level->gameObject()->GetComponentsInChildren<Cannon>())
        if (!cannon->IsMultiShotCannon()) return cannon;
    return nullptr;
}

Engine::Spline* Rail() {
    Level* level = Current();
    return level ? level->GetLevelSpline() : nullptr;
}

Engine::Transform* LevelRoot() {
    Level* level = Current();
    return level ? level->transform() : nullptr;
}

bool RecountPending() {
    Level* level = Current();
    return level && level->HasPendingResolve();
}

int ProgressLevel() {
    return GameManager::ProgressLevel();
}

}  // namespace LevelLink
