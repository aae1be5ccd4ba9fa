/*
 * Tracks how many check volumes are still occupied and completes the level when few enough remain.
 * Awake empties the shared registry and starts InitialCount, which fixes the starting count and
 * the success count one frame later. From then on ResolveLevel compares the registry's size with
 * that success count, and GetLevelCompletePercentage turns the same numbers into progress.
 */
#include "gameplay/Levels/Level.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Spline.h"
#include "engine/scene/Reflection.h"
#include "gameplay/Cannon/Cannon.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/SphereChecker.h"

ENGINE_REGISTER_COMPONENT(Level, "Level");

namespace {
// Truncates toward zero; a value that is not finite gives 0 and one out of range the nearest end.
std::int32_t TruncateToInt(float value) {
    if (!std::isfinite(value)) return 0;
    constexpr float kMax = 2147483520.f;  // the largest float below 2^31
    return static_cast<std::int32_t>(std::clamp(value, -kMax, kMax));
}
}  // namespace

void Level::Awake() {
    if (GameManager* game = GameManager::Instance()) game->RegisterLevel(this);
    s_triggeredSpheres.clear();
    m_initialSpheresHit = 0;
    StartRoutine(InitialCount());
    m_levelSpline = GetComponentInChildren<Engine::Spline>(true);
    m_levelDefaultCannon = GetComponentInChildren<Cannon>(true);
}

// For 10 volumes and a target of 0.75, 7.5 is cut to 7, so the level completes with 3 or fewer
// still occupied.
std::int32_t Level::SuccessCountFor(std::int32_t initial, float targetPercentage) {
    return initial - TruncateToInt(targetPercentage * static_cast<float>(initial));
}

Engine::Routine Level::InitialCount() {
    // The frame's wait gives the volumes time to register; counting in Awake would find the
    // registry just emptied.
    co_await Engine::WaitFrame{};
    const std::int32_t initial = CurrentHitSpheres();
    m_initialSpheresHit = initial;
    m_sphereSuccessCount = SuccessCountFor(initial, m_data.targetPercentage);
}

void Level::RegisterSphereCheck(SphereChecker* sphere) {
    if (!sphere) return;
    // The registry's size is the occupied count, so a volume listed twice would make the level
    // harder to complete.
    const bool present =
        std::any_of(s_triggeredSpheres.begin(), s_triggeredSpheres.end(),
                    [&](const Engine::Ref<SphereChecker>& s) { return s.Get() == sphere; });
    if (!present) s_triggeredSpheres.emplace_back(sphere);
}

void Level::UnRegisterSphereCheck(SphereChecker* sphere) {
    if (m_levelComplete || !sphere) return;
    std::erase_if(s_triggeredSpheres,
                  [&](const Engine::Ref<SphereChecker>& s) { return s.Get() == sphere; });
}

void Level::ResolveLevel() {
    GameplayEvents::SendUpdateProgressBarEvent();
    // Until InitialCount has run the success count is -1, which no registry size can reach. The
    // flag keeps LevelComplete from being called again on later landings.
    if (CurrentHitSpheres() > m_sphereSuccessCount || m_levelComplete) return;
    if (GameManager* game = GameManager::Instance()) game->LevelComplete();
    m_levelComplete = true;
}

std::int32_t Level::GetLevelCompletePercentage() {
    GameManager* game = GameManager::Instance();
    Level* level = game ? game->CurrentLevel() : nullptr;
    if (!level) return 0;
    const std::int32_t initial = level->StartSpheresHit();
    // Nothing was there to clear.
    if (initial == 0) return 100;
    // With 8 volumes at the start and 3 left, 62.5 rounds to 62. If more are occupied than at the
    // start the share is negative and is clamped to 0.
    const float share = 100.f * (1.f - static_cast<float>(level->CurrentHitSpheres()) /
                                           static_cast<float>(initial));
    if (!std::isfinite(share)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(share), 0.f, 100.f));
}

Engine::Spline* Level::GetLevelSpline() const {
    return m_levelSpline.Get();
}

Cannon* Level::GetLevelDefaultCannon() const {
    return m_levelDefaultCannon.Get();
}
