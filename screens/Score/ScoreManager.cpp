/*
 * Keeps the running score of the current placement and raises static events when the score or the
 * placement changes. Switching placement reloads both bests. At the end of a game UpdateScores
 * folds the score into them, the overall best going to the preferences and the run's best to an
 * in-memory map.
 */
#include "screens/Score/ScoreManager.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Reflection.h"
#include "screens/Widgets/SavedNumbers.h"

namespace TNGameplay {

namespace {

// What buttons call ("m_onClickCalls").
const bool s_operationsRegistered = [] {
    Engine::AnimationEvents::Register<ScoreManager>(
        "AddScore",
        [](ScoreManager& m, const Engine::AnimationEvent& e) { m.AddScore(e.intParameter); });
    return true;
}();

}  // namespace

Engine::Event<std::int32_t>& ScoreManager::ScoreChanged() {
    static Engine::Event<std::int32_t> s_event;
    return s_event;
}

Engine::Event<>& ScoreManager::PlacementChanged() {
    static Engine::Event<> s_event;
    return s_event;
}

void ScoreManager::SendScoreChangedEvent(std::int32_t score) {
    ScoreChanged().Invoke(score);
}

void ScoreManager::SendPlacementChangedChangedEvent() {
    PlacementChanged().Invoke();
}

// Starts the placement from score 0 without raising ScoreChanged; a placement with no entry yet in
// this run has a run best of 0.
void ScoreManager::InternalInit() {
    m_score = 0;
    auto it = m_sessionScoreSave.find(m_scorePlacement);
    m_bestSessionScore = it == m_sessionScoreSave.end() ? 0 : it->second;
    m_bestScore = SavedNumbers::GetInt(BEST_SCORE + m_scorePlacement, 0);
}

void ScoreManager::ChangePlacement(const std::string& placement) {
    if (placement == m_scorePlacement) return;
    m_scorePlacement = placement;
    // The new placement's numbers are loaded before the event, because listeners read them
    // straight away.
    InternalInit();
    SendPlacementChangedChangedEvent();
}

void ScoreManager::AddScore(std::int32_t score) {
    m_score += score;
    SendScoreChangedEvent(m_score);
}

void ScoreManager::SetScore(std::int32_t score) {
    if (score == m_score) return;
    m_score = score;
    SendScoreChangedEvent(m_score);
}

// Ties leave the bests alone. With best 100 and run best 60, a score of 80 raises just the run
// best. The reset to 0 raises no event, so a final score on display stays.
void ScoreManager::UpdateScores() {
    if (m_score > m_bestScore) {
        m_bestScore = m_score;
        Engine::Preferences::Default().SetInt(BEST_SCORE + m_scorePlacement, m_bestScore);
    }
    if (m_score > m_bestSessionScore) {
        m_bestSessionScore = m_score;
        m_sessionScoreSave[m_scorePlacement] = m_score;
    }
    m_score = 0;
}

std::int32_t ScoreManager::GetBestScore(const std::optional<std::string>& placement) const {
    if (!placement || *placement == m_scorePlacement) return m_bestScore;
    return SavedNumbers::GetInt(BEST_SCORE + *placement, 0);
}

ENGINE_REGISTER_COMPONENT(ScoreManager, "TNGameplay.ScoreManager");

}  // namespace TNGameplay
