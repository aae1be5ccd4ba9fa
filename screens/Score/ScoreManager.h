#pragma once
// The score of the current game, the best score ever (preference "bestScore" + placement) and
// the best of this run, per placement (a named score table such as a game mode). Main thread
// only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Event.h"

namespace TNGameplay {

class ScoreManager : public TNCore::Utils::SceneSingleton<ScoreManager> {
public:
    static constexpr const char* DEFAULT = "Detaulf";
    static constexpr const char* BEST_SCORE = "bestScore";

    static Engine::Event<std::int32_t>& ScoreChanged();
    static Engine::Event<>& PlacementChanged();
    static void SendScoreChangedEvent(std::int32_t score);
    static void SendPlacementChangedChangedEvent();

    void ChangePlacement(const std::string& placement);
    void AddScore(std::int32_t score);
    void SetScore(std::int32_t score);
    /// End of a game: keeps the new bests (the best saved), then the score returns to 0.
    void UpdateScores();
    /// The best score of `placement` (none or the current one: the kept best).
    std::int32_t GetBestScore(const std::optional<std::string>& placement = std::nullopt) const;

    std::int32_t Score() const { return m_score; }
    std::int32_t BestScore() const { return m_bestScore; }
    std::int32_t BestSessionScore() const { return m_bestSessionScore; }
    const std::string& Placement() const { return m_scorePlacement; }

protected:
    void Init() override { InternalInit(); }

private:
    void InternalInit();

    std::int32_t m_score = 0;
    std::int32_t m_bestScore = 0;
    std::int32_t m_bestSessionScore = 0;
    std::string m_scorePlacement = DEFAULT;
    std::map<std::string, std::int32_t> m_sessionScoreSave;
};

}  // namespace TNGameplay
