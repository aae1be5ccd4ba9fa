/*
 * Registers the template holder with the engine's reflection under a fixed type name and binds its
 * three references to field names, which have to match the stored scene data.
 */
#include "monetisation/CrossPromotion/CrossPromotionInterface.h"

#include "engine/scene/Reflection.h"

namespace TNCrossPromotion {

void CrossPromotionInterface::Reflect(Engine::FieldList& f) {
    f.Field("m_ambientTemplate", &CrossPromotionInterface::m_ambientTemplate)
        .Field("m_interstitialTemplate", &CrossPromotionInterface::m_interstitialTemplate)
        .Field("m_bannerTemplate", &CrossPromotionInterface::m_bannerTemplate);
}

ENGINE_REGISTER_COMPONENT(CrossPromotionInterface, "TNCrossPromotion.CrossPromotionInterface");

}  // namespace TNCrossPromotion
