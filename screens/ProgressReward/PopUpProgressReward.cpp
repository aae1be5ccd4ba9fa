/*
 * Shows the next skin's progress bar, fills it by the level's increase and ends with one result
 * for the waiting callback. The bar's routine saves the new progress, raises the fill events and
 * tells the pop-up whether the skin is now unlocked. A full bar brings up the video and no-thanks
 * buttons; otherwise the pop-up closes by itself after a delay. The audio listener is tied to the
 * bar just through the fill started and fill ended events. Every way out passes through Report,
 * which lets the first result win.
 */
#include "screens/ProgressReward/PopUpProgressReward.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "screens/Cosmetics/CosmeticManager.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"
#include "settings/ProgressRewardSettings.h"

ENGINE_REGISTER_COMPONENT(TNGameplay::ProgressRewardItem, "TNGameplay.ProgressRewardItem");
ENGINE_REGISTER_COMPONENT(TNGameplay::PopUpProgressReward, "TNGameplay.PopUpProgressReward");
ENGINE_REGISTER_COMPONENT(TNGameplay::ProgressRewardAudioListener,
                          "TNGameplay.ProgressRewardAudioListener");

namespace TNGameplay {

namespace {

using Result = ProgressRewardManager::Result;

// Runs once at static initialisation and binds the two names to the button handlers. The names are
// looked up as text, so renaming a method here does not rename them.
const bool s_operationsRegistered = [] {
    using E = const Engine::AnimationEvent&;
    Engine::AnimationEvents::Register<PopUpProgressReward>(
        "OnRewardVideoClicked", [](PopUpProgressReward& p, E) { p.OnRewardVideoClicked(); });
    Engine::AnimationEvents::Register<PopUpProgressReward>(
        "OnNoThanksPressed", [](PopUpProgressReward& p, E) { p.OnNoThanksPressed(); });
    return true;
}();

// Null when any part of the settings is missing; the callers then use a time of 0.
std::shared_ptr<const TNGameSettings::GameSettings::ProgressRewardSettings> Settings() {
    auto settings = Tarnel::GetGameSettings();
    auto gameplay = settings ? settings->GetGameplaySettings() : nullptr;
    return gameplay ? gameplay->GetProgressRewardSettings() : nullptr;
}

/// Milliseconds as seconds, in floating point (1500 gives 1.5).
float Seconds(std::int64_t milliseconds) {
    return static_cast<float>(static_cast<double>(milliseconds) / 1000.0);
}

TNAudio::AudioSoundList* SoundList() {
    auto* audio = TNCore::Revovavo::Instance().Audio();
    return audio ? audio->AudioSoundList() : nullptr;
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// --- the bar ---------------------------------------------------------------------------------

void ProgressRewardItem::Reflect(Engine::FieldList& f) {
    f.Field("m_displayImage", &ProgressRewardItem::m_displayImage)
        .Field("m_fillImageDisplay", &ProgressRewardItem::m_fillImageDisplay)
        .Field("m_fillImageBar", &ProgressRewardItem::m_fillImageBar)
        .Field("m_progressDisplayText", &ProgressRewardItem::m_progressDisplayText)
        .Field("m_uiAnimator", &ProgressRewardItem::m_uiAnimator)
        .Field("m_percentageFormat", &ProgressRewardItem::m_percentageFormat);
}

// False means there is no skin to show and no routine was started; the pop-up then closes with
// PopupNotShown.
bool ProgressRewardItem::Config(std::int32_t levelForOverride, PopUpProgressReward* popup) {
    m_levelForOverride = levelForOverride;
    m_progressRewardPopup = popup;
    CosmeticManager* cosmetics = CosmeticManager::Instance();
    if (!cosmetics) return false;
    m_cosmeticData = cosmetics->GetNextUnlock(false);
    if (!m_cosmeticData) return false;
    float percent = ProgressRewardManager::GetRewardProgressFromClientID(m_cosmeticData->clientID);
    if (percent >= ProgressRewardManager::TARGET_PERCENT) {
        // A full bar neither claimed nor declined: passed over, and the next skin is offered.
        cosmetics->SkipItemWithClientID(m_cosmeticData->clientID);
        // Clears the saved progress so the passed-over skin starts from an empty bar if it is
        // offered again.
        ProgressRewardManager::SetNewProgressForClientID(m_cosmeticData->clientID, 0.f);
        m_cosmeticData = cosmetics->GetNextUnlock(false);
        if (!m_cosmeticData) return false;
        percent = ProgressRewardManager::GetRewardProgressFromClientID(m_cosmeticData->clientID);
    }
    if (Engine::Image* icon = m_displayImage.Get()) icon->SetSprite(m_cosmeticData->displayImage);
    m_currentProgress = percent;
    UpdateDisplay(m_currentProgress);
    StartRoutine(IncreasePercentageRoutine(this));
    return true;
}

void ProgressRewardItem::UpdateDisplay(float newPercentage) {
    // nearbyint rounds halves to the even neighbour (62.5 shows 62, 63.5 shows 64).
    const long shown = std::lrint(std::nearbyint(newPercentage));
    if (Engine::Text* text = m_progressDisplayText.Get())
        text->SetText(Tarnel::FormatComposite(m_percentageFormat, {std::to_string(shown)}));
    // The bar and the cover are complements: at 40 percent the bar is filled to 0.4 and the cover
    // to 0.6, so the cover shrinks as the bar grows.
    if (Engine::Image* bar = m_fillImageBar.Get()) bar->SetFillAmount(newPercentage / 100.f);
    if (Engine::Image* cover = m_fillImageDisplay.Get())
        cover->SetFillAmount(1.f - newPercentage / 100.f);
}

Engine::Routine ProgressRewardItem::IncreasePercentageRoutine(ProgressRewardItem* self) {
    co_await Engine::WaitSeconds{LERP_WAIT};
    // Raised after the opening wait, so the rising sound starts together with the bar's movement.
    ProgressRewardManager::SendItemFillStartedEvent();
    auto settings = Settings();
    const float duration = settings ? Seconds(settings->fillLerpTime) : 0.f;
    const float start = self->m_currentProgress;
    // The increase is capped at the target: with a target of 100, a bar at 80 that gains 30 stops
    // at 100, and the surplus is not carried to another skin.
    const float target = std::min(
        start + static_cast<float>(
                    ProgressRewardManager::GetRewardIncreaseForLevel(self->m_levelForOverride)),
        static_cast<float>(ProgressRewardManager::TARGET_PERCENT));
    if (duration > 0.f) {
        float elapsed = 0.f;
        while (elapsed < duration) {
            elapsed += Engine::Time::DeltaTime();
            // Capped at 1 so a long last frame cannot overshoot. Going from 20 to 60 in 1.5 s, the
            // bar stands at 40 after 0.75 s.
            const float t = std::min(elapsed / duration, 1.f);
            self->m_currentProgress = start + (target - start) * t;
            self->UpdateDisplay(self->m_currentProgress);
            co_await Engine::WaitFrame{};
        }
    }
    // A fill time of 0 or less fills at once rather than never.
    self->m_currentProgress = target;
    self->UpdateDisplay(target);
    const std::string id = self->m_cosmeticData->clientID;
    // Progress must be saved before the ended event and the unlock test below: both the sound
    // listener and this routine ask the manager by id, and would otherwise judge the old value.
    ProgressRewardManager::SetNewProgressForClientID(id, self->m_currentProgress);
    ProgressRewardManager::SendItemFillEndedEvent(id);
    const bool unlocked = ProgressRewardManager::HasProgressedEnoughToUnlock(id);
    PopUpProgressReward* popup = self->m_progressRewardPopup.Get();
    // The id has to reach the pop-up before the flow completes, because the button handlers use it
    // to unlock or skip the skin.
    if (popup) popup->SetUnlockID(id);
    Engine::Ref<PopUpProgressReward> popupRef(popup);
    if (unlocked) {
        // Holds a Ref and checks it when called, since the pop-up may be gone by the time the
        // animation ends.
        auto finish = [popupRef] {
            if (PopUpProgressReward* p = popupRef.Get()) p->ProgressFlowComplete(true);
        };
        // The buttons' flow waits for the unlock animation; with no animator it starts at once, so
        // the pop-up cannot be left without a way on.
        if (TNCore::UI::UIAnimator* anim = self->m_uiAnimator.Get())
            anim->PlayAnimation(UNLOCKED_ANIM, finish);
        else
            finish();
    } else {
        // Here the closing delay runs alongside the animation instead of after it.
        if (popup) popup->ProgressFlowComplete(false);
        if (TNCore::UI::UIAnimator* anim = self->m_uiAnimator.Get())
            anim->PlayAnimation(STILL_LOCKED_ANIM);
    }
}

// --- the pop-up ------------------------------------------------------------------------------

void PopUpProgressReward::Reflect(Engine::FieldList& f) {
    f.Field("m_progressRewardItem", &PopUpProgressReward::m_progressRewardItem)
        .Field("m_rewardedVideoButton", &PopUpProgressReward::m_rewardedVideoButton)
        .Field("m_noThanksButton", &PopUpProgressReward::m_noThanksButton);
}

void PopUpProgressReward::Config(std::int32_t levelForOverride,
                                 ProgressRewardManager::ResultCallback callback) {
    m_levelCompleteCallback = std::move(callback);
    // Closed without a result (by the back key): the chain waiting on it still goes on, with
    // nothing claimed or declined.
    Engine::Ref<PopUpProgressReward> self(this);
    // The capture moves the earlier callback out before the member is overwritten, so both run on
    // closing: the result first, then the earlier one. Report does nothing if a result was already
    // given. Calling Config again would wrap the callback once more.
    m_closedcallback = [self, closed = std::move(m_closedcallback)] {
        if (PopUpProgressReward* popup = self.Get()) popup->Report(Result::RewardInProgress);
        if (closed) closed();
    };
    // Stays true until OnDestroy, so the pop-up still counts as showing while it closes.
    s_isShowing = true;
    // Both buttons stay hidden until UnlockedFlow shows them; a bar that does not fill up never
    // offers them.
    SetActive(m_rewardedVideoButton, false);
    SetActive(m_noThanksButton, false);
    ProgressRewardItem* item = m_progressRewardItem.Get();
    // No skin left to offer (a stale full bar was the last one): the chain goes on.
    if (!item || !item->Config(levelForOverride, this)) CloseAndTryCallback(Result::PopupNotShown);
}

void PopUpProgressReward::ProgressFlowComplete(bool hasUnlocked) {
    StartRoutine(hasUnlocked ? UnlockedFlow(this) : StillLockedFlow(this));
}

// The video button comes first and no-thanks follows after a further delay: a setting of 1500 adds
// 1.5 s after the video button. At 0 or with no settings both appear together.
Engine::Routine PopUpProgressReward::UnlockedFlow(PopUpProgressReward* self) {
    co_await Engine::WaitSeconds{SHOW_BUTTON_DELAY};
    SetActive(self->m_rewardedVideoButton, true);
    auto settings = Settings();
    const float delay = settings ? Seconds(settings->timeBeforeNoThanksShown) : 0.f;
    if (delay > 0.f) co_await Engine::WaitSeconds{delay};
    SetActive(self->m_noThanksButton, true);
}

// The player has nothing to choose here, so the pop-up reports and closes unaided. If it was
// closed earlier, the result is already set and this call does nothing.
Engine::Routine PopUpProgressReward::StillLockedFlow(PopUpProgressReward* self) {
    co_await Engine::WaitSeconds{CONTINUE_DELAY};
    self->CloseAndTryCallback(Result::RewardInProgress);
}

void PopUpProgressReward::OnRewardVideoClicked() {
    // m_reported covers an answer already given, IsClosing a close that began without one.
    if (m_reported || IsClosing()) return;
    auto settings = Settings();
    const std::string location =
        settings && settings->adLocation ? *settings->adLocation : std::string();
    // The video can outlast the pop-up, so the callback holds a Ref instead of a bare pointer. The
    // pop-up stays open meanwhile and its other button still works.
    Engine::Ref<PopUpProgressReward> self(this);
    Tarnel::ShowRewardAd(
        location,
        [self] {
            if (PopUpProgressReward* popup = self.Get()) popup->OnRewardVideoComplete();
        },
        nullptr);
}

void PopUpProgressReward::OnRewardVideoComplete() {
    // A video that ends after the pop-up was closed (declined meanwhile) changes nothing.
    if (m_reported || IsClosing()) return;
    // The unlock comes before the report, so the waiting callback already finds the skin unlocked.
    // With no id or no cosmetics manager the result is still reported.
    if (!m_unlockClientID.empty())
        if (CosmeticManager* cosmetics = CosmeticManager::Instance())
            cosmetics->UnlockItemWithClientID(m_unlockClientID, true);
    CloseAndTryCallback(Result::AdRewardShown);
}

void PopUpProgressReward::OnNoThanksPressed() {
    if (m_reported || IsClosing()) return;
    if (!m_unlockClientID.empty()) {
        if (CosmeticManager* cosmetics = CosmeticManager::Instance())
            cosmetics->SkipItemWithClientID(m_unlockClientID);
        // Declining also empties the bar, even when there is no cosmetics manager to skip the
        // item; a bar left full would be passed over by Config the next time this skin came up.
        ProgressRewardManager::SetNewProgressForClientID(m_unlockClientID, 0.f);
    }
    CloseAndTryCallback(Result::RewardRejected);
}

void PopUpProgressReward::CloseAndTryCallback(ProgressRewardManager::Result result) {
    if (m_reported) return;
    // Report must come before Close: the closed callback set in Config reports RewardInProgress,
    // which would replace the real result if it ran first.
    Report(result);
    Close();
}

void PopUpProgressReward::Report(ProgressRewardManager::Result result) {
    if (m_reported) return;
    // The flag is set and the callback moved to a local before the call, so a callback that closes
    // the pop-up or reports again finds nothing left to run.
    m_reported = true;
    auto callback = std::move(m_levelCompleteCallback);
    m_levelCompleteCallback = nullptr;
    if (callback) callback(result);
}

void PopUpProgressReward::OnDestroy() {
    s_isShowing = false;
    PopUpBase::OnDestroy();
}

// --- the sounds ------------------------------------------------------------------------------

void ProgressRewardAudioListener::Awake() {
    // OnDestroy must remove exactly these two handlers; the events are reached through static
    // calls and do not belong to this component.
    ProgressRewardManager::ItemFillStartedEvent().Add(this,
                                                      &ProgressRewardAudioListener::OnFillStarted);
    ProgressRewardManager::ItemFillEndedEvent().Add(this,
                                                    &ProgressRewardAudioListener::OnFillEnded);
    m_subscribed = true;
}

void ProgressRewardAudioListener::OnDestroy() {
    // Skips the removal when Awake did not run or the handlers are already gone.
    if (!m_subscribed) return;
    ProgressRewardManager::ItemFillStartedEvent().Remove(
        this, &ProgressRewardAudioListener::OnFillStarted);
    ProgressRewardManager::ItemFillEndedEvent().Remove(this,
                                                       &ProgressRewardAudioListener::OnFillEnded);
    m_subscribed = false;
}

void ProgressRewardAudioListener::OnFillStarted() {
    StartRoutine(RiseRoutine(this));
}

// Keeps its own clock instead of following the bar. It reads the same fill time, so the two end at
// about the same moment; a fill time of 0 plays no rising sound.
Engine::Routine ProgressRewardAudioListener::RiseRoutine(ProgressRewardAudioListener*) {
    auto settings = Settings();
    const float fillTime = settings ? Seconds(settings->fillLerpTime) : 0.f;
    float t = 0.f;
    float sinceSound = 0.f;
    float pitch = DEFAULT_PITCH;
    while (fillTime > t) {
        t += Engine::Time::DeltaTime();
        sinceSound += Engine::Time::DeltaTime();
        if (sinceSound > AUDIO_TRIGGER_INTERVAL) {
            if (auto* sounds = SoundList())
                Tarnel::PlaySFX(sounds->Rise, 0, true, false, nullptr, RISE_CHANNEL, pitch);
            // Restarts from 0 instead of subtracting the interval, so a slow frame plays one sound
            // and drops the excess time.
            sinceSound = 0.f;
            // The pitch climbs one step per trigger; once it has reached the maximum, the next one
            // drops to the minimum and the climb starts over.
            pitch = pitch >= MAX_PITCH ? MIN_PITCH : pitch + PITCH_INCREASE_AMOUNT;
        }
        co_await Engine::WaitFrame{};
    }
}

void ProgressRewardAudioListener::OnFillEnded(const std::string& clientID) {
    // A bar that stopped short of full stays silent; the new progress was saved before this event,
    // so the test sees it.
    if (!ProgressRewardManager::HasProgressedEnoughToUnlock(clientID)) return;
    if (auto* sounds = SoundList())
        Tarnel::PlaySFX(sounds->BoxFull, 0, true, false, nullptr, BOX_FULL_CHANNEL, 1.f);
}

}  // namespace TNGameplay
