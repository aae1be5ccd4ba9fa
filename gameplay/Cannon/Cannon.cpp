/*
 * Aims a cannon along a rail, fires its projectiles and decides when the level is out of shots. A
 * press starts aiming, Update moves the cannon and draws its line while the button is held, and
 * the release spawns the bullet. Multi-shot cannons copy the lead cannon's pose and fire when its
 * release schedules them. The live-bullet list, the on-screen cap and the bullet-active flag are
 * static, so all cannons share them. A destroyed bullet reopens aiming and restarts the
 * out-of-shots check, which a completed level silences.
 */
#include "gameplay/Cannon/Cannon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Locator/HapticsAccess.h"
#include "core/Revovavo.h"
#include "core/UI/PopUpBase.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/math/Spline.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/AimLine/DottedLineRender.h"
#include "gameplay/Cannon/CannonTuning.h"
#include "gameplay/Cannon/LevelLink.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/MultiShot/MultiShotManager.h"
#include "gameplay/Projectile/Bullet.h"

ENGINE_REGISTER_COMPONENT(Cannon, "Cannon");

std::vector<Engine::Ref<Bullet>> Cannon::s_activeBullets;
int Cannon::s_maxNumBulletsAllowed = 0;
bool Cannon::s_isBulletActive = false;

namespace {

using PressType = TNGameplay::TouchArea::PressType;
using HapticType = TNCore::Revovavo::HapticsAccess::HapticType;

MultiShotManager* MultiShot() {
    return MultiShotManager::Instance();
}

}  // namespace

void Cannon::Reflect(Engine::FieldList& f) {
    f.Field("m_bulletTemplate", &Cannon::m_bulletTemplate)
        .Field("m_dottedLine", &Cannon::m_dottedLine)
        .Field("m_bulletCountNumber", &Cannon::m_bulletCountNumber)
        .Field("m_splineController", &Cannon::m_splineController);
}

// Static values outlive the cannons, so without this reset the next ones would begin with the old
// list, cap and flag.
void Cannon::ResetShared() {
    s_activeBullets.clear();
    s_maxNumBulletsAllowed = 0;
    s_isBulletActive = false;
}

// Drops references to bullets that no longer exist before counting, so a bullet that went without
// being removed takes no place under the cap.
int Cannon::ActiveBulletCount() {
    std::erase_if(s_activeBullets, [](const Engine::Ref<Bullet>& b) { return !b; });
    return static_cast<int>(s_activeBullets.size());
}

// A bullet that is not listed, or was already removed, changes nothing.
void Cannon::RemoveActiveBullet(Bullet* bullet) {
    const Engine::Ref<Bullet> target(bullet);
    auto it = std::find_if(s_activeBullets.begin(), s_activeBullets.end(),
                           [&](const Engine::Ref<Bullet>& b) { return b.SameTarget(target); });
    if (it != s_activeBullets.end()) s_activeBullets.erase(it);
}

void Cannon::BulletDestroyed(Bullet* bullet) {
    RemoveActiveBullet(bullet);
}

float Cannon::WholeSecondsOf(std::int64_t milliseconds) {
    return static_cast<float>(CannonTuning::GameplaySettings::WholeSeconds(milliseconds));
}

void Cannon::Awake() {
    GameplayEvents::LevelComplete.Add(this, &Cannon::OnLevelComplete);
    GameplayEvents::BulletDestroyedEvent.Add(this, &Cannon::OnBulletDestroyed);
    GameplayEvents::SphereTriggeredEvent.Add(this, &Cannon::OnSphereTriggered);
    TNGameplay::TouchArea::Input.Add(this, &Cannon::TouchArea_Input);
}

// Takes back each subscription made in Awake. The two lists must match, or an event would keep an
// entry for a cannon that is gone.
void Cannon::OnDestroy() {
    GameplayEvents::LevelComplete.Remove(this, &Cannon::OnLevelComplete);
    GameplayEvents::BulletDestroyedEvent.Remove(this, &Cannon::OnBulletDestroyed);
    GameplayEvents::SphereTriggeredEvent.Remove(this, &Cannon::OnSphereTriggered);
    TNGameplay::TouchArea::Input.Remove(this, &Cannon::TouchArea_Input);
}

void Cannon::Start() {
    const LevelLink::ShotRow row = LevelLink::CurrentRow();
    const auto gameplay = CannonTuning::Gameplay();
    int shots = row.shotCount;
    const auto overrides = gameplay->GetLevelOverrideSettings();
    if (overrides->useGlobalShotCount) shots = overrides->globalShotCount;
    m_bulletCount = shots;
    RefreshShotsText();
    // The timer starts full, so the first shot does not have to wait out the delay.
    m_fireTimer = m_fireTime = WholeSecondsOf(gameplay->delayBetweenShots);
    SetMaxNumBullets();
    m_dragSpeed = row.sensitivity;
}

void Cannon::RefreshShotsText() {
    Engine::Text* text = m_bulletCountNumber.Get();
    if (!text) return;
    const int remaining = m_bulletCount - m_bulletsFired;
    text->SetEnabled(remaining < MIN_BULLETS_TO_DISPLAY);
    text->SetText(std::to_string(remaining));
}

// While multi-shot is active the cap is at least the number of multi-shot cannons: a base of 2
// with 3 cannons gives 3. The cap is shared, so the latest call sets it for every cannon.
void Cannon::SetMaxNumBullets() {
    const auto gameplay = CannonTuning::Gameplay();
    // This platform reports no graphics memory size, so the low-end cap
    // (maxLowEndProjectilesOnScreen) never applies here.
    int base = gameplay->maxNumProjectilesOnScreen;
    if (MultiShotManager* multiShot = MultiShot(); multiShot && multiShot->MultiShotActive())
        s_maxNumBulletsAllowed = std::max(base, gameplay->numMultiShotCannons);
    else
        s_maxNumBulletsAllowed = base;
}

// The whole volley must fit: with a cap of 5 and 3 bullets alive, 2 more shots pass and 3 are
// refused.
bool Cannon::IsEnoughSpaceOnScreen(int numShots) {
    return ActiveBulletCount() + numShots <= s_maxNumBulletsAllowed;
}

bool Cannon::CanFire(int numShots) const {
    return m_fireTimer >= m_fireTime && IsEnoughSpaceOnScreen(numShots) && LevelLink::GameRunning();
}

// Any press type other than DOWN is handled as the release. A press refused because of the UI
// returns early and leaves m_aiming as it was.
void Cannon::TouchArea_Input(PressType press) {
    Engine::EventSystem* events = Engine::EventSystem::current();
    // A press that a selected UI element or an open pop-up owns is not the cannon's.
    const bool uiSelected = events && events->currentSelectedGameObject();
    const bool popUpOpen = TNCore::UI::PopUpBase::IsTherePopupActive();
    if (uiSelected || popUpOpen) return;

    if (press == PressType::DOWN) {
        m_aiming = true;
        if (Engine::SplineController* controller = m_splineController.Get())
            m_tapPositionOffset = controller->Position();
        return;
    }
    std::vector<Engine::Ref<Cannon>> extras;
    if (MultiShotManager* multiShot = MultiShot()) extras = multiShot->GetAllMultiShotCannons();
    const int k = static_cast<int>(extras.size());
    // Multi-shot cannons hear the same release but stop at this test. The lead cannon asks for
    // room for everyone: with two extras it calls CanFire(3), fires at once, and the extras follow
    // after one and two staggers.
    if (m_aiming && !m_multiShotCannon && CanFire(k + 1)) {
        SpawnBullet();
        for (int i = 0; i < k; ++i)
            StartRoutine(DelayedShot(extras[i], static_cast<float>(i + 1) * MULTI_SHOT_STAGGER));
        m_fireTimer = 0.f;
    }
    m_aiming = false;
}

void Cannon::Update() {
    if (!m_canShoot) return;
    const float dt = Engine::Time::DeltaTime();
    DottedLineRender* line = m_dottedLine.Get();
    // The flag is shared, so a bullet in flight from any cannon suspends aiming on this one.
    if (m_bulletsFired < m_bulletCount && !s_isBulletActive) {
        if (m_aiming && Engine::Input::GetMouseButton(0)) {
            Engine::SplineController* controller = m_splineController.Get();
            if (!m_multiShotCannon && controller) {
                const float raw = Engine::Input::GetAxis("Mouse X");
                const float a = std::clamp(raw, -MOUSE_X_INPUT_LIMIT, MOUSE_X_INPUT_LIMIT);
                controller->SetPosition(controller->Position() + a * m_dragSpeed * dt);

                MultiShotManager* multiShot = MultiShot();
                const float s = multiShot ? multiShot->GetTotalLengthOfMultiShot() : 0.f;
                Engine::Spline* spline = controller->GetSpline();
                const float length = spline ? spline->GetLength() : 0.f;
                // A spacing wider than half the rail would invert the range; the cannon then
                // stays at the rail's middle rather than off its ends.
                const float low = std::min(s, length * 0.5f);
                // On a rail of length 10, a spacing of 2 allows 2 to 8, while a spacing of 7 makes
                // both limits 5. std::clamp needs low not to exceed high.
                const float high = std::max(length - s, length * 0.5f);
                controller->SetAbsolutePosition(
                    std::clamp(controller->AbsolutePosition(), low, high));

                const float p = controller->Position();
                const float d = raw < 0.f ? -1.f : 1.f;
                // Fires a light haptic when the cannon is about one HAPTIC_STEP from the last
                // anchor in the direction of the drag, then moves the anchor here, so a long drag
                // ticks repeatedly. The press sets the first anchor.
                if (std::abs(p - (m_tapPositionOffset + d * HAPTIC_STEP)) <= MIN_DIST_FOR_HAPTIC) {
                    if (auto* haptics = TNCore::Revovavo::Instance().Haptics())
                        haptics->Trigger(HapticType::LIGHT);
                    m_tapPositionOffset = controller->Position();
                }
            }
            if (line) line->DrawDottedLine();
        } else if (line) {
            line->Hide();
        }
    }
    if (m_multiShotCannon) PositionMultiShotCannon();
    m_fireTimer += dt;
}

// Checks the shot count itself because CanFire does not, and because delayed shots arrive here
// without passing CanFire at all.
void Cannon::SpawnBullet() {
    if (m_bulletsFired >= m_bulletCount) return;
    Engine::GameObject* source = m_bulletTemplate.Get();
    if (!source) {
        Engine::Log::Error("Cannon '" + name() +
                           "' has no projectile template: set m_bulletTemplate on the cannon");
        return;
    }
    Engine::GameObject* clone =
        Engine::Instantiate(source, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), nullptr);
    Bullet* bullet = clone ? clone->GetComponent<Bullet>() : nullptr;
    if (!bullet) {
        Engine::Log::Error("Cannon '" + name() +
                           "': the projectile template carries no Bullet component");
        if (clone) Engine::Object::Destroy(clone);
        return;
    }
    const glm::vec3 here = transform()->position();
    const glm::vec3 spawn(here.x, here.y, BULLET_SPAWN_Z);
    clone->transform()->SetPosition(spawn);
    clone->transform()->SetUp(transform()->up());
    // The clone was created at the origin, so its rigid body is moved along with the transform;
    // otherwise physics could still hold the old position.
    if (Engine::Rigidbody* body = bullet->m_rigidBody.Get()) body->SetPosition(spawn);

    // The projectile is listed and the shot counted before it launches: a first ray that finds
    // nothing ends it inside FireBullet, and its end must find it listed and the shot spent.
    s_activeBullets.emplace_back(bullet);
    s_isBulletActive = true;
    m_bulletsFired += 1;
    RefreshShotsText();
    bullet->Config(this);
    bullet->FireBullet();
}

// The cannon may be destroyed during the wait, so it is held by Ref and the shot is dropped if it
// is gone.
Engine::Routine Cannon::DelayedShot(Engine::Ref<Cannon> cannon, float seconds) {
    co_await Engine::WaitSeconds{seconds};
    if (Cannon* target = cannon.Get()) target->SpawnBullet();
}

// Turns this cannon into a follower: its own rail controller is switched off so that it does not
// compete with the pose copied from the lead cannon, and it is placed at once instead of at the
// next Update.
void Cannon::ConfigMultiShot(float offset) {
    m_multiShotCannon = true;
    m_offset = offset;
    if (Engine::SplineController* controller = m_splineController.Get())
        controller->SetEnabled(false);
    m_followCannon = LevelLink::DefaultCannon();
    PositionMultiShotCannon();
    m_fireTimer = m_fireTime = WholeSecondsOf(CannonTuning::Gameplay()->delayBetweenMultiShots);
    SetMaxNumBullets();
}

void Cannon::PositionMultiShotCannon() {
    Cannon* leader = m_followCannon.Get();
    // A cannon following itself would move by m_offset on every call.
    if (!leader || leader == this) return;
    Engine::Transform* lead = leader->transform();
    transform()->SetRotation(lead->rotation());
    transform()->SetPosition(lead->position() + lead->forward() * m_offset);
}

// Gives this cannon's place on the lead cannon's rail: a leader at 4 with an offset of 1.5 gives
// 5.5. Without a leader or its controller, the offset alone is returned.
float Cannon::CalculateOffset() const {
    Cannon* leader = m_followCannon.Get();
    Engine::SplineController* controller = leader ? leader->SplineController() : nullptr;
    return (controller ? controller->AbsolutePosition() : 0.f) + m_offset;
}

// The event names no bullet, so each subscribed cannon reacts to any bullet's end. With the shots
// spent, the forced ending starts as an upper limit beside the normal check. Stopping the earlier
// check first leaves a single countdown to work on m_gameOverTimer.
void Cannon::OnBulletDestroyed() {
    if (m_bulletCount == m_bulletsFired)
        StartRoutine(
            ForceGameOverDelay(WholeSecondsOf(CannonTuning::Gameplay()->forceOutOfShotTimer)));
    s_isBulletActive = false;
    StopRoutine(m_bulletResolve);
    m_bulletResolve = StartRoutine(ResolveOutOfBulletsCheck());
}

// Refills the countdown, so an out-of-shots check that is already counting waits longer while
// spheres are still being triggered.
void Cannon::OnSphereTriggered() {
    m_gameOverTimer = GAME_OVER_COUNTDOWN;
}

// Stops aiming, following and the fire timer in Update, and keeps both out-of-shots routines from
// sending their event.
void Cannon::OnLevelComplete() {
    m_canShoot = false;
}

// Does nothing while shots remain. Otherwise it waits RESOLVE_WAIT, then counts down by frame time
// and reports only once the countdown has run out and no recount is pending.
Engine::Routine Cannon::ResolveOutOfBulletsCheck() {
    co_await Engine::WaitFrame{};
    if (m_bulletsFired != m_bulletCount) co_return;
    co_await Engine::WaitSeconds{RESOLVE_WAIT};
    m_gameOverTimer = GAME_OVER_COUNTDOWN;
    for (;;) {
        if (m_gameOverTimer > 0.f) {
            m_gameOverTimer -= Engine::Time::DeltaTime();
            co_await Engine::WaitFrame{};
        } else if (LevelLink::RecountPending()) {
            // A piece that reached the floor is about to be counted; the last shot may still
            // have cleared the level.
            co_await Engine::WaitFrame{};
        } else {
            // That count may have won the level: a won level is never out of shots.
            if (m_canShoot) GameplayEvents::SendOutOfShotsEvent();
            co_return;
        }
    }
}

// Unlike the countdown, this delay is not extended by triggered spheres, so a long chain of them
// cannot postpone the ending indefinitely; only a pending recount can. It stops a countdown that
// is still running, which would otherwise send the same event later.
Engine::Routine Cannon::ForceGameOverDelay(float delay) {
    co_await Engine::WaitSeconds{delay};
    while (LevelLink::RecountPending()) co_await Engine::WaitFrame{};
    StopRoutine(m_bulletResolve);
    if (m_canShoot) GameplayEvents::SendOutOfShotsEvent();
}
