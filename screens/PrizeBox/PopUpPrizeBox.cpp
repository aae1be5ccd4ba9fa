/*
 * Runs the prize box: the player spends keys to open chests, may watch videos for more keys, and
 * gets the winnings when the box closes. A press on a chest asks the box for the next prize, uses
 * a key and then plays an animation, whose end is reported back to the box. Coins collect in the
 * box meanwhile; OnClosePrizePopUpPressed banks them, unlocks the cosmetic, updates the counters
 * and saves in one go. Config must run first, as it creates the chests and keys. A second pop-up
 * shows the cosmetic and can also award it by itself.
 */
#include "screens/PrizeBox/PopUpPrizeBox.h"

#include <algorithm>
#include <utility>

#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "gameplay/Kit/ListExtensions.h"
#include "screens/Bank/SimpleBank.h"
#include "screens/BucketGameplaySubmodule.h"
#include "screens/Cosmetics/CosmeticManager.h"
#include "settings/GameSettings.h"
#include "settings/GameplaySettings.h"
#include "settings/PrizeBoxSettings.h"

ENGINE_REGISTER_COMPONENT(TNGameplay::PrizeBoxCell, "TNGameplay.PrizeBoxCell");
ENGINE_REGISTER_COMPONENT(TNGameplay::PrizeBoxKeyCell, "TNGameplay.PrizeBoxKeyCell");
ENGINE_REGISTER_COMPONENT(TNGameplay::PopUpPrizeBox, "TNGameplay.PopUpPrizeBox");
ENGINE_REGISTER_COMPONENT(TNGameplay::PopUpCosmeticUnlock, "TNGameplay.PopUpCosmeticUnlock");

namespace TNGameplay {

namespace {

const bool s_operationsRegistered = [] {
    using E = const Engine::AnimationEvent&;
    Engine::AnimationEvents::Register<PrizeBoxCell>("OnPress",
                                                    [](PrizeBoxCell& c, E) { c.OnPress(); });
    Engine::AnimationEvents::Register<PopUpPrizeBox>(
        "OnMoreKeysPressed", [](PopUpPrizeBox& p, E) { p.OnMoreKeysPressed(); });
    Engine::AnimationEvents::Register<PopUpPrizeBox>(
        "OnClosePrizePopUpPressed", [](PopUpPrizeBox& p, E) { p.OnClosePrizePopUpPressed(); });
    Engine::AnimationEvents::Register<PopUpCosmeticUnlock>(
        "OnCloseButtonPressed", [](PopUpCosmeticUnlock& p, E) { p.OnCloseButtonPressed(); });
    return true;
}();

// Looked up afresh on each call. The result is null as soon as one step of the chain is missing,
// so each caller brings its own fallback.
std::shared_ptr<const TNGameSettings::GameSettings::PrizeBoxSettings> Settings() {
    auto settings = Tarnel::GetGameSettings();
    auto gameplay = settings ? settings->GetGameplaySettings() : nullptr;
    return gameplay ? gameplay->GetPrizeBoxSettings() : nullptr;
}

void PlaySound(TNAudio::AudioClipReference TNAudio::AudioSoundList::*clip) {
    auto* audio = TNCore::Revovavo::Instance().Audio();
    TNAudio::AudioSoundList* sounds = audio ? audio->AudioSoundList() : nullptr;
    if (sounds) Tarnel::PlayOneShotSFX(sounds->*clip, 1.f, PrizeBoxCell::SOUND_CHANNEL, 1.f);
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// --- a chest ---------------------------------------------------------------------------------

void PrizeBoxCell::Reflect(Engine::FieldList& f) {
    f.Field("m_anim", &PrizeBoxCell::m_anim)
        .Field("m_prizeAmount", &PrizeBoxCell::m_prizeAmount)
        .Field("m_prizeImage", &PrizeBoxCell::m_prizeImage)
        .Field("m_closedLook", &PrizeBoxCell::m_closedLook);
}

void PrizeBoxCell::OnPress() {
    PopUpPrizeBox* box = m_parent.Get();
    if (m_isOpen || !box || box->IsClosing() || !box->CanOpenMore()) return;
    // Set before anything else, so a second press on this chest stops at the check above and
    // cannot take another prize or key.
    m_isOpen = true;
    // Call once per opening, because it moves the prize index on. A result below 0 means the
    // cosmetic; 0 or more is a coin amount.
    m_prizeValue = box->GetNextUnlockValue();
    // The key is used before the chest animates: an animation that ends at once (or not at all)
    // must find the opening already counted.
    box->OpenBox();
    Engine::Ref<PopUpPrizeBox> boxRef(box);
    auto finished = [boxRef] {
        if (PopUpPrizeBox* b = boxRef.Get()) b->OpenAnimFinished();
    };
    SetActive(m_closedLook, false);
    TNCore::UI::UIAnimator* anim = m_anim.Get();
    if (m_prizeValue >= 0) {
        if (Engine::Text* text = m_prizeAmount.Get()) {
            text->gameObject()->SetActive(true);
            text->SetText(std::to_string(m_prizeValue));
        }
        box->AddToPrizeMoney(m_prizeValue);
        PlaySound(&TNAudio::AudioSoundList::PrizeBoxCoins);
        if (anim)
            anim->PlayAnimation(ANIM_PRIZECHESTCELL_CHESTOPEN, finished);
        else
            finished();
        return;
    }
    const std::optional<ProjectCosmeticData> skin = box->GetBestUnlock();
    if (skin) {
        box->SetUnlockID(skin->clientID);
        if (Engine::Image* image = m_prizeImage.Get()) {
            image->gameObject()->SetActive(true);
            image->SetSprite(skin->displayImage);
        }
        // The arguments mean no callback, close by itself, and no award on close, because the box
        // makes the unlock in its own closing step.
        if (auto* popup = TNCore::UI::PopUpBase::ShowPopup<PopUpCosmeticUnlock>(
                PopUpCosmeticUnlock::TEMPLATE_PATH, nullptr))
            popup->Config(*skin, nullptr, true, false);
    }
    PlaySound(&TNAudio::AudioSoundList::PrizeBoxTopReward);
    if (anim)
        anim->PlayAnimation(ANIM_PRIZECHESTCELL_TOPPRIZEOPEN, finished);
    else
        finished();
}

void PrizeBoxCell::Wiggle() {
    if (m_isOpen) return;
    TNCore::UI::UIAnimator* anim = m_anim.Get();
    if (!anim) return;
    Engine::Ref<PrizeBoxCell> self(this);
    // Goes back to the default animation only if the chest is still closed; a chest opened during
    // the shake would otherwise have its opening animation replaced.
    anim->PlayAnimation(ANIM_PRIZECHESTCELL_IDLESHAKE, [self] {
        PrizeBoxCell* cell = self.Get();
        if (cell && !cell->m_isOpen)
            if (TNCore::UI::UIAnimator* a = cell->m_anim.Get())
                a->PlayAnimation(ANIM_PRIZECHESTCELL_DEFAULT);
    });
}

// --- a key -----------------------------------------------------------------------------------

void PrizeBoxKeyCell::Reflect(Engine::FieldList& f) {
    f.Field("m_anim", &PrizeBoxKeyCell::m_anim).Field("m_icon", &PrizeBoxKeyCell::m_icon);
}

void PrizeBoxKeyCell::UseKey() {
    m_shown = false;
    SetActive(m_icon, false);
}

void PrizeBoxKeyCell::ShowKey() {
    m_shown = true;
    SetActive(m_icon, true);
}

void PrizeBoxKeyCell::PlayRewardedAnim(std::function<void()> callback) {
    // Runs when the animation ends, or right away without an animator, so the sound and the
    // callback come in both cases. An empty callback is allowed.
    auto done = [callback = std::move(callback)] {
        PlaySound(&TNAudio::AudioSoundList::PrizeBoxKeyUnlocked);
        if (callback) callback();
    };
    if (TNCore::UI::UIAnimator* anim = m_anim.Get())
        anim->PlayAnimation(ANIM_PRIZECHEST_KEYAWARDED, done);
    else
        done();
}

void PrizeBoxKeyCell::PlayLockedAnim() {
    if (TNCore::UI::UIAnimator* anim = m_anim.Get()) anim->PlayAnimation(ANIM_PRIZECHEST_KEYLOCKED);
}

void PrizeBoxKeyCell::PlayUnlockedAnim() {
    if (TNCore::UI::UIAnimator* anim = m_anim.Get())
        anim->PlayAnimation(ANIM_PRIZECHEST_KEYUNLOCKED);
}

// --- the box ---------------------------------------------------------------------------------

void PopUpPrizeBox::Reflect(Engine::FieldList& f) {
    f.Field("m_cell", &PopUpPrizeBox::m_cell)
        .Field("m_key", &PopUpPrizeBox::m_key)
        .Field("m_cellGrid", &PopUpPrizeBox::m_cellGrid)
        .Field("m_keyGrid", &PopUpPrizeBox::m_keyGrid)
        .Field("m_moreKeys", &PopUpPrizeBox::m_moreKeys)
        .Field("m_moreKeysAnim", &PopUpPrizeBox::m_moreKeysAnim)
        .Field("m_closeButton", &PopUpPrizeBox::m_closeButton)
        .Field("m_bestUnlock", &PopUpPrizeBox::m_bestUnlock)
        .Field("m_bestFallback", &PopUpPrizeBox::m_bestFallback);
}

// One delegate for all boxes, created on first use, so a listener can subscribe before a box
// exists and stays subscribed after it is gone.
PopUpPrizeBox::ClosedDelegate& PopUpPrizeBox::PopUpClosed() {
    static ClosedDelegate s_event;
    return s_event;
}

// Call once per box: the clones are appended to m_cells and m_keys, so a second call would add
// another full set. A missing template or grid gives no chests or no keys, without an error.
void PopUpPrizeBox::Config(
    const std::array<std::int64_t, PrizeManager::NUMBER_OF_PRIZES>& unlocks) {
    SetActive(m_moreKeys, false);
    SetActive(m_closeButton, false);
    m_unlocks = unlocks;
    TrySetBestUnlock();
    Engine::Transform* cellGrid = m_cellGrid.Get();
    Engine::Transform* keyGrid = m_keyGrid.Get();
    for (int i = 0; i < NUMBER_OF_CELLS && m_cell.Get() && cellGrid; ++i) {
        Engine::GameObject* clone = Engine::Instantiate(m_cell.Get(), cellGrid);
        clone->SetActive(true);
        if (auto* cell = clone->GetComponent<PrizeBoxCell>()) {
            cell->Config(this);
            m_cells.emplace_back(cell);
        }
    }
    for (int i = 0; i < NUMBER_OF_KEYS && m_key.Get() && keyGrid; ++i) {
        Engine::GameObject* clone = Engine::Instantiate(m_key.Get(), keyGrid);
        clone->SetActive(true);
        if (auto* key = clone->GetComponent<PrizeBoxKeyCell>()) m_keys.emplace_back(key);
    }
    s_isShowing = true;
    StartRoutine(WiggleCell(this));
}

std::optional<ProjectCosmeticData> PopUpPrizeBox::GetBestUnlock() const {
    CosmeticManager* cosmetics = CosmeticManager::Instance();
    return cosmetics ? cosmetics->GetNextUnlock(true) : std::nullopt;
}

void PopUpPrizeBox::TrySetBestUnlock() {
    Engine::Image* image = m_bestUnlock.Get();
    if (!image) return;
    const auto best = GetBestUnlock();
    image->SetSprite(best ? best->displayImage : m_bestFallback);
}

// Loops until it is stopped from outside. It waits first, so nothing shakes right after the box
// appears, and a round that picks an open chest passes without a shake.
Engine::Routine PopUpPrizeBox::WiggleCell(PopUpPrizeBox* self) {
    while (true) {
        co_await Engine::WaitSeconds{TIME_BETWEEN_WIGGLES};
        if (auto cell = ListExtensions::GetRandom(self->m_cells))
            if (PrizeBoxCell* c = cell->Get()) c->Wiggle();
    }
}

// The opening at which this visit's cosmetic is due, or -1 without settings. The visit counter is
// raised as the box closes, so the openings themselves do not move this index.
int PopUpPrizeBox::GetCosmeticUnlockIndex() const {
    auto settings = Settings();
    return settings ? settings->GetCosmeticUnlockOrdinal(
                          Tarnel::GetInt(BucketGameplaySubmodule::VISITS_TO_PRIZE_BOX_SCREEN, 0))
                    : -1;
}

// Each opening uses up an index, even when it gives the cosmetic: if index 2 does, m_unlocks[2] is
// not paid and the next opening reads m_unlocks[3]. An index past the end pays 0. Amounts must not
// be negative, since OnPress takes any negative value for the cosmetic.
std::int64_t PopUpPrizeBox::GetNextUnlockValue() {
    const int k = m_unlockIndex;
    ++m_unlockIndex;
    auto settings = Settings();
    CosmeticManager* cosmetics = CosmeticManager::Instance();
    const bool best = GetBestUnlock().has_value();
    const bool all = !cosmetics || cosmetics->HasUnlockedAllItemsInCosmeticOrder();
    const int misses =
        Tarnel::GetInt(BucketGameplaySubmodule::VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC, 0);
    const int forceAfter = settings ? settings->forceCosmeticAfterX : 0;
    // Example: with forceCosmeticAfterX at 3 and the counter at 2, there is no pity; one more box
    // closed without a cosmetic makes it 3, and the next box can give one at its first opening.
    const bool pity = misses >= forceAfter;
    // A cosmetic needs one left to unlock and none recorded in this box yet; then either the
    // scheduled opening or pity brings it. Pity works once per box. Without a CosmeticManager the
    // prize is coins.
    if (best && !all && !m_forceCosmeticApplied && m_clientIDOfUnlock.empty() &&
        (k == GetCosmeticUnlockIndex() || pity)) {
        if (pity) m_forceCosmeticApplied = true;
        return -1;
    }
    return k >= 0 && k < PrizeManager::NUMBER_OF_PRIZES ? m_unlocks[static_cast<std::size_t>(k)]
                                                        : 0;
}

void PopUpPrizeBox::AddToPrizeMoney(std::int64_t amount) {
    m_prizeMoney = SimpleBank::SaturatingAdd(m_prizeMoney, amount);
}

float PopUpPrizeBox::GetNoThanksDelayTime() const {
    auto settings = Settings();
    return settings ? static_cast<float>(settings->GetTimeBeforeNoThanksSeconds()) : 0.f;
}

// m_keyIndex is the next key to use and counts down: from 2, three openings use keys 2, 1 and 0
// and leave -1, which means none are left. Only then is the next step chosen: an offer of more
// keys while videos remain, or closing by itself.
void PopUpPrizeBox::OpenBox() {
    ++m_cellsWaitingToOpenFinish;
    if (m_keyIndex >= 0 && m_keyIndex < static_cast<int>(m_keys.size()))
        if (PrizeBoxKeyCell* key = m_keys[static_cast<std::size_t>(m_keyIndex)].Get())
            key->UseKey();
    --m_keyIndex;
    if (m_keyIndex >= 0) return;
    if (m_numberOfRewardVideosWatched < MAX_REWARD_VIDEOS) {
        if (m_closeDelay.IsRunning()) StopRoutine(m_closeDelay);
        SetActive(m_closeButton, false);
        m_closeDelay = StartRoutine(DelayFlow(this, GetNoThanksDelayTime()));
    } else {
        m_closeDelay = StartRoutine(DelayClose(this, CLOSE_DELAY));
    }
}

void PopUpPrizeBox::OpenAnimFinished() {
    --m_cellsWaitingToOpenFinish;
}

// The box pointer and the delay are parameters because a coroutine keeps its own copies of them
// after the caller has returned. With a delay of 0 both buttons appear together.
Engine::Routine PopUpPrizeBox::DelayFlow(PopUpPrizeBox* self, float delay) {
    co_await Engine::WaitUntil{[self] { return self->IsScreenResolved(); }};
    self->ShowMoreKeysButton();
    if (delay > 0.f) co_await Engine::WaitSeconds{delay};
    SetActive(self->m_closeButton, true);
}

Engine::Routine PopUpPrizeBox::DelayClose(PopUpPrizeBox* self, float delay) {
    co_await Engine::WaitUntil{[self] { return self->IsScreenResolved(); }};
    co_await Engine::WaitSeconds{delay};
    self->OnClosePrizePopUpPressed();
}

void PopUpPrizeBox::ShowMoreKeysButton() {
    SetActive(m_moreKeys, true);
    if (TNCore::UI::UIAnimator* anim = m_moreKeysAnim.Get())
        anim->PlayAnimation(ANIM_DOUBLEBUTTON_INTRO);
}

void PopUpPrizeBox::OnMoreKeysPressed() {
    if (m_closedByPlayer || IsClosing()) return;
    auto settings = Settings();
    const std::string location =
        settings && settings->adLocation ? *settings->adLocation : std::string();
    Engine::Ref<PopUpPrizeBox> self(this);
    // Shown before the video is requested, so the player can still leave if neither callback
    // arrives.
    SetActive(m_closeButton, true);
    Tarnel::ShowRewardAd(
        location,
        [self] {
            if (PopUpPrizeBox* box = self.Get()) box->OnAdSuccess();
        },
        [self] {
            if (PopUpPrizeBox* box = self.Get()) box->OnAdFailed();
        });
}

void PopUpPrizeBox::OnAdSuccess() {
    // A video that ends after the box closed (or once its keys are spent) gives nothing.
    if (m_closedByPlayer || IsClosing() || m_keyIndex >= 0 ||
        m_numberOfRewardVideosWatched >= MAX_REWARD_VIDEOS)
        return;
    ++m_attempts;
    ++m_numberOfRewardVideosWatched;
    // A pending DelayFlow would otherwise bring the close button back after it is hidden below.
    if (m_closeDelay.IsRunning()) StopRoutine(m_closeDelay);
    SetActive(m_moreKeys, false);
    SetActive(m_closeButton, false);
    // Refills the full set of keys. Opened chests stay open and m_unlockIndex goes on, so the new
    // keys lead to further prizes, not the same ones again.
    m_keyIndex = NUMBER_OF_KEYS - 1;
    for (const auto& key : m_keys)
        if (PrizeBoxKeyCell* k = key.Get()) k->ShowKey();
}

void PopUpPrizeBox::OnAdFailed() {
    if (m_closedByPlayer || IsClosing()) return;
    // The more-keys button is left as it is, so the player can try another video.
    SetActive(m_closeButton, true);
}

void PopUpPrizeBox::OnClosePrizePopUpPressed() {
    // Once: a second press (or the self-close racing a press) must not bank the coins twice.
    if (m_closedByPlayer || IsClosing()) return;
    m_closedByPlayer = true;
    Tarnel::IncrementAndSetInt(BucketGameplaySubmodule::PRIZE_BOX_CURRENT_INDEX, {}, m_unlockIndex);
    if (SimpleBank* bank = SimpleBank::Instance()) bank->AddMoney(m_prizeMoney);
    // This counter feeds the pity rule in GetNextUnlockValue: one more for a box without a
    // cosmetic, back to 0 after a box with one.
    if (m_clientIDOfUnlock.empty()) {
        Tarnel::IncrementAndSetInt(BucketGameplaySubmodule::VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC,
                                   {}, 1);
    } else {
        Tarnel::SetInt(BucketGameplaySubmodule::VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC, 0);
        if (CosmeticManager* cosmetics = CosmeticManager::Instance())
            cosmetics->UnlockItemWithClientID(m_clientIDOfUnlock, true);
    }
    SendAnalyticEvent(m_attempts, m_prizeMoney, m_clientIDOfUnlock);
    Tarnel::IncrementAndSetInt(BucketGameplaySubmodule::VISITS_TO_PRIZE_BOX_SCREEN, {}, 1);
    Tarnel::SetInt(BucketGameplaySubmodule::PRIZE_BOX_KEYS, 0);
    // Comes after the last counter change, so that one save covers them all.
    Tarnel::Save();
    Close();
}

void PopUpPrizeBox::SendAnalyticEvent(int attempts, std::int64_t currencyEarned,
                                      const std::string& clientId) {
    auto* analytics = TNCore::Revovavo::Instance().Analytics();
    if (!analytics) return;
    using Param = TNAnalytics::IAnalyticsHandler::Param;
    analytics->SendEvent(PRIZE_SCREEN_EVENT,
                         std::vector<Param>{{"attempts", std::int32_t{attempts}},
                                            {"currency_earned", currencyEarned},
                                            {"cosmetic_id", clientId}});
}

// Listeners are told while s_isShowing is still true, before the base class takes its turn. This
// runs on destruction, so they also hear of a box that ends without its close step.
void PopUpPrizeBox::OnDestroy() {
    PopUpClosed().Invoke(!m_clientIDOfUnlock.empty(), m_prizeMoney);
    s_isShowing = false;
    PopUpBase::OnDestroy();
}

// --- the cosmetic unlock pop-up --------------------------------------------------------------

void PopUpCosmeticUnlock::Reflect(Engine::FieldList& f) {
    f.Field("m_displayImage", &PopUpCosmeticUnlock::m_displayImage)
        .Field("m_displayName", &PopUpCosmeticUnlock::m_displayName);
}

// Pass awardOnClose as false when the caller makes the unlock, as the prize box does, or it would
// be requested twice. The fields are stored before DelayClosed starts, since that routine reads
// them.
void PopUpCosmeticUnlock::Config(const ProjectCosmeticData& unlockData,
                                 std::function<void()> closeCallback, bool autoClose,
                                 bool awardOnClose) {
    m_autoAwardUnlock = awardOnClose;
    m_unlockData = unlockData;
    m_closeCallback = std::move(closeCallback);
    if (Engine::Image* image = m_displayImage.Get()) image->SetSprite(unlockData.displayImage);
    if (Engine::Text* name = m_displayName.Get())
        name->SetText(Tarnel::GetLocalisedText(unlockData.localKey));
    if (autoClose) StartRoutine(DelayClosed(this));
}

Engine::Routine PopUpCosmeticUnlock::DelayClosed(PopUpCosmeticUnlock* self) {
    co_await Engine::WaitSeconds{CLOSED_DELAY};
    // The player may have pressed close during the wait; going on would award the prize a second
    // time.
    if (self->IsClosing()) co_return;
    self->TryAwardPrize();
    // Moved into a local, so the function object stays alive while it runs, even if the call
    // changes the pop-up's own field.
    if (auto callback = std::move(self->m_closeCallback)) callback();
    self->Close();
}

void PopUpCosmeticUnlock::OnCloseButtonPressed() {
    if (IsClosing()) return;
    TryAwardPrize();
    Close();
}

// Both ways of closing come through here, and each checks IsClosing first.
void PopUpCosmeticUnlock::TryAwardPrize() {
    if (!m_autoAwardUnlock) return;
    if (CosmeticManager* cosmetics = CosmeticManager::Instance())
        cosmetics->UnlockItemWithClientID(m_unlockData.clientID, true);
}

}  // namespace TNGameplay
