#pragma once
// The player's control inside a level: a cannon standing on the level's rail spline through a
// rail controller. A press on the touch area starts aiming, horizontal drags slide the cannon
// along the rail (with a light haptic tick about every 0.1 position units) while its aim line
// shows the path, and the release fires one projectile, within the level's shot count, the fire
// delay and the cap on live projectiles. Once every shot is spent and the level has stopped
// changing it raises the out-of-shots event. Extra multi-shot cannons are the same component
// with `m_multiShotCannon` set: they follow the default cannon and fire only when it fires.
// Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SplineController.h"
#include "engine/ui/Text.h"
#include "gameplay/AimLine/DottedLineRender.h"
#include "gameplay/TouchArea.h"

class Bullet;

class Cannon : public Engine::Behaviour {
public:
    static constexpr float MIN_DIST_FOR_HAPTIC = 0.08f;
    /// Rail travel, in controller position units, between two haptic ticks.
    static constexpr float HAPTIC_STEP = 0.1f;
    /// Quiet time after the last projectile before the out-of-shots event, seconds.
    static constexpr float GAME_OVER_COUNTDOWN = 1.0f;
    /// Wait before that countdown starts, seconds.
    static constexpr float RESOLVE_WAIT = 0.5f;
    /// Clamp of the pointer axis.
    static constexpr float MOUSE_X_INPUT_LIMIT = 1.0f;
    /// World depth of a spawned projectile.
    static constexpr float BULLET_SPAWN_Z = 0.1f;
    /// The remaining-shots text shows only below this.
    static constexpr int MIN_BULLETS_TO_DISPLAY = 10;
    /// Spacing of the extra cannons' shots after the default one's, seconds.
    static constexpr float MULTI_SHOT_STAGGER = 0.1f;

    static void Reflect(Engine::FieldList& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The release handler's test: the fire delay has passed, `numShots` more projectiles fit
    /// under the cap, and the game loop is running.
    bool CanFire(int numShots) const;
    /// Whether `numShots` more projectiles fit under the cap of live projectiles.
    static bool IsEnoughSpaceOnScreen(int numShots);
    /// Recomputes the cap on live projectiles from the settings (and the multi-shot state).
    static void SetMaxNumBullets();
    /// Fires one projectile from this cannon if it has shots left.
    void SpawnBullet();
    /// Makes this freshly created cannon an extra cannon `offset` along the default cannon's
    /// forward axis.
    void ConfigMultiShot(float offset);
    /// Places an extra cannon relative to the level's default cannon.
    void PositionMultiShotCannon();
    Engine::SplineController* SplineController() const { return m_splineController.Get(); }
    int GetShotsTaken() const { return m_bulletsFired; }
    /// Removes `bullet` from the live list; called by the projectile when it ends.
    void BulletDestroyed(Bullet* bullet);
    /// The default cannon's absolute rail position plus this cannon's offset.
    float CalculateOffset() const;

    int BulletCount() const { return m_bulletCount; }
    int ShotsLeft() const { return m_bulletCount - m_bulletsFired; }
    bool IsAiming() const { return m_aiming; }
    bool CanShoot() const { return m_canShoot; }
    bool IsMultiShotCannon() const { return m_multiShotCannon; }
    float Offset() const { return m_offset; }
    float FireTime() const { return m_fireTime; }
    float FireTimer() const { return m_fireTimer; }
    float DragSpeed() const { return m_dragSpeed; }
    DottedLineRender* DottedLine() const { return m_dottedLine.Get(); }

    /// Projectiles alive, of every cannon (ended ones have left).
    static int ActiveBulletCount();
    static int MaxNumBulletsAllowed() { return s_maxNumBulletsAllowed; }
    static bool IsBulletActive() { return s_isBulletActive; }
    /// Leaves the live list without a cannon (the firing cannon has gone with its level).
    static void RemoveActiveBullet(Bullet* bullet);
    /// Forgets the class-level live list, cap and flag (tests; a full game restart).
    static void ResetShared();

    // Editor-set.
    Engine::Ref<Engine::GameObject> m_bulletTemplate;
    Engine::Ref<DottedLineRender> m_dottedLine;
    Engine::Ref<Engine::Text> m_bulletCountNumber;
    Engine::Ref<Engine::SplineController> m_splineController;

private:
    void TouchArea_Input(TNGameplay::TouchArea::PressType press);
    void OnBulletDestroyed();
    void OnSphereTriggered();
    void OnLevelComplete();
    void RefreshShotsText();
    /// The fire delay of a settings value in milliseconds: whole seconds, fraction dropped.
    static float WholeSecondsOf(std::int64_t milliseconds);
    Engine::Routine ResolveOutOfBulletsCheck();
    Engine::Routine ForceGameOverDelay(float delay);
    static Engine::Routine DelayedShot(Engine::Ref<Cannon> cannon, float seconds);

    float m_dragSpeed = 2.f;
    int m_bulletCount = 9;
    int m_bulletsFired = 0;
    Engine::RoutineHandle m_bulletResolve;
    float m_tapPositionOffset = 0.f;
    bool m_aiming = false;
    bool m_canShoot = true;
    float m_gameOverTimer = 0.f;
    float m_offset = 0.f;
    bool m_multiShotCannon = false;
    Engine::Ref<Cannon> m_followCannon;
    float m_fireTimer = 0.f;
    float m_fireTime = 0.f;

    static std::vector<Engine::Ref<Bullet>> s_activeBullets;
    static int s_maxNumBulletsAllowed;
    static bool s_isBulletActive;
};
