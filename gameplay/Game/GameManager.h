#pragma once
// The game loop of one level. It chooses the level to play, has the scenario manager load that
// level's scene, binds the scene's Level to its table row, starts play when a screen asks for
// it, ends it when the level reports completion and regenerates the level scene when asked.
// It lives on the main scene's game object beside the LevelManager, for the whole process.
// There is no loop of its own: everything runs in callbacks, event handlers and one routine.
// Its creation handler (which generates the first level) stands in for the singleton base's:
// it becomes the singleton, survives scene loads and initialises (first screen, banners) when
// Instance() is first reached, at the latest when the first level registers. Main thread only.

#include <cstdint>
#include <string>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace Engine {
class Canvas;
class FieldList;
}  // namespace Engine

class Level;
class LevelManager;

class GameManager : public TNCore::Utils::SceneSingleton<GameManager> {
public:
    /// What the game loop asks of the screens and the player's progress, which live in the layer
    /// above it: that layer registers its implementation once at start-up (SetDelegate), so the
    /// loop never includes it. Without one the loop shows nothing and plays level 0.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        /// The progress level (0 is the first level).
        virtual std::int32_t ProgressLevel() = 0;
        /// Reports the start and the failure of the current stage.
        virtual void StageStarted() = 0;
        virtual void StageFailed() = 0;
        /// Hands the game canvas to the screen stack and shows the first screen: the game
        /// screen on progress level 0, else the start screen.
        virtual void ShowFirstScreen(Engine::Canvas* canvas) = 0;
        /// Loads the screens' templates ahead of their first show, so that no frame of play
        /// reads and builds one (the game's first frame showed the first screen, the level's
        /// start its game screen, its end the level-complete screen).
        virtual void LoadScreens() {}
        /// Replaces the top screen with the level-complete or the game-over screen.
        virtual void ShowLevelComplete() = 0;
        virtual void ShowGameOver() = 0;
    };
    /// Registers the layer above (null removes it); the caller keeps it alive.
    static void SetDelegate(IDelegate* delegate) { s_delegate = delegate; }
    static IDelegate* Delegate() { return s_delegate; }
    /// The registered delegate's progress level; 0 without one.
    static std::int32_t ProgressLevel() { return s_delegate ? s_delegate->ProgressLevel() : 0; }

    /// The scene loaded when the chosen row's scene cannot be loaded.
    static constexpr const char* FALL_BACK_SCENE = "B31";
    /// Scaled seconds between the completion of a level and its level-complete screen.
    static constexpr float LEVEL_COMPLETE_DELAY = 0.3f;

    static void Reflect(Engine::FieldList& f);

    /// Takes the LevelManager of this object and generates the level of the progress level.
    void Awake() override;
    void OnDestroy() override;

    /// Loads the level scene of `overrideLevel` when it is 0 or more, else of the current
    /// progress level, under a scenario index equal to that level index.
    void GenerateScenario(std::int32_t overrideLevel);
    /// Unloads the current level scene, then generates `overrideLevel` as GenerateScenario does.
    void CleanScenario(std::int32_t overrideLevel);
    void FinishedLoading_callback();
    void FinishedCleaning_callback(std::int32_t overrideLevel);
    /// Called by the Level of a loaded scene when it is created: binds it to its table row.
    void RegisterLevel(Level* level);

    /// Starts play: clears both end flags, reports the stage start, notes the time and raises
    /// GameStarted.
    void StartGame();
    /// Completes the level once: raises LevelComplete, counts a play and 0.3 s later shows the
    /// level-complete screen. Ignored after a completion or once the level ran out of shots.
    void LevelComplete();
    /// Shows the game-over screen and reports the stage failure.
    void GameOver();
    void OnGameOver() { m_gameOver = true; }
    /// Notes the time and marks play running, without the rest of StartGame.
    void LevelStarted();
    static bool IsValidScene(const std::string& scene);

    /// The scene name of the current level's row; empty without a level.
    std::string GetLevelName() const;
    /// Milliseconds since play started.
    std::int64_t GetLevelTime() const;
    Engine::Canvas* GetMainCanvas() const;
    /// The Level component of the loaded level scene (the level index is the progress level).
    Level* CurrentLevel() const;
    bool GameRunning() const { return m_gameRunning; }
    std::int32_t CurrentScenarioGenerated() const { return m_currentScenarioGenerated; }
    bool IsLevelComplete() const { return m_levelComplete; }

    void GameSettingsReceived();
    /// Applies the settings' sound default once per install, until the player set it.
    void CheckIsAudioEnabled();

    // Editor-set.
    Engine::Ref<Engine::Canvas> m_canvas;
    Engine::Ref<Engine::Canvas> m_mainCanvas;

    /// The level ran out of shots; the game screen sets it directly.
    bool m_gameOver = false;

protected:
    /// Subscribes to settings updates, hands the canvas to the screen stack, shows the first
    /// screen (the game screen on level 0, else the start screen) and switches banners on.
    void Init() override;

private:
    static inline IDelegate* s_delegate = nullptr;

    static Engine::Routine LevelCompleteSequence(GameManager* self);

    Engine::Ref<LevelManager> m_levelManager;
    std::int32_t m_currentScenarioGenerated = -1;
    Engine::Ref<Level> m_level;
    std::int64_t m_levelStartTime = 0;
    bool m_gameRunning = false;
    bool m_levelComplete = false;
    bool m_subscribed = false;
};
