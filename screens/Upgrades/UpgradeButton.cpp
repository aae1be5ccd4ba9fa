/*
 * Drives one upgrade's button: it reads level, cost and value from UpgradeManager by the name in
 * m_type, and money from SimpleBank. The first enable with a registered upgrade does the one-time
 * set-up and may switch the button to video mode; later enables and money changes just redraw
 * through UpdateUI. A press either spends coins or shows a reward ad, depending on that mode, and
 * both successful paths end in UpgradeManager::Upgrade. Counters saved per upgrade decide when the
 * hint arrow and the video offer appear.
 */
#include "screens/Upgrades/UpgradeButton.h"

#include "core/Audio/AudioManager.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AudioAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/Stats/UseStatsManager.h"
#include "core/Tarnel.h"
#include "core/UI/UIAnimator.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/GameplayEvents.h"
#include "screens/Bank/SimpleBank.h"
#include "screens/Upgrades/UpgradeManager.h"

namespace TNGameplay {

namespace {

// Saved per upgrade, with m_type as the second part of the key. The first two count set-ups that
// found the upgrade affordable or not; the third records that coins have bought it at least once.
constexpr const char* AFFORD = "upgrade_afford_cost";
constexpr const char* UNAFFORD = "upgrade_unafford_cost";
constexpr const char* PURCHASED = "upgrade_purchased";

const bool s_registered = [] {
    Engine::AnimationEvents::Register<UpgradeButton>(
        "OnPressed", [](UpgradeButton& b, const Engine::AnimationEvent&) { b.OnPressed(); });
    return true;
}();

// The effect can be destroyed by something else during the wait, for example with its parent
// button, so the routine keeps a Ref across the suspension and looks the object up again before
// destroying it.
Engine::Routine DestroyAfter(Engine::GameObject* object, float seconds) {
    Engine::Ref<Engine::GameObject> target(object);
    co_await Engine::WaitSeconds{seconds};
    if (Engine::GameObject* live = target.Get()) Engine::Object::Destroy(live);
}

// Without the core or its statistics this counts as zero plays, which holds back video offers that
// require at least one.
std::int32_t PlaysThisBoot() {
    auto* core = TNCore::Revovavo::Instance().Core();
    auto* stats = core ? core->GetUseStats() : nullptr;
    return stats ? stats->GetNumberOfPlaysThisBoot() : 0;
}

}  // namespace

void UpgradeButton::Reflect(Engine::FieldList& f) {
    f.Field("m_levelString", &UpgradeButton::m_levelString)
        .Field("m_level", &UpgradeButton::m_level)
        .Field("m_cost", &UpgradeButton::m_cost)
        .Field("m_name", &UpgradeButton::m_name)
        .Field("m_button", &UpgradeButton::m_button)
        .Field("m_type", &UpgradeButton::m_type)
        .Field("m_value", &UpgradeButton::m_value)
        .Field("m_FTUEUpgradeArrow", &UpgradeButton::m_FTUEUpgradeArrow)
        .Field("m_uiAnimator", &UpgradeButton::m_uiAnimator)
        .Field("m_onPressVFX", &UpgradeButton::m_onPressVFX)
        .Field("m_costValueFormat", &UpgradeButton::m_costValueFormat);
}

// Without a bank the player counts as having nothing, so any cost above zero is unaffordable.
std::int64_t UpgradeButton::Money() const {
    SimpleBank* bank = SimpleBank::Instance();
    return bank ? bank->Money() : 0;
}

void UpgradeButton::Awake() {
    SimpleBank::MoneyValueChanged().Add(this, &UpgradeButton::OnMoneyChanged);
    GameplayEvents::GameStarted.Add(this, &UpgradeButton::OnGameStarted);
    // Remembered so that OnDestroy removes just what Awake added; the events would otherwise keep
    // calling a destroyed button.
    m_subscribed = true;
    UpgradeManager* manager = UpgradeManager::Instance();
    if (Engine::Text* name = m_name.Get(); name && manager) name->SetText(manager->GetName(m_type));
}

void UpgradeButton::OnDestroy() {
    if (!m_subscribed) return;
    SimpleBank::MoneyValueChanged().Remove(this, &UpgradeButton::OnMoneyChanged);
    GameplayEvents::GameStarted.Remove(this, &UpgradeButton::OnGameStarted);
    m_subscribed = false;
}

void UpgradeButton::OnEnable() {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager || !manager->IsRegistered(m_type)) {
        // Called for its error message alone; the returned level is not used.
        if (manager) manager->GetLevel(m_type);  // logs the unknown name
        SetPressable(false);
        return;
    }
    if (m_firstEnabled) {
        UpdateUI();
        return;
    }
    // Set after the registration check, so a button enabled before its upgrade is registered still
    // gets its full set-up on a later enable.
    m_firstEnabled = true;
    SetOrder();
    // Replaces the key with its translation, so it must run just once: a second pass would look up
    // the translated text as a key.
    if (manager->Localised()) m_levelString = Tarnel::GetLocalisedText(m_levelString);
    // Affordable now: the current cost, not the one last shown (none yet at this point).
    if (Money() >= manager->GetCost(m_type)) Tarnel::IncrementAndSetInt(AFFORD, m_type, 1);
    if (!manager->GetCostAdLocation(m_type).empty()) TrySetUpVideoReward();
    UpdateUI();
}

void UpgradeButton::SetOrder() {
    const std::int32_t order = UpgradeManager::Instance()->GetOrder(m_type);
    // A negative order, the default, leaves the button where the layout put it.
    if (order >= 0) gameObject()->transform()->SetSiblingIndex(order);
}

// Counts one more set-up at which the player could not pay, and turns the button into a video
// offer when the count reaches the upgrade's target. With a target of 3, a count of 2 changes
// nothing and a count of 3 makes the offer. A negative target means no offer from here. OnEnable
// calls it during the first set-up, not on each redraw.
void UpgradeButton::TrySetUpVideoReward() {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (PlaysThisBoot() < manager->GetGamesPlayedThisBootForVideoReward(m_type)) return;
    m_upgradeCost = manager->GetCost(m_type);
    if (Money() >= m_upgradeCost) {
        // Being able to pay ends the run of shortfalls, so the count starts again from zero.
        Tarnel::SetInt(UNAFFORD, 0, m_type);
        return;
    }
    const std::int32_t count = Tarnel::IncrementAndSetInt(UNAFFORD, m_type, 1);
    const std::int32_t target = manager->GetCantAffordVideoRewardTarget(m_type);
    if (target >= 0 && count >= target) {
        Play(ANIM_VIDEOREWARD);
        m_costType = CostType::VIDEO;
        SetPressable(true);
    }
}

void UpgradeButton::UpdateUI() {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager || !manager->IsRegistered(m_type)) return;
    const std::int32_t level = manager->GetLevel(m_type);
    // Levels are stored from zero and shown from one: stored level 0 reads as 1.
    if (Engine::Text* t = m_level.Get())
        t->SetText(Tarnel::FormatComposite(m_levelString, {std::to_string(level + 1)}));
    // Kept because CoinPurchase charges this figure and PlayDefaultState compares against it, so
    // the price taken is the price last shown.
    m_upgradeCost = manager->GetCost(m_type);
    const std::string format = m_costValueFormat.empty() ? "#,##0" : m_costValueFormat;
    if (Engine::Text* t = m_cost.Get()) t->SetText(manager->GetCostFormatted(m_type, -1, format));
    if (Engine::Text* t = m_value.Get()) t->SetText(manager->GetValueFormatted(m_type, -1));
    const bool atCap = manager->IsAtLevelCap(m_type);
    const std::int64_t money = Money();
    if (Engine::GameObject* arrow = m_FTUEUpgradeArrow.Get()) {
        if (atCap) {
            arrow->SetActive(false);
        } else {
            const std::int32_t attempts = Tarnel::GetInt(AFFORD, 0, m_type);
            const std::int32_t target =
                manager->GetAttemptsWhilstAvailableBeforeUpgradeHint(m_type);
            // Until enough affordable set-ups have been counted, the arrow appears just for an
            // affordable upgrade that coins have never bought. With a target of 3, a cost of 50
            // and 60 coins, a count of 2 still follows that rule, while a count of 3 shows the
            // arrow even after earlier purchases. A target of -1 keeps to the first rule for good.
            // In video mode the second case leaves the arrow as it was.
            if (target == -1 || attempts < target || money < m_upgradeCost)
                arrow->SetActive(money >= m_upgradeCost &&
                                 !Tarnel::GetBool(PURCHASED, false, m_type));
            else if (m_costType != CostType::VIDEO)
                arrow->SetActive(true);
        }
    }
    // Tested before the video mode, so the level cap wins over a pending offer.
    if (atCap) {
        ShowMax();
        return;
    }
    // A video offer does not depend on money, so a redraw must not disable its button or replace
    // its animation.
    if (m_costType == CostType::VIDEO) return;
    const bool affordable = money >= m_upgradeCost;
    SetPressable(affordable);
    Play(affordable ? ANIM_DEFAULT : ANIM_DISABLED);
}

void UpgradeButton::ShowMax() {
    const std::string max = Tarnel::GetLocalisedText("UpgradeButtons.Max");
    if (Engine::Text* t = m_level.Get()) t->SetText(max);
    if (Engine::Text* t = m_cost.Get()) t->SetText(max);
    SetPressable(false);
    Play(ANIM_MAX);
}

void UpgradeButton::OnPressed() {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager || !manager->IsRegistered(m_type)) return;
    if (m_costType == CostType::MONEY) {
        CoinPurchase();
        return;
    }
    // The ad can outlast the button, so each callback checks that the button still exists. A
    // failure merely redraws, which keeps the video mode and lets the player try again.
    Engine::Ref<UpgradeButton> self(this);
    Tarnel::ShowRewardAd(
        manager->GetCostAdLocation(m_type),
        [self] {
            if (UpgradeButton* live = self.Get()) live->OnVideoSuccess();
        },
        [self] {
            if (UpgradeButton* live = self.Get()) live->OnVideoFailed();
        });
}

void UpgradeButton::CoinPurchase() {
    UpgradeManager* manager = UpgradeManager::Instance();
    SimpleBank* bank = SimpleBank::Instance();
    // The order of the tests matters: Purchase comes last, so no coins are taken at the level cap.
    if (manager->IsAtLevelCap(m_type) || !bank || !bank->Purchase(m_upgradeCost)) {
        SetPressable(false);
        return;
    }
    auto* audio = TNCore::Revovavo::Instance().Audio();
    if (TNAudio::AudioSoundList* sounds = audio ? audio->AudioSoundList() : nullptr)
        Tarnel::PlayOneShotSFX(sounds->UpgradeButton, 1.f, TNAudio::AudioManager::CHANNEL_SFX, 1.f);
    // Buying restarts the hint's count, so the arrow needs a new run of affordable set-ups.
    Tarnel::SetInt(AFFORD, 0, m_type);
    PressEffect();
    // Must precede UpdateUI, which reads the new level and stores the next cost in m_upgradeCost.
    manager->Upgrade(m_type, false);
    Tarnel::SetInt(UNAFFORD, 0, m_type);
    Tarnel::SetBool(PURCHASED, true, m_type);
    UpdateUI();
    if (manager->IsAtLevelCap(m_type))
        ShowMax();
    else
        PlayDefaultState();
    // Offers the next level for a video when the coins left do not cover it. This has to follow
    // UpdateUI, which in coin mode would disable the button again.
    if (bank->Money() < manager->GetCost(m_type) && manager->GetFreeUpgradeAfterUpgrading(m_type) &&
        !manager->GetCostAdLocation(m_type).empty()) {
        Play(ANIM_VIDEOREWARD);
        m_costType = CostType::VIDEO;
        SetPressable(true);
    }
}

void UpgradeButton::OnVideoSuccess() {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager) return;
    Tarnel::SetInt(UNAFFORD, 0, m_type);
    manager->Upgrade(m_type, true);
    // Back to coins before the redraw, because UpdateUI leaves the button's state alone in video
    // mode.
    m_costType = CostType::MONEY;
    UpdateUI();
    PlayDefaultState();
    PressEffect();
}

// Starting a game with the offer still open counts as ignoring it. Unless the upgrade's offer
// persists, the saved shortfall count returns to zero; the mode of this button is not changed
// here.
void UpgradeButton::OnGameStarted() {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (manager && !manager->GetAdPersists(m_type) && m_costType == CostType::VIDEO)
        Tarnel::SetInt(UNAFFORD, 0, m_type);
}

void UpgradeButton::PlayDefaultState() {
    Play(Money() < m_upgradeCost ? ANIM_DISABLED : ANIM_DEFAULT);
}

void UpgradeButton::PressEffect() {
    Engine::GameObject* vfx = m_onPressVFX.Get();
    if (!vfx) return;
    Engine::GameObject* effect = Engine::Instantiate(vfx, gameObject()->transform());
    if (!effect) return;
    effect->SetActive(true);
    // Each press makes its own copy under the button, so quick presses overlap and each copy is
    // removed after its own delay.
    StartRoutine(DestroyAfter(effect, VFX_PRESS_SPAWN_TIME));
}

void UpgradeButton::SetPressable(bool pressable) {
    if (Engine::Button* button = m_button.Get()) button->SetInteractable(pressable);
}

void UpgradeButton::Play(const char* state) {
    if (TNCore::UI::UIAnimator* animator = m_uiAnimator.Get()) animator->PlayAnimation(state);
}

ENGINE_REGISTER_COMPONENT(UpgradeButton, "TNGameplay.UpgradeButton");

}  // namespace TNGameplay
