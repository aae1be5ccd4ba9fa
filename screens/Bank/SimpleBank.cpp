/*
 * Holds the balance in memory and mirrors it to the save store. AddMoney, Purchase and
 * OverrideMoney set m_money first and then share SaveAndAnnounce, while Init loads and announces
 * without saving.
 */
#include "screens/Bank/SimpleBank.h"

#include <limits>
#include <string>

#include "core/Tarnel.h"
#include "engine/io/Log.h"

namespace TNGameplay {

SimpleBank::LongDelegate& SimpleBank::MoneyValueChanged() {
    static LongDelegate s_event;
    return s_event;
}

void SimpleBank::SendMoneyValueChanged(std::int64_t money) {
    MoneyValueChanged().Invoke(money);
}

std::int64_t SimpleBank::SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum can only overflow when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

void SimpleBank::Init() {
    m_money = Tarnel::GetLong(MONEY_KEY, 0);
    SendMoneyValueChanged(m_money);
}

bool SimpleBank::AddMoney(std::int64_t money) {
    // With a balance of 50, adding -60 is refused, while -50 is taken and leaves 0.
    if (money < 0 && SaturatingAdd(m_money, money) < 0) {
        Engine::Log::Warning("SimpleBank: refused to add " + std::to_string(money) +
                             " to a balance of " + std::to_string(m_money));
        return false;
    }
    m_money = SaturatingAdd(m_money, money);
    SaveAndAnnounce();
    return true;
}

bool SimpleBank::Purchase(std::int64_t cost) {
    // A cost equal to the balance passes and leaves 0, in agreement with CanAfford.
    if (m_money < cost) return false;
    // A negative cost pays in; at the lowest cost the negation itself would overflow.
    m_money = cost == std::numeric_limits<std::int64_t>::min()
                  ? std::numeric_limits<std::int64_t>::max()
                  : SaturatingAdd(m_money, -cost);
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
