#pragma once
// A coin counter: shows the bank's balance and, when the bank announces a new one, counts
// towards it in steps of a fraction of what is left (m_valueInterpSpeed, at least 1), one step
// every m_valueDelay seconds, ending in single units. A change during a count cuts the count
// short: the widget jumps to the previous target and counts from there. Main thread only.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Text.h"

class CoinWidget : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);

    void Start() override;
    void OnDestroy() override;

    /// The bank's announcement: counts to the new amount.
    void HandleMoneyEarned(std::int64_t amount) { SetValue(amount, true); }
    /// Without animation shows `value` at once; with it counts towards `value` from the current
    /// target.
    void SetValue(std::int64_t value, bool animate);
    void SetMoneyText(std::int64_t value) { SetValue(value, false); }

    std::int64_t Value() const { return m_value; }
    std::int64_t FollowValue() const { return m_followValue; }
    /// One counting step towards the target (what the routine does between its waits).
    void Step();

    // Editor-set.
    Engine::Ref<Engine::Text> m_currentMoney;
    std::string m_currencySuffix;
    std::string m_currencyPrefix;
    std::int32_t m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;

private:
    static Engine::Routine UpdateRoutine(CoinWidget* self);
    void UpdateText();

    std::int64_t m_value = 0;
    std::int64_t m_followValue = 0;
    bool m_subscribed = false;
};
