#pragma once
// The prize box: nine closed chests and three keys. Each press on a closed chest uses a key and
// opens it: coins, or (at most once per box) the next skin, shown by the cosmetic unlock pop-up.
// With the keys gone the player may watch a rewarded video for three more keys (twice at most)
// or close the box; after the second video's keys it closes by itself. Closing banks the coins,
// owns and equips a won skin, advances the prize order and the visit counters and takes the keys.
// Video answers that come after the box closed change nothing. The back button does not close
// it. Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/UI/PopUpBase.h"
#include "core/UI/UIAnimator.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Cosmetics/CosmeticData.h"
#include "screens/PrizeBox/PrizeManager.h"

namespace TNGameplay {

class PopUpPrizeBox;

/// One chest of the box.
class PrizeBoxCell : public Engine::Behaviour {
public:
    static constexpr const char* ANIM_PRIZECHESTCELL_IDLESHAKE = "PrizeChestCell-IdleShake";
    static constexpr const char* ANIM_PRIZECHESTCELL_CHESTOPEN = "PrizeChestCell-ChestOpen";
    static constexpr const char* ANIM_PRIZECHESTCELL_CHESTOPENLOOP = "PrizeChestCell-ChestOpenLoop";
    static constexpr const char* ANIM_PRIZECHESTCELL_DEFAULT = "PrizeChestCell-Default";
    static constexpr const char* ANIM_PRIZECHESTCELL_TOPPRIZEOPEN = "PrizeChestCell-TopPrizeOpen";
    static constexpr const char* ANIM_PRIZECHESTCELL_TOPPRIZELOOP = "PrizeChestCell-TopPrizeLoop";
    static constexpr int SOUND_CHANNEL = 2;

    static void Reflect(Engine::FieldList& f);

    void Config(PopUpPrizeBox* parent) { m_parent = parent; }
    /// The chest's button.
    void OnPress();
    void Wiggle();
    bool IsOpen() const { return m_isOpen; }
    /// Coins, or -1 for the skin; 0 while closed.
    std::int64_t PrizeValue() const { return m_prizeValue; }

    // Editor-set.
    Engine::Ref<TNCore::UI::UIAnimator> m_anim;
    Engine::Ref<Engine::Text> m_prizeAmount;
    Engine::Ref<Engine::Image> m_prizeImage;
    Engine::Ref<Engine::GameObject> m_closedLook;

private:
    bool m_isOpen = false;
    std::int64_t m_prizeValue = 0;
    Engine::Ref<PopUpPrizeBox> m_parent;
};

/// One key icon of the box.
class PrizeBoxKeyCell : public Engine::Behaviour {
public:
    static constexpr const char* ANIM_PRIZECHEST_KEYIDLE = "PrizeChest-KeyIdle";
    static constexpr const char* ANIM_PRIZECHEST_KEYAWARDED = "PrizeChest-KeyAwarded";
    static constexpr const char* ANIM_PRIZECHEST_KEYLOCKED = "PrizeChest-KeyLocked";
    static constexpr const char* ANIM_PRIZECHEST_KEYUNLOCKED = "PrizeChest-KeyUnlocked";

    static void Reflect(Engine::FieldList& f);

    void UseKey();
    void ShowKey();
    bool Shown() const { return m_shown; }
    void PlayRewardedAnim(std::function<void()> callback);
    void PlayLockedAnim();
    void PlayUnlockedAnim();

    // Editor-set.
    Engine::Ref<TNCore::UI::UIAnimator> m_anim;
    Engine::Ref<Engine::GameObject> m_icon;

private:
    bool m_shown = true;
};

class PopUpPrizeBox : public TNCore::UI::PopUpBase {
public:
    using ClosedDelegate = Engine::Event<bool, std::int64_t>;
    static constexpr const char* TEMPLATE_PATH = "Popups/PopUpPrizeBox";
    static constexpr int MAX_REWARD_VIDEOS = 2;
    static constexpr int NUMBER_OF_CELLS = 9;
    static constexpr int NUMBER_OF_KEYS = 3;
    static constexpr float TIME_BETWEEN_WIGGLES = 2.5f;
    static constexpr int MAX_CELLS_CAN_UNLOCK = 9;
    static constexpr float CLOSE_DELAY = 2.0f;
    static constexpr const char* ANIM_DOUBLEBUTTON_INTRO = "DoubleButton-Intro";
    static constexpr const char* ANIM_DOUBLEBUTTON_PULSE = "DoubleButton-Pulse";
    static constexpr const char* PRIZE_SCREEN_EVENT = "prize_screen";

    static void Reflect(Engine::FieldList& f);
    static bool IsShowing() { return s_isShowing; }
    static ClosedDelegate& PopUpClosed();
    static void ResetForTesting() { s_isShowing = false; }

    void Config(const std::array<std::int64_t, PrizeManager::NUMBER_OF_PRIZES>& unlocks);
    bool AllowHardBackButtonPress() const override { return false; }

    void OnMoreKeysPressed();
    void OnClosePrizePopUpPressed();
    void OnAdSuccess();
    void OnAdFailed();
    /// Uses a key for a chest that opened.
    void OpenBox();
    /// The content of the next chest opened: coins, or -1 for the skin.
    std::int64_t GetNextUnlockValue();
    void OpenAnimFinished();
    bool IsScreenResolved() const { return m_cellsWaitingToOpenFinish <= 0; }
    std::optional<ProjectCosmeticData> GetBestUnlock() const;
    /// The close button's delay: whole seconds of the setting (2500 gives 2).
    float GetNoThanksDelayTime() const;
    int GetCosmeticUnlockIndex() const;
    bool CanOpenMore() const { return m_keyIndex >= 0 && m_unlockIndex < MAX_CELLS_CAN_UNLOCK; }
    void AddToPrizeMoney(std::int64_t amount);
    /// Notes the skin a chest holds (its id); the box owns and equips it when it closes.
    void SetUnlockID(const std::string& clientID) { m_clientIDOfUnlock = clientID; }

    const std::vector<Engine::Ref<PrizeBoxCell>>& Cells() const { return m_cells; }
    const std::vector<Engine::Ref<PrizeBoxKeyCell>>& Keys() const { return m_keys; }
    std::int64_t PrizeMoney() const { return m_prizeMoney; }
    int KeyIndex() const { return m_keyIndex; }
    int VideosWatched() const { return m_numberOfRewardVideosWatched; }

    void OnDestroy() override;

    // Editor-set.
    Engine::Ref<Engine::GameObject> m_cell;
    Engine::Ref<Engine::GameObject> m_key;
    Engine::Ref<Engine::Transform> m_cellGrid;
    Engine::Ref<Engine::Transform> m_keyGrid;
    Engine::Ref<Engine::GameObject> m_moreKeys;
    Engine::Ref<TNCore::UI::UIAnimator> m_moreKeysAnim;
    Engine::Ref<Engine::GameObject> m_closeButton;
    Engine::Ref<Engine::Image> m_bestUnlock;
    std::shared_ptr<Engine::Sprite> m_bestFallback;

private:
    static Engine::Routine DelayFlow(PopUpPrizeBox* self, float delay);
    static Engine::Routine DelayClose(PopUpPrizeBox* self, float delay);
    static Engine::Routine WiggleCell(PopUpPrizeBox* self);
    void TrySetBestUnlock();
    void ShowMoreKeysButton();
    void SendAnalyticEvent(int attempts, std::int64_t currencyEarned, const std::string& clientId);

    static inline bool s_isShowing = false;
    std::array<std::int64_t, PrizeManager::NUMBER_OF_PRIZES> m_unlocks{};
    std::vector<Engine::Ref<PrizeBoxCell>> m_cells;
    std::vector<Engine::Ref<PrizeBoxKeyCell>> m_keys;
    int m_unlockIndex = 0;
    int m_keyIndex = NUMBER_OF_KEYS - 1;
    int m_numberOfRewardVideosWatched = 0;
    std::string m_clientIDOfUnlock;
    std::int64_t m_prizeMoney = 0;
    int m_cellsWaitingToOpenFinish = 0;
    int m_attempts = 1;
    Engine::RoutineHandle m_closeDelay;
    bool m_forceCosmeticApplied = false;
    bool m_closedByPlayer = false;
};

/// Shows one skin as a reward; can close itself after 2 s and own the skin as it closes.
class PopUpCosmeticUnlock : public TNCore::UI::PopUpBase {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/PopUpCosmeticUnlock";
    static constexpr float CLOSED_DELAY = 2.f;

    static void Reflect(Engine::FieldList& f);

    void Config(const ProjectCosmeticData& unlockData, std::function<void()> closeCallback,
                bool autoClose, bool awardOnClose);
    bool AllowHardBackButtonPress() const override { return false; }
    void OnCloseButtonPressed();
    void TryAwardPrize();

    // Editor-set.
    Engine::Ref<Engine::Image> m_displayImage;
    Engine::Ref<Engine::Text> m_displayName;

private:
    static Engine::Routine DelayClosed(PopUpCosmeticUnlock* self);

    std::function<void()> m_closeCallback;
    bool m_autoAwardUnlock = false;
    ProjectCosmeticData m_unlockData;
};

}  // namespace TNGameplay
