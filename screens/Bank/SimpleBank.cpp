#include "screens/Bank/SimpleBank.h"

#include "core/Tarnel.h"

namespace TNGameplay {

SimpleBank::LongDelegate& SimpleBank::MoneyValueChanged() {
    static LongDelegate s_event;
    return s_event;
}

void SimpleBank::SendMoneyValueChanged(std::int64_t money) {
    MoneyValueChanged().Invoke(money);
}

void SimpleBank::Init() {
    m_money = Tarnel::GetLong(MONEY_KEY, 0);
    SendMoneyValueChanged(m_money);
}

void SimpleBank::AddMoney(std::int64_t money) {
    m_money += money;
    SaveAndAnnounce();
}

bool SimpleBank::Purchase(std::int64_t cost) {
    if (m_money < cost) return false;
    m_money -= cost;
    SaveAndAnnounce();
    return true;
}

void SimpleBank::OverrideMoney(std::int64_t money) {
    m_money = money;
    SaveAndAnnounce();
}

void SimpleBank::SaveAndAnnounce() {
    Tarnel::SetLong(MONEY_KEY, m_money);
    SendMoneyValueChanged(m_money);
}

}  // namespace TNGameplay
