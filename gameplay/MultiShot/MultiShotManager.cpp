/*
 * Decides how many extra cannons fit on the level's rail, creates them and tracks whether the
 * power-up is active. A click leads either straight to the grant or to a rewarded video whose
 * completion makes the grant. Count and spacing come from the rail length and the cannon tuning
 * through two static functions that need no scene. Level events reset the active flag, while the
 * list of extras is emptied only when a level loads.
 */
#include "gameplay/MultiShot/MultiShotManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Tarnel.h"
#include "engine/io/Log.h"
#include "engine/math/Spline.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SplineController.h"
#include "gameplay/BucketGameplay.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Cannon/CannonTuning.h"
#include "gameplay/Cannon/LevelLink.h"
#include "gameplay/GameplayEvents.h"

ENGINE_REGISTER_COMPONENT(MultiShotManager, "MultiShotManager");

namespace {

const char* const ENABLED_KEY = BucketGameplay::MULTISHOT_ENABLED;
const char* const FTUE_KEY = BucketGameplay::MULTISHOT_FTUE_COMPLETE;

}  // namespace

void MultiShotManager::Reflect(Engine::FieldList& f) {
    f.Field("m_cannonTemplate", &MultiShotManager::m_cannonTemplate);
}

void MultiShotManager::Init() {
    GameplayEvents::LevelLoadedEvent.Add(this, &MultiShotManager::OnLevelLoaded);
    GameplayEvents::OutOfShotsEvent.Add(this, &MultiShotManager::Deactivate);
    GameplayEvents::LevelComplete.Add(this, &MultiShotManager::Deactivate);
    GameplayEvents::RetryPressed.Add(this, &MultiShotManager::Deactivate);
    // Records that the handlers were added, so OnDestroy removes them only if Init ran, and only
    // once.
    m_subscribed = true;
}

void MultiShotManager::OnDestroy() {
    if (m_subscribed) {
        GameplayEvents::LevelLoadedEvent.Remove(this, &MultiShotManager::OnLevelLoaded);
        GameplayEvents::OutOfShotsEvent.Remove(this, &MultiShotManager::Deactivate);
        GameplayEvents::LevelComplete.Remove(this, &MultiShotManager::Deactivate);
        GameplayEvents::RetryPressed.Remove(this, &MultiShotManager::Deactivate);
        m_subscribed = false;
    }
    SceneSingleton::OnDestroy();
}

bool MultiShotManager::GetIsMultiShotEnabled() {
    return Tarnel::GetBool(ENABLED_KEY, false);
}

bool MultiShotManager::GetIsMultiShotFTUEComplete() {
    return Tarnel::GetBool(FTUE_KEY, false);
}

// For a rail of 4.5 and a maximum of 5, ten cannons would fit, the cap makes it 5, and 4 extras
// remain beside the default one. A rail of 0.2 rounds to 0 cannons, and the final clamp turns the
// resulting -1 into 0.
int MultiShotManager::NumCannonsFor(float railLength, int maxCannons) {
    if (!std::isfinite(railLength) || railLength <= 0.f) return 0;
    // nearbyint rounds halves to even under the default rounding mode.
    const float fit = std::nearbyint(railLength / CANNON_DIAMETER);
    // The float is limited to 1e6 before the cast, because converting a value outside the range of
    // int is undefined behaviour.
    const int total = std::min(static_cast<int>(std::min(fit, 1e6f)), maxCannons);
    return std::max(total - 1, 0);
}

// With a rail of 4.5, 4 extras and a maximum distance of 0.6, the share of 1.125 is cut to 0.6.
// With no extras the widest spacing is returned, which also avoids a division by zero.
float MultiShotManager::SpacingFor(float railLength, int numCannons, float maxDistance) {
    const float widest = std::max(maxDistance, CANNON_DIAMETER);
    if (numCannons <= 0) return widest;
    return std::min(railLength / static_cast<float>(numCannons), widest);
}

int MultiShotManager::GetNumCannons(Engine::Spline* spline) const {
    if (!spline) return 0;
    return NumCannonsFor(spline->GetLength(), CannonTuning::Gameplay()->numMultiShotCannons);
}

// Without a rail both length and count are 0, so the result is the widest spacing rather than 0.
float MultiShotManager::GetSpaceBetweenCannons(Engine::Spline* spline) const {
    const auto gameplay = CannonTuning::Gameplay();
    const float length = spline ? spline->GetLength() : 0.f;
    return SpacingFor(length, GetNumCannons(spline), gameplay->maxDistBetweenMultiShotCannons);
}

float MultiShotManager::GetTotalLengthOfMultiShot() const {
    return m_multiShotActive ? GetSpaceBetweenCannons(LevelLink::Rail()) : 0.f;
}

// Returns a copy holding the extras only; the default cannon is not in it, and a Ref in it must be
// tested before use.
std::vector<Engine::Ref<Cannon>> MultiShotManager::GetAllMultiShotCannons() const {
    return m_levelCannons;
}

// Counts what the rail allows, whether or not the power-up is active; without a rail the answer is
// 1, the default cannon.
int MultiShotManager::GetTotalCannonNum() const {
    return GetNumCannons(LevelLink::Rail()) + 1;
}

// The rail and the source cannon are checked before anything is created, so an early return leaves
// the active flag as it was and does not run the callback.
void MultiShotManager::GivePlayerMultiShot(std::function<void()> callback) {
    Engine::Spline* spline = LevelLink::Rail();
    if (!spline) return;
    Cannon* source = m_cannonTemplate.Get();
    // Without a configured template the extras copy the level's own cannon.
    if (!source) source = LevelLink::DefaultCannon();
    if (!source) {
        Engine::Log::Error(
            "MultiShotManager: no cannon to copy: set m_cannonTemplate or give the level a Cannon");
        return;
    }
    const int n = GetNumCannons(spline);
    const float s = GetSpaceBetweenCannons(spline);
    float b = s;
    for (int i = 1; i <= n; ++i) {
        Cannon* extra = Engine::Instantiate(source, LevelLink::LevelRoot());
        if (!extra) continue;
        if (Engine::SplineController* controller = extra->SplineController())
            controller->SetSpline(spline);
        // Odd extras go to the positive side and even ones to the negative, and the distance grows
        // after each pair. With a spacing of 0.6, four extras get 0.6, -0.6, 1.2 and -1.2.
        extra->ConfigMultiShot(i % 2 == 1 ? b : -b);
        m_levelCannons.emplace_back(extra);
        if (i % 2 == 0) b += s;
    }
    m_multiShotActive = true;
    if (callback) callback();
}

void MultiShotManager::OnMultiShotClicked(std::function<void()> callback) {
    if (GetIsMultiShotFTUEComplete()) {
        // Without an ads service, or when the video does not finish, nothing is granted.
        Tarnel::ShowRewardAd(
            MULTI_SHOT_LOCATION,
            [self = Engine::Ref<MultiShotManager>(this), callback]() {
                // The manager may be gone by the time the video ends, hence the Ref.
                if (MultiShotManager* manager = self.Get()) manager->GivePlayerMultiShot(nullptr);
                if (callback) callback();
            },
            nullptr);
        return;
    }
    // The first use is marked as taken inside the callback, so a press that finds no rail or no
    // cannon to copy does not spend it.
    GivePlayerMultiShot([callback]() {
        Tarnel::SetBool(FTUE_KEY, true);
        if (callback) callback();
    });
}

void MultiShotManager::OnLevelLoaded() {
    // The flag is written only if it is not yet set, and nothing here clears it, so the offer
    // remains on lower levels afterwards.
    if (LevelLink::ProgressLevel() >= CannonTuning::Gameplay()->introduceMultiShotOnLevel &&
        !GetIsMultiShotEnabled())
        Tarnel::SetBool(ENABLED_KEY, true);
    m_levelCannons.clear();
    m_multiShotActive = false;
}
