/*
 * Keeps a balance text in step with the bank through one handler, used both for the bank's change
 * event and for the first read in Start.
 */
#include "screens/Glue/BankDisplay.h"

#include "screens/Bank/SimpleBank.h"
#include "screens/Glue/MoneyHelper.h"

ENGINE_REGISTER_COMPONENT(BankDisplay, "BankDisplay");

void BankDisplay::Awake() {
    TNGameplay::SimpleBank::MoneyValueChanged().Add(this, &BankDisplay::Bank_MoneyValueChanged);
    m_subscribed = true;
}

void BankDisplay::Start() {
    // The event reports only changes, so the opening balance is read here; without a bank the text
    // stays as it is.
    if (auto* bank = TNGameplay::SimpleBank::Instance()) Bank_MoneyValueChanged(bank->Money());
}

void BankDisplay::OnDestroy() {
    if (m_subscribed)
        TNGameplay::SimpleBank::MoneyValueChanged().Remove(this,
                                                           &BankDisplay::Bank_MoneyValueChanged);
    m_subscribed = false;
}

void BankDisplay::Bank_MoneyValueChanged(std::int64_t amount) {
    if (Engine::Text* text = m_bankBalance.Get()) text->SetText(MoneyHelper::Format(amount));
}
