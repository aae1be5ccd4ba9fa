#pragma once
// The game's coins: one local 64-bit balance kept in the save store as "simple_bank_money"
// (default 0), with a class-level event announcing every change with the new balance. A scene
// singleton; its Init loads the balance and announces it. Sums saturate at the 64-bit limits
// rather than wrapping, and a withdrawal through AddMoney that the balance cannot cover is
// refused (logged), so the balance never goes below 0 that way. Main thread only.

#include <cstdint>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Event.h"

namespace TNGameplay {

class SimpleBank : public TNCore::Utils::SceneSingleton<SimpleBank> {
public:
    using LongDelegate = Engine::Event<std::int64_t>;
    static constexpr const char* MONEY_KEY = "simple_bank_money";

    /// Raised with the new balance after every change (and by Init).
    static LongDelegate& MoneyValueChanged();
    static void SendMoneyValueChanged(std::int64_t money);

    /// a + b, held at the 64-bit limits instead of wrapping.
    static std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);

    std::int64_t Money() const { return m_money; }
    /// Adds (0 too), saves and announces. A negative amount larger than the balance is refused
    /// with a log line and changes nothing; the result is whether the amount was taken.
    bool AddMoney(std::int64_t money);
    /// Below the cost: false and nothing changes; otherwise subtracts, saves, announces, true.
    bool Purchase(std::int64_t cost);
    bool CanAfford(std::int64_t cost) const { return m_money >= cost; }
    /// Sets the balance, saves and announces.
    void OverrideMoney(std::int64_t money);

protected:
    void Init() override;

private:
    void SaveAndAnnounce();
    std::int64_t m_money = 0;
};

}  // namespace TNGameplay
