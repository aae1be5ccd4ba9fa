/*
 * Turns balance announcements into a counting display. SetValue moves the target m_value, the
 * routine begun in Start calls Step to bring m_followValue towards it, and UpdateText writes
 * m_followValue to the label.
 */
#include "screens/Bank/CoinWidget.h"

#include <algorithm>

#include "screens/Bank/SimpleBank.h"

ENGINE_REGISTER_COMPONENT(CoinWidget, "CoinWidget");

void CoinWidget::Reflect(Engine::FieldList& f) {
    f.Field("m_currentMoney", &CoinWidget::m_currentMoney)
        .Field("m_currencySuffix", &CoinWidget::m_currencySuffix)
        .Field("m_currencyPrefix", &CoinWidget::m_currencyPrefix)
        .Field("m_valueInterpSpeed", &CoinWidget::m_valueInterpSpeed)
        .Field("m_valueDelay", &CoinWidget::m_valueDelay);
}

void CoinWidget::Start() {
    TNGameplay::SimpleBank::MoneyValueChanged().Add(this, &CoinWidget::HandleMoneyEarned);
    m_subscribed = true;
    if (auto* bank = TNGameplay::SimpleBank::Instance()) SetMoneyText(bank->Money());
    // Raised before the first step: a divisor of 0 would stop the count on its first step.
    m_valueInterpSpeed = std::max(m_valueInterpSpeed, 1);
    StartRoutine(UpdateRoutine(this));
}

void CoinWidget::OnDestroy() {
    if (m_subscribed)
        TNGameplay::SimpleBank::MoneyValueChanged().Remove(this, &CoinWidget::HandleMoneyEarned);
    m_subscribed = false;
}

void CoinWidget::SetValue(std::int64_t value, bool animate) {
    if (!animate) {
        m_followValue = value;
        m_value = value;
    } else if (value != m_value) {
        // With 40 shown on the way to 100, a new value of 150 puts 100 on the label and counts on
        // from there. Announcing the current target again skips this branch, so a running count
        // goes on undisturbed.
        m_followValue = m_value;
        m_value = value;
    }
    UpdateText();
}

void CoinWidget::Step() {
    if (m_followValue == m_value) return;
    // In 128 bits: the gap between two far-apart 64-bit balances does not fit 64 bits, but
    // every intermediate value lies between them and does.
    const __int128 gap = static_cast<__int128>(m_value) - m_followValue;
    __int128 step = gap / std::max<std::int32_t>(m_valueInterpSpeed, 1);
    // Integer division gives 0 once the gap is smaller than the divisor, and the count would stall
    // short of the target. From 0 to 10 at speed 4 the label shows 2, 4, 5, 6, 7, and then this
    // line supplies 8, 9 and 10.
    if (step == 0) step = gap > 0 ? 1 : -1;
    m_followValue = static_cast<std::int64_t>(m_followValue + step);
    UpdateText();
}

Engine::Routine CoinWidget::UpdateRoutine(CoinWidget* self) {
    while (true) {
        self->Step();
        co_await Engine::WaitSeconds{self->m_valueDelay};
    }
}

void CoinWidget::UpdateText() {
    if (Engine::Text* text = m_currentMoney.Get())
        text->SetText(m_currencyPrefix + std::to_string(m_followValue) + m_currencySuffix);
}
