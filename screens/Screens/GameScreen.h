#pragma once
// The in-level screen (HUD): the current and next level numbers at the ends of a progress bar
// that follows the level's cleared check volumes and never moves down, the first-level hint,
// restart and skip-level buttons, and the out-of-shots panel. Every way off this screen ends in
// its transition overlay (which regenerates the level and returns to the start screen), except
// a win, after which the game loop replaces it by the level-complete screen.
//
// The transition starts at most once per screen, whichever of restart and out of shots comes
// first; the failed statistics event is sent once per attempt. Main thread only.

#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "gameplay/TouchArea.h"
#include "screens/ScreenStack/Screen.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

class GameScreen : public TNUserInterface::Screen {
public:
    /// Seconds between the key step and the interstitial after running out of shots.
    static constexpr float GAME_OVER_DELAY = 1.05f;
    /// Seconds before the key step after running out of shots, when a prize box is due.
    static constexpr float OUT_OF_SHOT_PRIZE_DELAY = 1.5f;
    static constexpr int KEYS_NEEDED_FOR_PRIZE = 3;
    /// Seconds the bar takes to fill to a new value.
    static constexpr float PROGRESS_FILL_TIME = 0.2f;

    static void Reflect(Engine::FieldList& f);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void GameplayEvents_OutOfShotsEvent();
    void GameplayEvents_UpdateProgressBarEvent();
    void GameplayEvents_BulletDestroyedEvent();

    /// Restart button; does nothing once the level is won (its level-complete screen follows).
    void RestartLevel();
    /// Skip button: pauses the level and offers a rewarded video that completes it.
    void SkipLevel();
    /// Hides the first-level hint once the first projectile has ended.
    void TryToHideFTUE();
    void HideFTUE();
    void CheckSkipButtonEnabled();

    /// The fill the bar has been sent to (it only rises).
    float CurrentProgressFill() const { return m_currentProgressFill; }
    /// The fill F = 1 - (C - T) / (S - T) for start count S, success count T and occupied count
    /// C; a full bar when S equals T (nothing is to be cleared), and never outside 0..1.
    static float ProgressFor(int startCount, int successCount, int currentCount);
    bool IsGameOver() const { return m_gameOver; }

    // Editor-set.
    Engine::Ref<Engine::GameObject> m_outOfShotsPopup;
    Engine::Ref<Engine::GameObject> m_screenTransition;
    Engine::Ref<Engine::GameObject> m_FTUE;
    Engine::Ref<Engine::Text> m_currentLevel;
    Engine::Ref<Engine::Text> m_nextLevel;
    Engine::Ref<Engine::Image> m_progressBar;
    Engine::Ref<Engine::GameObject> m_skipButton;

private:
    static Engine::Routine WaitForLevelStart(GameScreen* self);
    static Engine::Routine DelayGameOver(GameScreen* self, float delay);
    static Engine::Routine PlayScreenTransition(GameScreen* self, float delay,
                                                const char* location);
    static Engine::Routine ProgressBarFill(GameScreen* self, float from, float to);
    /// A press on the play field hides the first-level hint when it may go.
    void TouchArea_Input(TNGameplay::TouchArea::PressType press);
    void SendFailedOnce();
    void ActivateTransition();

    float m_currentProgressFill = 0.f;
    Engine::RoutineHandle m_fillRoutine;
    bool m_ftueCanGo = false;
    bool m_gameOver = false;
    bool m_failedSent = false;
    bool m_firstEnable = true;
    bool m_subscribed = false;
    bool m_bulletSubscribed = false;
    bool m_touchSubscribed = false;
};
