/*
 * Keeps the level and stage both in memory and in the save store, and reports stage events to
 * analytics. Init loads the pair, and each later change writes the member and its saved key
 * together. StartStage and FailStage just report the current pair; CompleteStage moves it on.
 */
#include "screens/Progress/GameProgressManager.h"

#include "core/Locator/AnalyticsAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/scene/Reflection.h"

namespace TNGameplay {

ENGINE_REGISTER_COMPONENT(GameProgressManager, "TNGameplay.GameProgressManager");

namespace {
void SendProgression(std::int32_t level, std::int32_t stage, Tarnel::ProgressState state) {
    // Without an analytics service the event is dropped.
    if (auto* analytics = TNCore::Revovavo::Instance().Analytics())
        analytics->SendProgressionEvent(level, stage, Tarnel::ProgressPhase::LEVEL_PROGRESS, state,
                                        0);
}
}  // namespace

std::int32_t GameProgressManager::CurrentLevel() {
    GameProgressManager* instance = Instance();
    return instance ? instance->m_currentLevel : 0;
}

std::int32_t GameProgressManager::CurrentStage() {
    GameProgressManager* instance = Instance();
    return instance ? instance->m_currentStage : 0;
}

void GameProgressManager::Init() {
    m_currentLevel = Tarnel::GetInt(LEVEL_KEY, 0);
    m_currentStage = Tarnel::GetInt(STAGE_KEY, 0);
}

bool GameProgressManager::CompleteStage(std::int32_t levelSize, std::int32_t) {
    // The old pair is kept for the analytics event. With levelSize 3, level 4 and stage 2, the
    // stage becomes 3, then 0, the level becomes 5, and the event still reports level 4, stage 2.
    const std::int32_t level = m_currentLevel;
    const std::int32_t stage = m_currentStage;
    m_currentStage = stage + 1;
    Tarnel::SetInt(STAGE_KEY, m_currentStage);
    bool advanced = false;
    // A size of 0 or less leaves the level alone and the stage keeps counting up.
    if (levelSize > 0 && m_currentStage >= levelSize) {
        OverrideStage(0);
        m_currentLevel = level + 1;
        Tarnel::SetInt(LEVEL_KEY, m_currentLevel);
        // Raised after both values are stored, so listeners read the new level and stage 0.
        SendLevelCompletedEvent();
        advanced = true;
    }
    SendProgression(level, stage, Tarnel::ProgressState::COMPLETE);
    return advanced;
}

void GameProgressManager::StartStage() {
    SendProgression(m_currentLevel, m_currentStage, Tarnel::ProgressState::START);
}

void GameProgressManager::FailStage() {
    SendProgression(m_currentLevel, m_currentStage, Tarnel::ProgressState::FAIL);
}

void GameProgressManager::OverrideLevel(std::int32_t level) {
    m_currentLevel = level;
    Tarnel::SetInt(LEVEL_KEY, m_currentLevel);
}

void GameProgressManager::OverrideStage(std::int32_t stage) {
    m_currentStage = stage;
    Tarnel::SetInt(STAGE_KEY, m_currentStage);
}

}  // namespace TNGameplay
