/*
 * Lists the template reference as a reflected field and registers the component under its full
 * name.
 */
#include "core/Rating/RatingInterface.h"

namespace TNRating::Interface {

void RatingInterface::Reflect(Engine::FieldList& f) {
    f.Field("m_templateRatingPopUp", &RatingInterface::m_templateRatingPopUp);
}

ENGINE_REGISTER_COMPONENT(RatingInterface, "TNRating.Interface.RatingInterface");

}  // namespace TNRating::Interface
