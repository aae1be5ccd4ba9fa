/*
 * Fills a pop-up from one offer, records that it was shown, and turns a button press into a
 * purchase. Initialise saves the count, times and counters that SpecialOfferManager compares
 * against on its next query, then sets the texts and the image. The button arrives as an animation
 * event and leads to OnCTAPressed, which finds the product again and passes it to the market. The
 * result comes back through ProductPurchased, provided the pop-up still exists by then.
 */
#include "monetisation/Economy/SpecialOfferPopup.h"

#include <limits>

#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/MarketAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/BucketSpecialOffer.h"
#include "core/Stats/UseStatsManager.h"
#include "core/Utils/TimeUtils.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "monetisation/Economy/DocumentText.h"

namespace TNMarket {

using TNCore::Revovavo;
using TNCore::SaveData::BucketSpecialOffer;

namespace {

constexpr int CHANNEL_SFX = 2;

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.Get()) t->SetText(value);
}

void Hide(const Engine::Ref<Engine::Text>& text) {
    if (Engine::Text* t = text.Get()) t->gameObject()->SetActive(false);
}

// The flag exists so that its initialiser runs: the event handler is registered during static
// initialisation, before a pop-up needs it. The string is the name by which the animation event
// finds the handler.
const bool s_operationsRegistered = [] {
    Engine::AnimationEvents::Register<SpecialOfferPopup>(
        "OnCTAPressed",
        [](SpecialOfferPopup& p, const Engine::AnimationEvent&) { p.OnCTAPressed(); });
    return true;
}();

}  // namespace

void SpecialOfferPopup::Reflect(Engine::FieldList& fields) {
    fields.Field("m_titleText", &SpecialOfferPopup::m_titleText);
    fields.Field("m_subtitleText", &SpecialOfferPopup::m_subtitleText);
    fields.Field("m_bodyText", &SpecialOfferPopup::m_bodyText);
    fields.Field("m_offerText", &SpecialOfferPopup::m_offerText);
    fields.Field("m_offerDescriptorText", &SpecialOfferPopup::m_offerDescriptorText);
    fields.Field("m_cbaButtonText", &SpecialOfferPopup::m_cbaButtonText);
    fields.Field("m_mainImage", &SpecialOfferPopup::m_mainImage);
}

void SpecialOfferPopup::Initialise(std::shared_ptr<TNServer::Requests::ProductSpecialOffer> offer,
                                   std::shared_ptr<Engine::Texture2D> image) {
    // A null offer returns before anything is recorded, and m_specialOffer stays as it was.
    if (!offer) return;
    const std::string id = TextOf(offer->objectID);
    if (auto* core = Revovavo::Instance().Core()) {
        // One clock reading serves both the shared time and the offer's own, so the two saved
        // values agree.
        const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills();
        const auto* stats = core->GetUseStats();
        // Saved without an ID: this is the value behind the time-since-last-offer trigger, common
        // to all offers.
        core->SetLong(BucketSpecialOffer::LAST_OFFER_TIME, now);
        const std::int32_t shown = core->GetInt(BucketSpecialOffer::REPEAT_SHOWN_COUNT, 0, id);
        // The count stops at the 32-bit maximum, since adding 1 there would be signed overflow. It
        // must not fall back either, because the repeat limit and the cool-downs both depend on
        // it.
        core->SetInt(BucketSpecialOffer::REPEAT_SHOWN_COUNT,
                     shown == std::numeric_limits<std::int32_t>::max() ? shown : shown + 1, id);
        core->SetLong(BucketSpecialOffer::REPEAT_COOLDOWN_LAST_SHOWN_TIME, now, id);
        // The counters are stored as they stand now, and the cool-downs later subtract them from
        // the current ones. Without statistics 0 is stored, which matches what the manager reads
        // in that case.
        core->SetInt(BucketSpecialOffer::REPEAT_COOLDOWN_BOOTS_AT_LAST_SHOWN,
                     stats ? stats->GetNumberOfBoots() : 0, id);
        core->SetInt(BucketSpecialOffer::REPEAT_COOLDOWN_SESSIONS_AT_LAST_SHOWN,
                     stats ? stats->GetNumberOfSessions() : 0, id);
        // A showing counts against the limits even when the game is killed right after.
        core->SaveBucketData();
    }
    if (auto* analytics = Revovavo::Instance().Analytics())
        analytics->SendEvent(EVENT_NAME, "product_id",
                             TNCore::Utils::JsonValue(TextOf(offer->productCode)));
    CreateSchema();

    m_specialOffer = offer;
    SetText(m_titleText, TextOf(offer->title));
    SetText(m_subtitleText, TextOf(offer->subtitle));
    SetText(m_bodyText, TextOf(offer->body));

    auto* market = Revovavo::Instance().Market();
    // The old price is shown only for an offer that names an old product; otherwise both of its
    // text objects are switched off.
    if (TextOf(offer->oldProductCode).empty()) {
        Hide(m_offerText);
        Hide(m_offerDescriptorText);
    } else if (Product* old =
                   market ? market->GetProductWithCode(TextOf(offer->oldProductCode)) : nullptr) {
        SetText(m_offerText, old->localizedPrice);
        SetText(m_offerDescriptorText, TextOf(offer->previousPricingDescriptor));
    }
    // A descriptor "Only" and a price "$1.99" give the button text "Only $1.99".
    if (Product* product =
            market ? market->GetProductWithCode(TextOf(offer->productCode)) : nullptr)
        SetText(m_cbaButtonText,
                TextOf(offer->currentPricingDescriptor) + " " + product->localizedPrice);
    // Without an image the picture set in the template stays.
    if (image) {
        if (Engine::RawImage* raw = m_mainImage.Get()) raw->SetTexture(std::move(image));
    }
}

void SpecialOfferPopup::OnCTAPressed() {
    if (auto* audio = Revovavo::Instance().Audio()) {
        if (TNAudio::AudioSoundList* sounds = audio->AudioSoundList())
            audio->PlaySFX(sounds->ButtonNegative, 0, true, false, nullptr, CHANNEL_SFX, 1.f);
    }
    if (auto schema = GetSchema(); schema && Schemas().setCloseType)
        Schemas().setCloseType(schema, "Purchase");
    auto* core = Revovavo::Instance().Core();
    // Offline, the press ends with the information pop-up and no purchase is started; this pop-up
    // stays open.
    if (core && core->IsAirplaneMode()) {
        core->ShowPopUpInfo(nullptr, "");
        return;
    }
    auto* market = Revovavo::Instance().Market();
    if (!market || !m_specialOffer) return;
    // The product is looked up at the press rather than kept from Initialise, because a new
    // catalogue may have replaced the old one while the pop-up was open.
    Product* product = market->GetProductWithCode(TextOf(m_specialOffer->productCode));
    if (!product) return;
    // The answer can come after this call has returned, for instance when the order waits behind a
    // running purchase. The callback therefore holds a reference that it checks, not a plain this,
    // in case the pop-up is gone.
    Engine::Ref<SpecialOfferPopup> self(this);
    market->BuyProduct(product, [self](Product* bought, IMarketManager::PurchaseResult result) {
        if (SpecialOfferPopup* popup = self.Get()) popup->ProductPurchased(bought, result);
    });
}

void SpecialOfferPopup::ProductPurchased(Product*, IMarketManager::PurchaseResult result) {
    // After any other result the offer is kept, so the button can be pressed again.
    if (result == IMarketManager::PurchaseResult::SUCCESS) Close();
}

ENGINE_REGISTER_COMPONENT(SpecialOfferPopup, "TNMarket.SpecialOfferPopup");

}  // namespace TNMarket
