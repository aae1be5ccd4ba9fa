#pragma once
// The home screen between levels: the next level waits loaded behind it and a press on the play
// field starts it. Each showing runs the home-screen sequence (from the second showing in a run
// on an interstitial with the rating prompt after it, the special offer of the "home" location,
// the ambient cross-promotion panel), shows the multi-shot button once the power-up is unlocked
// and the coin balance only while the prize box is enabled. It leaves by playing its "Outro"
// and replacing itself with the game screen. Main thread only.

#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "gameplay/TouchArea.h"
#include "screens/ScreenStack/Screen.h"

namespace Engine {
class Transform;
}
namespace TNCore::UI {
class UIAnimator;
}
class BankDisplay;
class MultiShotButton;

class StartScreen : public TNUserInterface::Screen {
public:
    static constexpr const char* SPECIAL_OFFER_LOCATION = "home";
    static constexpr const char* ANIM_INTRO = "Intro";
    static constexpr const char* ANIM_IDLE = "Idle";
    static constexpr const char* ANIM_OUTRO = "Outro";

    static void Reflect(Engine::FieldList& f);

    /// Listens to the play field, takes its animator and sets up the multi-shot button.
    void Awake() override;
    /// The home-screen sequence.
    void Start() override;
    void OnDestroy() override;

    /// A DOWN press starts the level once: when the connection gate lets the player play, no
    /// transition runs and no interface element is selected.
    void TouchArea_Input(TNGameplay::TouchArea::PressType press);
    /// Whether the UI event system has a selected object.
    static bool IsOverUI();
    void SetupMultiShotUI();

    bool IsTransitioning() const { return m_transitioning; }
    /// Forgets that a start screen has been shown in this run.
    static void ResetForTesting() { s_initialised = false; }

    // Editor-set.
    Engine::Ref<MultiShotButton> m_multiShotButton;
    Engine::Ref<Engine::Transform> m_ambientAd;
    Engine::Ref<BankDisplay> m_bank;

private:
    static inline bool s_initialised = false;
    bool m_transitioning = false;
    bool m_subscribed = false;
    Engine::Ref<TNCore::UI::UIAnimator> m_uiAnimator;
};
