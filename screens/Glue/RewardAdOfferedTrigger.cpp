/*
 * Adds one to the offered count of the open reward-ad record, from either lifecycle hook or a
 * direct static call.
 */
#include "screens/Glue/RewardAdOfferedTrigger.h"

#include <memory>

#include "core/Locator/AnalyticsAccess.h"
#include "core/Revovavo.h"
#include "engine/scene/Reflection.h"
#include "monetisation/Analytics/Schemas.h"

void RewardAdOfferedTrigger::Reflect(Engine::FieldList& f) {
    f.Field("m_triggerOnStart", &RewardAdOfferedTrigger::m_triggerOnStart)
        .Field("m_triggerOnEnable", &RewardAdOfferedTrigger::m_triggerOnEnable);
}

void RewardAdOfferedTrigger::Start() {
    if (m_triggerOnStart) IncrementCounter();
}

// With both flags set, the first enabling counts two offers: one here and one in Start.
void RewardAdOfferedTrigger::OnEnable() {
    if (m_triggerOnEnable) IncrementCounter();
}

void RewardAdOfferedTrigger::IncrementCounter() {
    auto* analytics = TNCore::Revovavo::Instance().Analytics();
    if (!analytics) return;
    auto schema = analytics->GetOpenEvent<TNAnalytics::RewardAdOfferedSchema>();
    // With no open record, one is added and looked up again, so the count goes to the record
    // analytics holds.
    if (!schema) {
        analytics->AddOpenEvent(std::make_shared<TNAnalytics::RewardAdOfferedSchema>());
        schema = analytics->GetOpenEvent<TNAnalytics::RewardAdOfferedSchema>();
        if (!schema) return;
    }
    schema->SetOfferedCount(schema->OfferedCount() + 1);
}

ENGINE_REGISTER_COMPONENT(RewardAdOfferedTrigger, "RewardAdOfferedTrigger");
