#pragma once
// The screen that replaces the game screen 0.3 s after a win. It celebrates with a sound and
// haptic bursts, reports the completed attempt and advances the saved level progress (once,
// when first enabled), then runs the steps between levels when its entry animation asks: the
// prize-box key unlock, the progress reward, an interstitial (skipped right after a rewarded
// video) and finally its transition overlay, which builds the next level and returns to the
// start screen. Main thread only.

#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "screens/ScreenStack/Screen.h"
#include "screens/Screens/BetweenLevelSteps.h"

class ScreenTransition;

class LevelCompleteScreen : public TNUserInterface::Screen {
public:
    static constexpr int BURST_ITERATIONS = 4;
    /// Scaled seconds between two bursts.
    static constexpr float DELAY_BETWEEN_BURSTS = 0.5f;
    static constexpr int HAPTICS_TO_FIRE_IN_BURST = 3;
    /// Real seconds between the haptics of one burst.
    static constexpr float TIME_BETWEEN_HAPTICS_IN_BURST = 0.1f;

    static void Reflect(Engine::FieldList& f);

    /// Win sound and the haptic bursts.
    void Awake() override;
    /// First time: the completed statistics event, then the level progress advance.
    void OnEnable() override;

    /// Entry-animation event: starts the steps between levels.
    void ShowProgressRewardPopup();
    /// Continue button; the chain moves on by itself.
    void OnContinuePressed() {}
    void AfterTryShowKeyUnlock();
    void ShowProgressScreen();
    void ScreenTransition(BetweenLevelSteps::RewardResult result);

    bool PrizeBoxShown() const { return m_prizeBoxShown; }

    // Editor-set.
    Engine::Ref<::ScreenTransition> m_screenTransition;

private:
    static Engine::Routine PlayLevelCompleteHaptics(LevelCompleteScreen* self);
    void ActivateTransition();

    bool m_prizeBoxShown = false;
    bool m_firstEnable = true;
    bool m_chainStarted = false;
};
