/*
 * Binds the blocker reference to the scene data's field "m_rewardAdBlocker".
 */
#include "screens/Ads/AdsInterface.h"

#include "engine/scene/Reflection.h"

void AdsInterface::Reflect(Engine::FieldList& fields) {
    fields.Field("m_rewardAdBlocker", &AdsInterface::m_rewardAdBlocker);
}

ENGINE_REGISTER_COMPONENT(AdsInterface, "AdsInterface");
