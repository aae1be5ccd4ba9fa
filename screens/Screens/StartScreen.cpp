/*
 * Runs the home screen from its first setup to its replacement by the game screen. Setup
 * subscribes to play-field presses and prepares the multi-shot button, and the start step then
 * makes the offers. An accepted press sets the transition flag, starts the game and plays the
 * outro, whose end swaps the screen. A static flag outlives each instance and tells a later
 * showing from the first.
 */
#include "screens/Screens/StartScreen.h"

#include "core/Locator/CrossPromotionAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "core/UI/UIAnimator.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/MultiShot/MultiShotButton.h"
#include "gameplay/MultiShot/MultiShotManager.h"
#include "screens/Ads/AdLocations.h"
#include "screens/Ads/InterstitialManager.h"
#include "screens/Glue/BankDisplay.h"
#include "screens/ScreenStack/GameScreenManager.h"
#include "screens/Screens/BetweenLevelSteps.h"

ENGINE_REGISTER_COMPONENT(StartScreen, "StartScreen");

void StartScreen::Reflect(Engine::FieldList& f) {
    f.Field("m_multiShotButton", &StartScreen::m_multiShotButton)
        .Field("m_ambientAd", &StartScreen::m_ambientAd)
        .Field("m_bank", &StartScreen::m_bank);
}

void StartScreen::Awake() {
    TNGameplay::TouchArea::Input.Add(this, &StartScreen::TouchArea_Input);
    m_subscribed = true;
    m_uiAnimator = GetComponent<TNCore::UI::UIAnimator>();
    SetupMultiShotUI();
}

void StartScreen::OnDestroy() {
    if (m_subscribed) {
        // The input event is static and outlives this screen, so a subscription left behind would
        // call a destroyed object.
        TNGameplay::TouchArea::Input.Remove(this, &StartScreen::TouchArea_Input);
        m_subscribed = false;
    }
}

void StartScreen::Start() {
    // The first start screen of a run (at launch) shows no interstitial and no rating prompt.
    if (s_initialised) {
        // The rating prompt is the callback of the ad call, so without an interstitial manager it
        // is not shown either.
        if (InterstitialManager* interstitials = InterstitialManager::Instance())
            interstitials->TryShowAd(AdLocations::AFTER_RESULTS, [] { Tarnel::ShowRateUs(); });
    }
    Tarnel::TryToShowSpecialOfferAtLocation(SPECIAL_OFFER_LOCATION);
    if (auto* crossPromotion = TNCore::Revovavo::Instance().CrossPromotion())
        crossPromotion->TryShowCrossPromotionAmbient(m_ambientAd.Get());
    // Set only after the check above, so the first showing still reads false and later ones read
    // true.
    s_initialised = true;
    if (BankDisplay* bank = m_bank.Get())
        bank->gameObject()->SetActive(BetweenLevelSteps::IsPrizeBoxEnabled());
}

bool StartScreen::IsOverUI() {
    Engine::EventSystem* events = Engine::EventSystem::current();
    return events && events->currentSelectedGameObject() != nullptr;
}

void StartScreen::TouchArea_Input(TNGameplay::TouchArea::PressType press) {
    if (press != TNGameplay::TouchArea::PressType::DOWN) return;
    // The gate shows the no-connection pop-up itself when it refuses; a later press tries again.
    if (!Tarnel::CheckCanPlay(nullptr) || m_transitioning || IsOverUI()) return;
    // Set before the game starts and the outro plays, because this screen still receives presses
    // until it is replaced; a second press then stops at the check above. Nothing clears it, so
    // one instance starts one level.
    m_transitioning = true;
    if (GameManager* game = GameManager::Instance()) game->StartGame();
    // Only while this screen is still the one shown: a screen replaced meanwhile has left.
    auto replace = [self = Engine::Ref<StartScreen>(this)] {
        if (self)
            GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAMEPLAY_SCREEN, false);
    };
    if (TNCore::UI::UIAnimator* animator = m_uiAnimator.Get())
        animator->PlayAnimation(ANIM_OUTRO, replace);
    else
        replace();
}

void StartScreen::SetupMultiShotUI() {
    MultiShotButton* button = m_multiShotButton.Get();
    // While the power-up is not enabled the button keeps the active state it was given in the
    // editor.
    if (!button || !MultiShotManager::GetIsMultiShotEnabled()) return;
    const bool ftueComplete = MultiShotManager::GetIsMultiShotFTUEComplete();
    button->gameObject()->SetActive(true);
    // With the FTUE incomplete, Config gets true and the FTUE is shown; once it is complete,
    // Config gets false and the next call is skipped.
    button->Config(!ftueComplete);
    if (!ftueComplete) button->ShowMultiShotFTUE(true);
}
