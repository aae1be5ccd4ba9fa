#pragma once
// What the cannon, its aim line and the multi-shot read of the game around them: the current
// level's table row (shots, aim length, drag sensitivity), whether play is running, the level's
// default cannon, rail and root, a pending re-count and the progress level. One place, so the shot
// code needs only these few answers of the game loop. Everything answers "none" (null, false, the
// row defaults) while no level is current.

namespace Engine {
class Spline;
class Transform;
}  // namespace Engine

class Cannon;

namespace LevelLink {

/// The fields of the current level's row that shooting uses.
struct ShotRow {
    int shotCount = 9;
    float aimLineSize = 0.f;
    float sensitivity = 2.f;
};

/// Whether a level is current (registered with the game loop).
bool HasLevel();
/// The current level's row; the defaults above without a level.
ShotRow CurrentRow();
/// The game loop's running flag (false without a game loop).
bool GameRunning();
/// The current level's default cannon, rail spline and root transform.
Cannon* DefaultCannon();
Engine::Spline* Rail();
Engine::Transform* LevelRoot();
/// Whether a piece has reached the floor and the level's re-count of its check volumes is still
/// to come.
bool RecountPending();
/// The player's current progress level index (0 without progress data).
int ProgressLevel();

}  // namespace LevelLink
