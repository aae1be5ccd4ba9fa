#pragma once
// Shows the score, the best score and the best of this run on a start, game or game-over
// screen; on game over it marks a new record (best tag, record sound) or a best of the run
// (daily-best tag) and runs the manager's end-of-game update.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
class GameObject;
class Text;
}  // namespace Engine

namespace TNGameplay {

class ScoreWidget : public Engine::Behaviour {
public:
    enum class TYPE { START = 0, GAME = 1, GAMEOVER = 2 };

    static void Reflect(Engine::FieldList& f);
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    TYPE m_where = TYPE::START;
    bool m_tallyScore = true;
    Engine::Ref<Engine::Text> m_score;
    Engine::Ref<Engine::Text> m_bestScore;
    Engine::Ref<Engine::Text> m_sessionBestScore;
    std::string m_suffix;
    bool m_tallyBests = true;
    bool m_useUpdatedRecords = false;
    Engine::Ref<Engine::GameObject> m_bestTag;
    Engine::Ref<Engine::GameObject> m_dailyBestTag;
    std::vector<Engine::Ref<Engine::GameObject>> m_toDisableOnBest;
    std::vector<Engine::Ref<Engine::GameObject>> m_toDisableOnSessionBest;

private:
    void InternalInit();
    void OnScoreChanged(std::int32_t score);
    void SetNumber(const Engine::Ref<Engine::Text>& text, std::int32_t value);

    bool m_started = false;
    bool m_subscribed = false;
};

}  // namespace TNGameplay
