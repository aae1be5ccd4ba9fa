#include "screens/Screens/LevelCompleteScreen.h"

#include "core/Locator/HapticsAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/animation/AnimationEvents.h"
#include "screens/Ads/AdLocations.h"
#include "screens/Ads/InterstitialManager.h"
#include "screens/Analytics/ProjectAnalyticsHandler.h"
#include "screens/Progress/GameProgressManager.h"
#include "screens/Screens/ScreenSounds.h"
#include "screens/Screens/ScreenTransition.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"

ENGINE_REGISTER_COMPONENT(LevelCompleteScreen, "LevelCompleteScreen");

namespace {
const bool s_operationsRegistered = [] {
    using E = const Engine::AnimationEvent&;
    Engine::AnimationEvents::Register<LevelCompleteScreen>(
        "ShowProgressRewardPopup", [](LevelCompleteScreen& s, E) { s.ShowProgressRewardPopup(); });
    Engine::AnimationEvents::Register<LevelCompleteScreen>(
        "OnContinuePressed", [](LevelCompleteScreen& s, E) { s.OnContinuePressed(); });
    return true;
}();
}  // namespace

void LevelCompleteScreen::Reflect(Engine::FieldList& f) {
    f.Field("m_screenTransition", &LevelCompleteScreen::m_screenTransition);
}

void LevelCompleteScreen::Awake() {
    ScreenSounds::Play(&TNAudio::AudioSoundList::Win, ScreenSounds::SFX_CHANNEL);
    StartRoutine(PlayLevelCompleteHaptics(this));
}

Engine::Routine LevelCompleteScreen::PlayLevelCompleteHaptics(LevelCompleteScreen*) {
    for (int pass = 0; pass < BURST_ITERATIONS; ++pass) {
        if (auto* haptics = TNCore::Revovavo::Instance().Haptics())
            haptics->TriggerBurst(HAPTICS_TO_FIRE_IN_BURST, TIME_BETWEEN_HAPTICS_IN_BURST,
                                  Tarnel::HapticType::MEDIUM, true);
        co_await Engine::WaitSeconds{DELAY_BETWEEN_BURSTS};
    }
}

void LevelCompleteScreen::OnEnable() {
    if (!m_firstEnable) return;
    m_firstEnable = false;
    // Reported before the advance, so it still names the level just won.
    ProjectAnalyticsHandler::SendGameOverEvent(true);
    if (auto* progress = TNGameplay::GameProgressManager::Instance())
        progress->CompleteStage(1, -1);
    // The win reaches disk now: a crash or a kill before the next pause must not lose it.
    Tarnel::Save();
}

void LevelCompleteScreen::ShowProgressRewardPopup() {
    // The entry animation asks once; a replay of its event must not run the chain twice.
    if (m_chainStarted) return;
    m_chainStarted = true;
    Engine::Ref<LevelCompleteScreen> self(this);
    // The key step may call back before it returns; the callback then still sees false.
    const bool shown = BetweenLevelSteps::TryShowKeyUnlock([self] {
        if (LevelCompleteScreen* screen = self.Get()) screen->AfterTryShowKeyUnlock();
    });
    m_prizeBoxShown = shown;
}

void LevelCompleteScreen::AfterTryShowKeyUnlock() {
    auto settings = Tarnel::GetGameSettings();
    const bool afterChest =
        !settings || settings->GetGameplaySettings()->progressRewardScreenAfterChestUnlockScreen;
    if (!m_prizeBoxShown || afterChest)
        ShowProgressScreen();
    else
        ScreenTransition(BetweenLevelSteps::RewardResult::PopupNotShown);
}

void LevelCompleteScreen::ShowProgressScreen() {
    Engine::Ref<LevelCompleteScreen> self(this);
    // The level was already advanced: the level just won is one below the current one.
    BetweenLevelSteps::TryDoProgressReward(TNGameplay::GameProgressManager::CurrentLevel() - 1,
                                           [self](BetweenLevelSteps::RewardResult result) {
                                               if (LevelCompleteScreen* screen = self.Get())
                                                   screen->ScreenTransition(result);
                                           });
}

void LevelCompleteScreen::ScreenTransition(BetweenLevelSteps::RewardResult result) {
    // The player has just watched a rewarded video: no interstitial on top of it.
    if (result == BetweenLevelSteps::RewardResult::AdRewardShown) {
        ActivateTransition();
        return;
    }
    Engine::Ref<LevelCompleteScreen> self(this);
    auto continuation = [self] {
        if (LevelCompleteScreen* screen = self.Get()) screen->ActivateTransition();
    };
    if (InterstitialManager* interstitials = InterstitialManager::Instance())
        interstitials->TryShowAd(AdLocations::LEVEL_COMPLETE, continuation);
    else
        continuation();
}

void LevelCompleteScreen::ActivateTransition() {
    if (::ScreenTransition* overlay = m_screenTransition.Get())
        overlay->gameObject()->SetActive(true);
    ScreenSounds::Play(&TNAudio::AudioSoundList::Transition, ScreenSounds::TRANSITION_CHANNEL);
}
