/*
 * Fills score texts from ScoreManager and, on the game-over screen, judges the finished game
 * against both bests. Start subscribes to the manager's static events and draws once; later
 * enables and placement changes run the same InternalInit. Only a GAME widget follows the running
 * score live. A GAMEOVER pass also ends the game in the manager through UpdateScores.
 */
#include "screens/Score/ScoreWidget.h"

#include "core/Audio/AudioManager.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"
#include "screens/Score/ScoreManager.h"

namespace TNGameplay {

void ScoreWidget::Reflect(Engine::FieldList& f) {
    f.Field("m_where", &ScoreWidget::m_where);
    f.Field("m_tallyScore", &ScoreWidget::m_tallyScore);
    f.Field("m_score", &ScoreWidget::m_score);
    f.Field("m_bestScore", &ScoreWidget::m_bestScore);
    f.Field("m_sessionBestScore", &ScoreWidget::m_sessionBestScore);
    f.Field("m_suffix", &ScoreWidget::m_suffix);
    f.Field("m_tallyBests", &ScoreWidget::m_tallyBests);
    f.Field("m_useUpdatedRecords", &ScoreWidget::m_useUpdatedRecords);
    f.Field("m_bestTag", &ScoreWidget::m_bestTag);
    f.Field("m_dailyBestTag", &ScoreWidget::m_dailyBestTag);
    f.Field("m_toDisableOnBest", &ScoreWidget::m_toDisableOnBest);
    f.Field("m_toDisableOnSessionBest", &ScoreWidget::m_toDisableOnSessionBest);
}

void ScoreWidget::Start() {
    if (m_where == TYPE::GAME) ScoreManager::ScoreChanged().Add(this, &ScoreWidget::OnScoreChanged);
    ScoreManager::PlacementChanged().Add(this, &ScoreWidget::InternalInit);
    m_subscribed = true;
    InternalInit();
    m_started = true;
}

// The enable that precedes Start is skipped, since Start runs the pass itself. On a GAMEOVER
// widget a doubled pass would find the score already reset to 0 and clear the record tags just
// set.
void ScoreWidget::OnEnable() {
    if (m_started) InternalInit();
}

void ScoreWidget::OnDestroy() {
    if (!m_subscribed) return;
    ScoreManager::ScoreChanged().Remove(Engine::HandlerKey(this, &ScoreWidget::OnScoreChanged));
    ScoreManager::PlacementChanged().Remove(Engine::HandlerKey(this, &ScoreWidget::InternalInit));
}

void ScoreWidget::SetNumber(const Engine::Ref<Engine::Text>& text, std::int32_t value) {
    if (Engine::Text* t = text.Get()) t->SetText(std::to_string(value) + m_suffix);
}

void ScoreWidget::OnScoreChanged(std::int32_t score) {
    SetNumber(m_score, score);
}

void ScoreWidget::InternalInit() {
    ScoreManager* manager = ScoreManager::Instance();
    if (!manager) return;
    if (m_where != TYPE::GAMEOVER) {
        SetNumber(m_score, 0);
        SetNumber(m_bestScore, manager->BestScore());
        SetNumber(m_sessionBestScore, manager->BestSessionScore());
        return;
    }
    // Copies are taken before UpdateScores, which zeroes the score and may raise the bests; the
    // tags and texts below need the old values.
    const std::int32_t s = manager->Score();
    const std::int32_t b = manager->BestScore();
    const std::int32_t sb = manager->BestSessionScore();
    // Example: with best 200 and run best 150, a score of 210 is a new record, 180 lights just the
    // daily-best tag, and 150 lights neither because a tie does not count.
    const bool newRecord = s > b;
    if (Engine::GameObject* tag = m_bestTag.Get()) tag->SetActive(newRecord);
    if (newRecord) {
        auto* audio = TNCore::Revovavo::Instance().Audio();
        if (TNAudio::AudioSoundList* sounds = audio ? audio->AudioSoundList() : nullptr)
            audio->PlaySFX(sounds->NewRecord, 0, true, false, nullptr,
                           TNAudio::AudioManager::CHANNEL_SFX, 1.f);
    }
    if (Engine::GameObject* tag = m_dailyBestTag.Get()) tag->SetActive(s > sb && !newRecord);
    for (const auto& object : m_toDisableOnBest)
        if (Engine::GameObject* go = object.Get()) go->SetActive(!newRecord);
    // This list goes by the run best alone, so it hides even when the daily-best tag has given way
    // to the record tag.
    for (const auto& object : m_toDisableOnSessionBest)
        if (Engine::GameObject* go = object.Get()) go->SetActive(s <= sb);
    if (m_useUpdatedRecords) manager->UpdateScores();
    SetNumber(m_score, s);
    SetNumber(m_bestScore, b);
    SetNumber(m_sessionBestScore, sb);
    if (!m_useUpdatedRecords) manager->UpdateScores();
}

ENGINE_REGISTER_COMPONENT(ScoreWidget, "TNGameplay.ScoreWidget");

}  // namespace TNGameplay
