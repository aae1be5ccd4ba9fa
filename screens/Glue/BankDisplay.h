#pragma once
// The coin balance text of the start screen: shows the bank's balance when first enabled and
// every change the bank announces afterwards, formatted by MoneyHelper.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"

class BankDisplay : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& fields) {
        fields.Field("m_bankBalance", &BankDisplay::m_bankBalance);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Shows a new balance.
    void Bank_MoneyValueChanged(std::int64_t amount);

    Engine::Ref<Engine::Text> m_bankBalance;

private:
    bool m_subscribed = false;
};
