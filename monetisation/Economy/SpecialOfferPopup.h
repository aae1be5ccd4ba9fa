#pragma once
// The special-offer pop-up: the offer's texts and image, and a call-to-action button that buys
// the offered product with soft currency. Opening records the showing in the special-offer save
// bucket (the repeat limits and cool-downs read it) and sends "special_offer_popup". A purchase
// that succeeds closes it; any other result leaves it open.

#include <memory>
#include <string>

#include "backend/Documents/EconomyDocuments.h"
#include "core/Services/IMarketManager.h"
#include "core/UI/PopUpBase.h"
#include "engine/scene/Object.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace Engine {
class FieldList;
class Texture2D;
}  // namespace Engine

namespace TNMarket {

class SpecialOfferPopup : public TNCore::UI::PopUpBase {
public:
    /// The template folder followed by the class name; the manager shows the template the
    /// market interface supplies instead.
    static constexpr const char* RESOURCE_PATH = "Popups/SpecialOfferPopup";
    static constexpr const char* EVENT_NAME = "special_offer_popup";

    static void Reflect(Engine::FieldList& fields);

    /// Records the showing, sends the event, opens the analytics record and fills the pop-up.
    void Initialise(std::shared_ptr<TNServer::Requests::ProductSpecialOffer> offer,
                    std::shared_ptr<Engine::Texture2D> image);
    /// The call-to-action button.
    void OnCTAPressed();
    void ProductPurchased(Product* product, IMarketManager::PurchaseResult result);

    const std::shared_ptr<TNServer::Requests::ProductSpecialOffer>& Offer() const {
        return m_specialOffer;
    }

    // Editor-set; each may be absent.
    Engine::Ref<Engine::Text> m_titleText;
    Engine::Ref<Engine::Text> m_subtitleText;
    Engine::Ref<Engine::Text> m_bodyText;
    Engine::Ref<Engine::Text> m_offerText;
    Engine::Ref<Engine::Text> m_offerDescriptorText;
    Engine::Ref<Engine::Text> m_cbaButtonText;
    Engine::Ref<Engine::RawImage> m_mainImage;

private:
    std::shared_ptr<TNServer::Requests::ProductSpecialOffer> m_specialOffer;
};

}  // namespace TNMarket
