/*
 * Carries a level from its choice to its end screen through callbacks joined by one stored index.
 * GenerateScenario records the index and asks the scenario manager for the scene; the scene's
 * Level then calls RegisterLevel, which uses that index to pick its table row. StartGame opens
 * play, and LevelComplete closes it after two flags decide whether the completion still counts.
 * Calls up to the screens go through s_delegate, tested before each use because it may be unset.
 */
#include "gameplay/Game/GameManager.h"

#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/BucketAudio.h"
#include "core/Tarnel.h"
#include "core/Utils/TimeUtils.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "gameplay/BucketGameplay.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/Levels/LevelManager.h"
#include "gameplay/Scenario/ScenarioManager.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"
#include "settings/GameplaySettings.h"

ENGINE_REGISTER_COMPONENT(GameManager, "GameManager");

namespace {
constexpr const char* AUDIO_SETTING_TOGGLED = BucketGameplay::AUDIO_SETTING_TOGGLED;
constexpr const char* SFX_ENABLED = TNCore::SaveData::BucketAudio::SFX_ENABLED;
}  // namespace

void GameManager::Reflect(Engine::FieldList& f) {
    f.Field("m_canvas", &GameManager::m_canvas).Field("m_mainCanvas", &GameManager::m_mainCanvas);
}

void GameManager::Awake() {
    m_levelManager = GetComponent<LevelManager>();
    // The table lives beside the game loop; an object set up without one gets it here rather
    // than a game loop that cannot read its levels.
    if (!m_levelManager) m_levelManager = gameObject()->AddComponent<LevelManager>();
    // Awake runs in the start-up scene's load, before the first frame.
    if (s_delegate) s_delegate->LoadScreens();
    // A negative value selects the progress level, which is 0 without a delegate; an override of 0
    // would force the first level instead.
    GenerateScenario(-1);
}

void GameManager::Init() {
    TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Add(this,
                                                                &GameManager::GameSettingsReceived);
    m_subscribed = true;
    if (s_delegate) s_delegate->ShowFirstScreen(m_canvas.Get());
    Tarnel::EnableBannerAds(true);
}

void GameManager::OnDestroy() {
    // Init may not have run when the object is destroyed, so the flag limits the removal to a
    // handler that was added.
    if (m_subscribed) {
        TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Remove(
            this, &GameManager::GameSettingsReceived);
        m_subscribed = false;
    }
    SceneSingleton::OnDestroy();
}

void GameManager::GenerateScenario(std::int32_t overrideLevel) {
    GameplayEvents::SendBeforeSceneCleaned();
    const std::int32_t level = overrideLevel >= 0 ? overrideLevel : ProgressLevel();
    // Stored before the load is requested because RegisterLevel reads it when the new scene's
    // Level appears. Set later, it could bind that level to the previous row, or to index -1 on
    // the first load.
    m_currentScenarioGenerated = level;
    LevelManager* levels = m_levelManager.Get();
    const LevelData::Level row =
        levels ? levels->GetDataForLevel(level) : LevelData::FallbackLevel();
    // Names from the backend are only ever looked up in the asset index.
    const std::string scene = IsValidScene(row.scene) ? row.scene : std::string(FALL_BACK_SCENE);
    if (auto* scenario = TNGameplay::ScenarioManager::Instance()) {
        scenario->GenerateSceneByName(
            level, scene, [this] { FinishedLoading_callback(); }, true, false);
    }
}

void GameManager::CleanScenario(std::int32_t overrideLevel) {
    auto* scenario = TNGameplay::ScenarioManager::Instance();
    if (!scenario) return;
    Engine::Ref<GameManager> self(this);
    // The index still names the old scenario here, since GenerateScenario replaces it only inside
    // this callback. The reference is tested there so that a manager gone by then generates
    // nothing.
    scenario->CleanScenario(m_currentScenarioGenerated, [self, overrideLevel] {
        if (GameManager* game = self.Get()) game->GenerateScenario(overrideLevel);
    });
}

void GameManager::FinishedLoading_callback() {
    GameplayEvents::SendLevelLoadedEvent();
}

void GameManager::FinishedCleaning_callback(std::int32_t overrideLevel) {
    GenerateScenario(overrideLevel);
}

// A null level clears the current one, after which CurrentLevel returns null and GetLevelName an
// empty string.
void GameManager::RegisterLevel(Level* level) {
    m_level = level;
    if (!level) return;
    LevelManager* levels = m_levelManager.Get();
    level->SetLevel(levels ? levels->GetDataForLevel(m_currentScenarioGenerated)
                           : LevelData::FallbackLevel());
}

void GameManager::StartGame() {
    m_levelComplete = false;
    m_gameOver = false;
    if (s_delegate) s_delegate->StageStarted();
    m_levelStartTime = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    m_gameRunning = true;
    // Raised last, so listeners already see cleared end flags, the new start time and GameRunning
    // as true.
    GameplayEvents::SendGameStartedEvent();
}

void GameManager::LevelComplete() {
    // A level that ran out of shots cannot be won afterwards.
    if (m_levelComplete || m_gameOver) return;
    // Set before the send, so a listener that calls LevelComplete again is turned away by the test
    // above.
    m_levelComplete = true;
    GameplayEvents::SendLevelCompleteEvent();
    StartRoutine(LevelCompleteSequence(this));
}

Engine::Routine GameManager::LevelCompleteSequence(GameManager* self) {
    // Dropped ahead of the wait, so GameRunning already answers false during the 0.3 seconds
    // before the end screen.
    self->m_gameRunning = false;
    Tarnel::RecordNewPlay();
    co_await Engine::WaitSeconds{LEVEL_COMPLETE_DELAY};
    if (s_delegate) s_delegate->ShowLevelComplete();
}

void GameManager::GameOver() {
    if (s_delegate) {
        s_delegate->ShowGameOver();
        s_delegate->StageFailed();
    }
}

void GameManager::LevelStarted() {
    m_levelStartTime = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    m_gameRunning = true;
}

bool GameManager::IsValidScene(const std::string& scene) {
    return Engine::SceneManager::CanLoadScene(scene);
}

std::string GameManager::GetLevelName() const {
    Level* level = m_level.Get();
    return level ? level->GetLevelData().scene : std::string();
}

std::int64_t GameManager::GetLevelTime() const {
    return TNCore::Utils::TimeUtils::GetEpochTimeMills() - m_levelStartTime;
}

void GameManager::GameSettingsReceived() {
    CheckIsAudioEnabled();
}

// The toggled flag ends this after one success. Without settings it returns before writing the
// flag, so the next settings update tries again; a default of false, once stored, is not replaced
// by a later true.
void GameManager::CheckIsAudioEnabled() {
    if (Tarnel::GetBool(AUDIO_SETTING_TOGGLED, false)) return;
    auto settings = Tarnel::GetGameSettings();
    if (!settings) return;
    const bool enabled = settings->GetGameplaySettings()->audioEnabled;
    if (auto* audio = TNCore::Revovavo::Instance().Audio()) audio->SetSFXEnabled(enabled);
    Tarnel::SetBool(SFX_ENABLED, enabled);
    Tarnel::SetBool(AUDIO_SETTING_TOGGLED, true);
}
Engine::Canvas* GameManager::GetMainCanvas() const {
    return m_mainCanvas.Get();
}

Level* GameManager::CurrentLevel() const {
    return m_level.Get();
}
