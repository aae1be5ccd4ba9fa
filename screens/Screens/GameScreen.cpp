/*
 * Runs the in-level screen: level numbers, progress bar, first-level hint, skip and restart, and
 * the way out after a loss. Gameplay events drive it, with Awake and OnEnable subscribing and
 * OnDestroy undoing whichever subscriptions are still open. Running out of shots goes through the
 * key step and then the ad step before the transition overlay is switched on, while restarting
 * goes straight to the ad step. Both routes share m_gameOver and m_failedSent, so together they
 * start one transition and send one failure report.
 */
#include "screens/Screens/GameScreen.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/Tarnel.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Levels/Level.h"
#include "screens/Ads/AdLocations.h"
#include "screens/Ads/InterstitialManager.h"
#include "screens/Analytics/ProjectAnalyticsHandler.h"
#include "screens/Progress/GameProgressManager.h"
#include "screens/Screens/BetweenLevelSteps.h"
#include "screens/Screens/ScreenSounds.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"

ENGINE_REGISTER_COMPONENT(GameScreen, "GameScreen");

namespace {
const bool s_operationsRegistered = [] {
    using E = const Engine::AnimationEvent&;
    Engine::AnimationEvents::Register<GameScreen>("RestartLevel",
                                                  [](GameScreen& s, E) { s.RestartLevel(); });
    Engine::AnimationEvents::Register<GameScreen>("SkipLevel",
                                                  [](GameScreen& s, E) { s.SkipLevel(); });
    Engine::AnimationEvents::Register<GameScreen>("TryToHideFTUE",
                                                  [](GameScreen& s, E) { s.TryToHideFTUE(); });
    return true;
}();
}  // namespace

void GameScreen::Reflect(Engine::FieldList& f) {
    f.Field("m_outOfShotsPopup", &GameScreen::m_outOfShotsPopup)
        .Field("m_screenTransition", &GameScreen::m_screenTransition)
        .Field("m_FTUE", &GameScreen::m_FTUE)
        .Field("m_currentLevel", &GameScreen::m_currentLevel)
        .Field("m_nextLevel", &GameScreen::m_nextLevel)
        .Field("m_progressBar", &GameScreen::m_progressBar)
        .Field("m_skipButton", &GameScreen::m_skipButton);
}

void GameScreen::Awake() {
    GameplayEvents::OutOfShotsEvent.Add(this, &GameScreen::GameplayEvents_OutOfShotsEvent);
    GameplayEvents::UpdateProgressBarEvent.Add(this,
                                               &GameScreen::GameplayEvents_UpdateProgressBarEvent);
    m_subscribed = true;
    if (Engine::Image* bar = m_progressBar.Get()) bar->SetFillAmount(0.f);
}

// Setup runs on the first enable alone, so enabling the screen again neither adds handlers twice
// nor starts a second wait. The first level (index 0) also gets the hint, two more handlers and
// the wait for a press that starts play.
void GameScreen::OnEnable() {
    if (!m_firstEnable) return;
    m_firstEnable = false;

    const std::int32_t level = TNGameplay::GameProgressManager::CurrentLevel();
    const bool firstLevel = level == 0;
    if (Engine::GameObject* hint = m_FTUE.Get()) hint->SetActive(firstLevel);
    if (firstLevel) {
        GameplayEvents::BulletDestroyedEvent.Add(this,
                                                 &GameScreen::GameplayEvents_BulletDestroyedEvent);
        m_bulletSubscribed = true;
        TNGameplay::TouchArea::Input.Add(this, &GameScreen::TouchArea_Input);
        m_touchSubscribed = true;
        StartRoutine(WaitForLevelStart(this));
    }
    // Levels are stored from 0 and shown from 1: index 4 shows 5 and 6.
    if (Engine::Text* current = m_currentLevel.Get()) current->SetText(std::to_string(level + 1));
    if (Engine::Text* next = m_nextLevel.Get()) next->SetText(std::to_string(level + 2));
    CheckSkipButtonEnabled();
}

// The flags mirror what is subscribed at this moment. The bullet and touch handlers are added just
// on the first level, and the bullet one may already have removed itself.
void GameScreen::OnDestroy() {
    if (m_subscribed) {
        GameplayEvents::OutOfShotsEvent.Remove(this, &GameScreen::GameplayEvents_OutOfShotsEvent);
        GameplayEvents::UpdateProgressBarEvent.Remove(
            this, &GameScreen::GameplayEvents_UpdateProgressBarEvent);
        m_subscribed = false;
    }
    if (m_bulletSubscribed) {
        GameplayEvents::BulletDestroyedEvent.Remove(
            this, &GameScreen::GameplayEvents_BulletDestroyedEvent);
        m_bulletSubscribed = false;
    }
    if (m_touchSubscribed) {
        TNGameplay::TouchArea::Input.Remove(this, &GameScreen::TouchArea_Input);
        m_touchSubscribed = false;
    }
}

void GameScreen::CheckSkipButtonEnabled() {
    auto settings = Tarnel::GetGameSettings();
    const bool active = settings && settings->GetGameplaySettings()->skipButtonActive;
    if (Engine::GameObject* button = m_skipButton.Get()) button->SetActive(active);
}

Engine::Routine GameScreen::WaitForLevelStart(GameScreen* self) {
    co_await Engine::WaitUntil{[] { return Engine::Input::GetMouseButton(0); }};
    GameManager* game = GameManager::Instance();
    // The start screen has already started play when it came first (after a loss or a restart
    // on the first level); starting again would report a second stage start for one attempt.
    if (game && !game->GameRunning()) game->StartGame();
    (void)self;
}

// The first bullet to be destroyed unlocks hiding the hint, so presses before that leave it up and
// a later one takes it away. One call is enough, so the handler removes itself and clears the flag
// that OnDestroy checks.
void GameScreen::GameplayEvents_BulletDestroyedEvent() {
    m_ftueCanGo = true;
    if (m_bulletSubscribed) {
        GameplayEvents::BulletDestroyedEvent.Remove(
            this, &GameScreen::GameplayEvents_BulletDestroyedEvent);
        m_bulletSubscribed = false;
    }
}

void GameScreen::TouchArea_Input(TNGameplay::TouchArea::PressType press) {
    if (press == TNGameplay::TouchArea::PressType::DOWN) TryToHideFTUE();
}

void GameScreen::TryToHideFTUE() {
    if (m_ftueCanGo) HideFTUE();
}

void GameScreen::HideFTUE() {
    if (Engine::GameObject* hint = m_FTUE.Get()) hint->SetActive(false);
}

float GameScreen::ProgressFor(int startCount, int successCount, int currentCount) {
    // Nothing to clear: the level is as good as done.
    if (startCount == successCount) return 1.f;
    // Share of the spheres to clear that are gone. With start 20, success 5 and current 11, 6 of
    // 15 remain and the fill is 0.6; at current 5 or below it is 1.
    const float fill = 1.f - static_cast<float>(currentCount - successCount) /
                                 static_cast<float>(startCount - successCount);
    if (!std::isfinite(fill)) return 0.f;
    return fill < 0.f ? 0.f : (fill > 1.f ? 1.f : fill);
}

void GameScreen::GameplayEvents_UpdateProgressBarEvent() {
    GameManager* game = GameManager::Instance();
    Level* level = game ? game->CurrentLevel() : nullptr;
    if (!level) return;
    std::int32_t start = level->StartSpheresHit();
    const std::int32_t success = level->LevelSuccessCount();
    const std::int32_t current = level->CurrentHitSpheres();
    // The start count only grows.
    if (start < current) {
        // A larger count is written back to the level, so later events measure the fill from it
        // too. With success 5, a start of 20 and a current of 24 give a start of 24 and a fill of
        // 0.
        level->SetStartSpheresHit(current);
        start = current;
    }
    const float fill = ProgressFor(start, success, current);
    // The bar's target moves forward only. The comparison uses the last target, not the amount
    // drawn, so an event that repeats a target does not restart a running animation.
    if (fill <= m_currentProgressFill) return;
    m_currentProgressFill = fill;
    if (m_fillRoutine.IsRunning()) StopRoutine(m_fillRoutine);
    // The new run begins at the drawn amount, so an interrupted one does not jump: a bar at 0.3 on
    // its way to 0.5 goes from 0.3 to the new target.
    Engine::Image* bar = m_progressBar.Get();
    m_fillRoutine = StartRoutine(ProgressBarFill(this, bar ? bar->fillAmount() : 0.f, fill));
}

Engine::Routine GameScreen::ProgressBarFill(GameScreen* self, float from, float to) {
    float t = 0.f;
    while (t < PROGRESS_FILL_TIME) {
        if (Engine::Image* bar = self->m_progressBar.Get())
            bar->SetFillAmount(from + (to - from) * (t / PROGRESS_FILL_TIME));
        co_await Engine::WaitFrame{};
        t += Engine::Time::DeltaTime();
    }
    if (Engine::Image* bar = self->m_progressBar.Get()) bar->SetFillAmount(to);
}

void GameScreen::SendFailedOnce() {
    // One failed report per attempt, whether the shots ran out, restart was pressed, or both.
    if (m_failedSent) return;
    m_failedSent = true;
    ProjectAnalyticsHandler::SendGameOverEvent(false);
}

void GameScreen::GameplayEvents_OutOfShotsEvent() {
    if (GameManager* game = GameManager::Instance()) game->OnGameOver();
    if (Engine::GameObject* panel = m_outOfShotsPopup.Get()) panel->SetActive(true);
    ScreenSounds::Play(&TNAudio::AudioSoundList::Lose, ScreenSounds::SFX_CHANNEL);
    SendFailedOnce();
    // The steps above run on each event, apart from the failure report; the exit below starts
    // once, and not at all if a restart has already begun it.
    if (m_gameOver) return;
    m_gameOver = true;
    // With the box enabled and enough keys held, the key step is held back for a moment; otherwise
    // DelayGameOver goes on without waiting.
    const bool prizeDue = BetweenLevelSteps::IsPrizeBoxEnabled() &&
                          BetweenLevelSteps::GetKeyCount() >= KEYS_NEEDED_FOR_PRIZE;
    StartRoutine(DelayGameOver(this, prizeDue ? OUT_OF_SHOT_PRIZE_DELAY : 0.f));
}

Engine::Routine GameScreen::DelayGameOver(GameScreen* self, float delay) {
    if (delay > 0.f) co_await Engine::WaitSeconds{delay};
    // The key step may call back after this screen is gone. The Ref then gives none and no
    // transition starts, where a plain pointer would dangle.
    Engine::Ref<GameScreen> screen(self);
    BetweenLevelSteps::TryShowKeyUnlock([screen] {
        if (GameScreen* s = screen.Get())
            s->StartRoutine(PlayScreenTransition(s, GAME_OVER_DELAY, AdLocations::OUT_OF_SHOTS));
    });
}

Engine::Routine GameScreen::PlayScreenTransition(GameScreen* self, float delay,
                                                 const char* location) {
    // Even no delay waits into a later frame.
    if (delay > 0.f)
        co_await Engine::WaitSeconds{delay};
    else
        co_await Engine::WaitFrame{};
    Engine::Ref<GameScreen> screen(self);
    if (InterstitialManager* interstitials = InterstitialManager::Instance()) {
        interstitials->TryShowAd(location, [screen] {
            if (GameScreen* s = screen.Get()) s->ActivateTransition();
        });
    } else {
        self->ActivateTransition();
    }
    // Played once the ad request returns, without waiting for its callback, so the sound does not
    // depend on how the ad ends.
    ScreenSounds::Play(&TNAudio::AudioSoundList::Transition, ScreenSounds::TRANSITION_CHANNEL);
}

void GameScreen::ActivateTransition() {
    if (Engine::GameObject* overlay = m_screenTransition.Get()) overlay->SetActive(true);
}

void GameScreen::RestartLevel() {
    GameManager* game = GameManager::Instance();
    // A won level is on its way to the level-complete screen: a restart now would report a
    // failed attempt after the win and rebuild the level under that screen.
    if (game && game->IsLevelComplete()) return;
    GameplayEvents::SendRetryPressed();
    if (game) game->OnGameOver();
    SendFailedOnce();
    // If the shots had already run out, the transition is under way, and a second one would ask
    // for another ad.
    if (m_gameOver) return;
    m_gameOver = true;
    StartRoutine(PlayScreenTransition(this, 0.f, AdLocations::RESTART_LEVEL));
}

namespace {

/// The latest skip request. A new skip video replaces an unanswered one, whose failure then
/// comes while the new video plays: only the latest request's outcome ends the pause.
std::uint64_t s_latestSkip = 0;

// Example: request 1 is unanswered when request 2 starts. A failure of 1 finds s_latestSkip at 2
// and leaves the time scale at 0; the outcome of 2 sets it back to 1.
void ResumeAfterSkip(std::uint64_t skip) {
    if (skip == s_latestSkip) Engine::Time::SetTimeScale(1.f);
}

}  // namespace

void GameScreen::SkipLevel() {
    // The level is paused while the video plays.
    Engine::Time::SetTimeScale(0.f);
    const std::uint64_t skip = ++s_latestSkip;
    // Both callbacks carry the request number and not the screen, so they can still end the pause
    // if the screen is destroyed meanwhile.
    Tarnel::ShowRewardAd(
        AdLocations::SKIP_LEVEL,
        [skip] {
            if (GameManager* game = GameManager::Instance()) game->LevelComplete();
            ResumeAfterSkip(skip);
        },
        [skip] { ResumeAfterSkip(skip); });
}
