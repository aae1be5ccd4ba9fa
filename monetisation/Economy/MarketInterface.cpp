/*
 * Registers the component by type name and gives the field system access to its template
 * reference.
 */
#include "monetisation/Economy/MarketInterface.h"

#include "engine/scene/Reflection.h"

namespace TNMarket {

void MarketInterface::Reflect(Engine::FieldList& fields) {
    fields.Field("m_specialOfferTemplate", &MarketInterface::m_specialOfferTemplate);
}

ENGINE_REGISTER_COMPONENT(MarketInterface, "TNMarket.MarketInterface");

}  // namespace TNMarket
