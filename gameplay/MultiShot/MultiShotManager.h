#pragma once
// The multi-shot power-up of one level: extra cannons stand beside the level's default cannon,
// follow it and fire with it, each shot 0.1 s after the previous one. It is offered from a
// configured level on; the first use is free, later ones cost a rewarded video. It lasts until
// the level is completed, retried, runs out of shots or another level loads. Main thread only.

#include <functional>
#include <vector>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

namespace Engine {
class Spline;
}
class Cannon;

class MultiShotManager : public TNCore::Utils::SceneSingleton<MultiShotManager> {
public:
    /// The rail length one cannon takes, and the smallest spacing.
    static constexpr float CANNON_DIAMETER = 0.45f;
    static constexpr const char* MULTI_SHOT_LOCATION = "multi_shot";

    static void Reflect(Engine::FieldList& f);

    void OnDestroy() override;

    bool MultiShotActive() const { return m_multiShotActive; }
    /// The saved flag: the power-up has been introduced and the start screen offers it.
    static bool GetIsMultiShotEnabled();
    /// The saved flag: the free first use has been taken.
    static bool GetIsMultiShotFTUEComplete();

    /// The button's request: free the first time, then through a rewarded video. `callback` runs
    /// after a grant.
    void OnMultiShotClicked(std::function<void()> callback);
    /// Creates the extra cannons of the current level now and runs `callback` (may be empty).
    /// Without a rail nothing happens and the callback does not run.
    void GivePlayerMultiShot(std::function<void()> callback);
    void OnMultiShotRewardVideoFinished() { GivePlayerMultiShot(nullptr); }
    void DebugGiveMultiShot() { GivePlayerMultiShot(nullptr); }

    /// Extra cannons for a rail of `railLength` world units with `maxCannons` cannons in all:
    /// round(L / 0.45) (halves to even) capped at that, less the default one; never below 0.
    static int NumCannonsFor(float railLength, int maxCannons);
    /// Spacing of the extra cannons: the rail shared among them, at most the larger of
    /// `maxDistance` and one cannon diameter.
    static float SpacingFor(float railLength, int numCannons, float maxDistance);

    int GetNumCannons(Engine::Spline* spline) const;
    float GetSpaceBetweenCannons(Engine::Spline* spline) const;
    /// The spacing while multi-shot is active, else 0 (the default cannon's rail clamp).
    float GetTotalLengthOfMultiShot() const;
    std::vector<Engine::Ref<Cannon>> GetAllMultiShotCannons() const;
    int GetTotalCannonNum() const;

    // Editor-set.
    Engine::Ref<Cannon> m_cannonTemplate;

protected:
    void Init() override;

private:
    void OnLevelLoaded();
    void Deactivate() { m_multiShotActive = false; }

    bool m_multiShotActive = false;
    std::vector<Engine::Ref<Cannon>> m_levelCannons;
    bool m_subscribed = false;
};
