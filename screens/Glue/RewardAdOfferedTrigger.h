#pragma once
// Counts the offers of a rewarded video for analytics: placed on the objects that offer one, it
// counts one offer when it starts (m_triggerOnStart) and on every enabling (m_triggerOnEnable).
// The count lives in the open "ad_reward_offered" record, so it starts again after a pause.

#include "engine/scene/Component.h"

namespace Engine {
class FieldList;
}

class RewardAdOfferedTrigger : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);

    void Start() override;
    void OnEnable() override;
    /// Adds one to the open record's offered count, opening a record when none is open.
    static void IncrementCounter();

    bool m_triggerOnStart = true;
    bool m_triggerOnEnable = false;
};
