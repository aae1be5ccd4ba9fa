#pragma once
// The progress-reward pop-up: the next skin's icon with a bar that fills by the won level's step.
// Below 100 it closes itself 2 s after the fill (RewardInProgress); at 100 it offers the skin for
// a rewarded video (AdRewardShown, the skin owned and equipped) or "no thanks" (RewardRejected,
// the skin passed over and its bar back to 0). It reports exactly one result; a video that
// finishes after the pop-up closed changes nothing. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "core/UI/PopUpBase.h"
#include "core/UI/UIAnimator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Cosmetics/CosmeticData.h"
#include "screens/ProgressReward/ProgressRewardManager.h"

namespace TNGameplay {

class PopUpProgressReward;

/// The bar of the pop-up.
class ProgressRewardItem : public Engine::Behaviour {
public:
    static constexpr const char* UNLOCKED_ANIM = "Unlocked";
    static constexpr const char* STILL_LOCKED_ANIM = "StillLocked";
    static constexpr float LERP_WAIT = 0.5f;

    static void Reflect(Engine::FieldList& f);

    /// Takes the skin on offer (a full bar left from before is passed over first) and starts the
    /// fill; false when no skin is left to offer.
    bool Config(std::int32_t levelForOverride, PopUpProgressReward* popup);
    const std::optional<ProjectCosmeticData>& GetUnlockData() const { return m_cosmeticData; }
    /// The text shows `newPercentage` rounded half to even; the bar and the cover follow it.
    void UpdateDisplay(float newPercentage);
    float CurrentProgress() const { return m_currentProgress; }

    // Editor-set.
    Engine::Ref<Engine::Image> m_displayImage;
    Engine::Ref<Engine::Image> m_fillImageDisplay;
    Engine::Ref<Engine::Image> m_fillImageBar;
    Engine::Ref<Engine::Text> m_progressDisplayText;
    Engine::Ref<TNCore::UI::UIAnimator> m_uiAnimator;
    std::string m_percentageFormat = "{0}%";

private:
    static Engine::Routine IncreasePercentageRoutine(ProgressRewardItem* self);

    Engine::Ref<PopUpProgressReward> m_progressRewardPopup;
    std::optional<ProjectCosmeticData> m_cosmeticData;
    float m_currentProgress = 0.f;
    std::int32_t m_levelForOverride = 0;
};

class PopUpProgressReward : public TNCore::UI::PopUpBase {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/PopUpProgressReward";
    static constexpr float SHOW_BUTTON_DELAY = 0.5f;
    static constexpr float CONTINUE_DELAY = 2.0f;

    static void Reflect(Engine::FieldList& f);
    static bool IsShowing() { return s_isShowing; }
    static void ResetForTesting() { s_isShowing = false; }

    void Config(std::int32_t levelForOverride, ProgressRewardManager::ResultCallback callback);
    /// The bar has filled: offers the skin, or closes after a while.
    void ProgressFlowComplete(bool hasUnlocked);
    void OnRewardVideoClicked();
    void OnNoThanksPressed();
    void OnRewardVideoComplete();
    /// Reports `result` (once) and closes.
    void CloseAndTryCallback(ProgressRewardManager::Result result);
    void SetUnlockID(const std::string& clientID) { m_unlockClientID = clientID; }
    const std::string& UnlockID() const { return m_unlockClientID; }

    void OnDestroy() override;

    // Editor-set.
    Engine::Ref<ProgressRewardItem> m_progressRewardItem;
    Engine::Ref<Engine::GameObject> m_rewardedVideoButton;
    Engine::Ref<Engine::GameObject> m_noThanksButton;

private:
    static Engine::Routine UnlockedFlow(PopUpProgressReward* self);
    static Engine::Routine StillLockedFlow(PopUpProgressReward* self);
    /// Hands `result` to the result receiver, once.
    void Report(ProgressRewardManager::Result result);

    static inline bool s_isShowing = false;
    std::string m_unlockClientID;
    ProgressRewardManager::ResultCallback m_levelCompleteCallback;
    bool m_reported = false;
};

/// The fill's sounds: a rising "Rise" while a bar fills, "BoxFull" when a skin reaches 100.
class ProgressRewardAudioListener : public Engine::Behaviour {
public:
    static constexpr float DEFAULT_PITCH = 0.5f;
    static constexpr float MAX_PITCH = 2.0f;
    static constexpr float MIN_PITCH = 0.9f;
    static constexpr float AUDIO_TRIGGER_INTERVAL = 0.07f;
    static constexpr float PITCH_INCREASE_AMOUNT = 0.05f;
    static constexpr int RISE_CHANNEL = 2;
    static constexpr int BOX_FULL_CHANNEL = 11;

    void Awake() override;
    void OnDestroy() override;

    void OnFillStarted();
    void OnFillEnded(const std::string& clientID);

private:
    static Engine::Routine RiseRoutine(ProgressRewardAudioListener* self);
    bool m_subscribed = false;
};

}  // namespace TNGameplay
