#pragma once
// The root component of a level scene: it takes the level's table row from the game loop, counts
// the check volumes the level's objects occupy one frame after it was created, and after each
// piece lands on the floor decides whether few enough volumes are still occupied to complete
// the level. Check volumes register themselves while something occupies them; the registry is
// shared by every Level and emptied when a new Level is created. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "gameplay/Levels/LevelData.h"

namespace Engine {
class Spline;
}

class Cannon;
class SphereChecker;

class Level : public Engine::Behaviour {
public:
    /// Registers with the game loop (which copies the row in), empties the volume registry and
    /// starts the initial count; finds the rail and the cannon under the level.
    void Awake() override;

    void SetLevel(const LevelData::Level& row) { m_data = row; }
    const LevelData::Level& GetLevelData() const { return m_data; }

    /// Marks a volume occupied (once).
    void RegisterSphereCheck(SphereChecker* sphere);
    /// Marks a volume empty; ignored once the level is complete, so the count stays frozen.
    void UnRegisterSphereCheck(SphereChecker* sphere);

    /// Raises the progress event; completes the level when the occupied count has fallen to the
    /// success count. Before the initial count nothing completes.
    void ResolveLevel();

    std::int32_t StartSpheresHit() const { return m_initialSpheresHit; }
    void SetStartSpheresHit(std::int32_t count) { m_initialSpheresHit = count; }
    /// Occupied count at or below which the level is complete; -1 before the initial count.
    std::int32_t LevelSuccessCount() const { return m_sphereSuccessCount; }
    std::int32_t CurrentHitSpheres() const {
        return static_cast<std::int32_t>(s_triggeredSpheres.size());
    }
    bool IsLevelComplete() const { return m_levelComplete; }

    /// Cleared share of the game loop's current level's initial volumes, 0..100, rounded half to
    /// even; 100 for a level that started with no occupied volume; 0 without a current level.
    static std::int32_t GetLevelCompletePercentage();

    Engine::Spline* GetLevelSpline() const;
    /// The first cannon under the level, found when the level was created.
    Cannon* GetLevelDefaultCannon() const;

    /// A landed piece's re-count is scheduled; the out-of-shots decision waits until none is.
    void AddPendingResolve() { ++m_pendingResolves; }
    void RemovePendingResolve() {
        if (m_pendingResolves > 0) --m_pendingResolves;
    }
    bool HasPendingResolve() const { return m_pendingResolves > 0; }

    /// The shared registry of occupied volumes.
    static const std::vector<Engine::Ref<SphereChecker>>& TriggeredSpheres() {
        return s_triggeredSpheres;
    }

    /// The success count of `initial` occupied volumes for a target fraction: initial less the
    /// whole part of target × initial (a value that is not finite counts as 0).
    static std::int32_t SuccessCountFor(std::int32_t initial, float targetPercentage);

private:
    Engine::Routine InitialCount();

    std::int32_t m_initialSpheresHit = 0;
    std::int32_t m_sphereSuccessCount = -1;
    bool m_levelComplete = false;
    LevelData::Level m_data;
    Engine::Ref<Engine::Spline> m_levelSpline;
    Engine::Ref<Cannon> m_levelDefaultCannon;
    std::int32_t m_pendingResolves = 0;

    static inline std::vector<Engine::Ref<SphereChecker>> s_triggeredSpheres;
};
