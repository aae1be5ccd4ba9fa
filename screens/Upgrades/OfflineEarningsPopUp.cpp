/*
 * Works out the coins earned during an absence, shows them and brings the ways of accepting them
 * together in one payment step. Configure fixes the amount and gives the reward buttons two
 * callbacks. A collect press, the continue button and a finished video then all end in Pay, which
 * takes effect once. UpgradeManager reads the static showing flag before it opens this pop-up.
 */
#include "screens/Upgrades/OfflineEarningsPopUp.h"

#include <limits>

#include "engine/animation/AnimationEvents.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"
#include "screens/Bank/SimpleBank.h"
#include "screens/Upgrades/UpgradeManager.h"

namespace TNGameplay {

namespace {

const bool s_registered = [] {
    Engine::AnimationEvents::Register<OfflineEarningsPopUp>(
        "OnContinueButtonPressed", [](OfflineEarningsPopUp& p, const Engine::AnimationEvent&) {
            p.OnContinueButtonPressed();
        });
    return true;
}();

}  // namespace

void OfflineEarningsPopUp::Reflect(Engine::FieldList& f) {
    f.Field("m_amountUI", &OfflineEarningsPopUp::m_amountUI)
        .Field("m_earnedAmountFormat", &OfflineEarningsPopUp::m_earnedAmountFormat)
        .Field("m_earningsButtons", &OfflineEarningsPopUp::m_earningsButtons)
        .Field("m_symbol", &OfflineEarningsPopUp::m_symbol)
        .Field("m_continueButton", &OfflineEarningsPopUp::m_continueButton);
}

void OfflineEarningsPopUp::Awake() {
    PopUpBase::Awake();
    s_isShowing = true;
}

void OfflineEarningsPopUp::OnDestroy() {
    s_isShowing = false;
    PopUpBase::OnDestroy();
}

void OfflineEarningsPopUp::Configure(
    std::int64_t secondsAway, float earningsPerMinute,
    std::shared_ptr<const VideoEarningsButtons::Settings> buttonSettings) {
    m_amount = UpgradeManager::OfflineAmount(secondsAway, earningsPerMinute);
    if (Engine::Text* text = m_amountUI.Get())
        text->SetText(m_symbol + FormatWhole(m_amount, m_earnedAmountFormat));
    s_isShowing = true;
    VideoEarningsButtons* buttons = m_earningsButtons.Get();
    // With no settings or no reward buttons the method ends here, leaving the continue button
    // untouched as the way to collect.
    if (!buttonSettings || !buttons) return;
    if (Engine::GameObject* button = m_continueButton.Get()) button->SetActive(false);
    // The callbacks hold a Ref rather than a bare pointer, because an answer can arrive after the
    // pop-up is gone; Get then yields null and the answer is dropped.
    Engine::Ref<OfflineEarningsPopUp> self(this);
    buttons->Config(
        m_amount, std::move(buttonSettings),
        [self](Type type) {
            if (OfflineEarningsPopUp* live = self.Get()) live->OnButtonSelection(type);
        },
        [self](Type type, std::int32_t multiplier) {
            if (OfflineEarningsPopUp* live = self.Get()) live->OnVideoSuccess(type, multiplier);
        },
        false, nullptr, 0.f);
}

void OfflineEarningsPopUp::Pay(std::int64_t coins) {
    // Once, and only from a pop-up the player has not dismissed.
    if (m_paid || IsClosing()) return;
    // Set before the bank and Close are called, so a further press or callback meets the guard
    // above.
    m_paid = true;
    // Restarting the count together with the payment keeps the same absence from being offered
    // again.
    if (UpgradeManager* manager = UpgradeManager::Instance()) manager->ResetOfflineTime();
    if (SimpleBank* bank = SimpleBank::Instance()) bank->AddMoney(coins);
    Close();
}

void OfflineEarningsPopUp::OnButtonSelection(Type type) {
    // A video offer pays when its video has finished.
    if (type == Type::COLLECT) Pay(m_amount);
}

void OfflineEarningsPopUp::OnContinueButtonPressed() {
    Pay(m_amount);
}

void OfflineEarningsPopUp::OnVideoSuccess(Type type, std::int32_t multiplier) {
    if (type == Type::COLLECT) return;  // paid at the press
    std::int64_t coins = 0;
    // An overflowing product is held at the 64-bit maximum instead of wrapping; 500 coins with a
    // multiplier of 3 pay 1500.
    if (__builtin_mul_overflow(m_amount, static_cast<std::int64_t>(multiplier), &coins))
        coins = std::numeric_limits<std::int64_t>::max();
    Pay(coins);
}

ENGINE_REGISTER_COMPONENT(OfflineEarningsPopUp, "TNGameplay.OfflineEarningsPopUp");

}  // namespace TNGameplay
