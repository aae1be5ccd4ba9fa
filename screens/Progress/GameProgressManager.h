#pragma once
// The player's position in the game: the current level index (0 is the first level) and the
// stage inside it, both kept in the save store so the game resumes where it was. It advances
// them when a stage is completed and reports the start, completion and failure of a stage as
// progression analytics events. Main thread only.

#include <cstdint>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Event.h"

namespace TNGameplay {

class GameProgressManager : public TNCore::Utils::SceneSingleton<GameProgressManager> {
public:
    using BasicDelegate = Engine::Event<>;

    /// Raised each time the level index advances.
    static inline BasicDelegate LevelCompleted;
    static void SendLevelCompletedEvent() {
        if (!LevelCompleted.IsEmpty()) LevelCompleted.Invoke();
    }

    /// The current level of the instance (made on first use); 0 while none can exist.
    static std::int32_t CurrentLevel();
    static std::int32_t CurrentStage();

    /// Adds one to the stage; when `levelSize` is above 0 and the stage reached it, the stage
    /// returns to 0 and the level advances (true). The completion event carries the level and
    /// stage from before the call and score 0 whatever `score` is.
    bool CompleteStage(std::int32_t levelSize, std::int32_t score);
    /// Progression event START for the current level and stage; changes nothing.
    void StartStage();
    /// Progression event FAIL for the current level and stage; changes nothing.
    void FailStage();
    void OverrideLevel(std::int32_t level);
    void OverrideStage(std::int32_t stage);

    static constexpr const char* LEVEL_KEY = "progress_manager_level";
    static constexpr const char* STAGE_KEY = "progress_manager_stage";

protected:
    /// Loads the saved level and stage (0 each when none).
    void Init() override;

private:
    std::int32_t m_currentLevel = 0;
    std::int32_t m_currentStage = 0;
};

}  // namespace TNGameplay
