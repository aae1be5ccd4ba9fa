/*
 * Chooses which special offer, if any, may appear at a place in the game, and opens the pop-up for
 * it. SetSpecialOffers swaps in a new list and requests the images; their callbacks fill a texture
 * map later, and an offer stays invalid until its texture is there. Each query then runs the list
 * through IsValid, which works from the catalogue, the saved showing data and the usage counters.
 * Nothing here writes that saved data: the pop-up's Initialise does, so showing an offer changes
 * what the next query returns. Initialise must come before any showing, because it supplies both
 * the product lookup and the pop-up template.
 */
#include "monetisation/Economy/SpecialOfferManager.h"

#include <algorithm>

#include "core/Locator/CoreAccess.h"
#include "core/Locator/MarketAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/BucketSpecialOffer.h"
#include "core/Stats/UseStatsManager.h"
#include "core/UI/PopUpBase.h"
#include "core/Utils/TimeUtils.h"
#include "core/Utils/WebImage.h"
#include "engine/io/Log.h"
#include "monetisation/CrossPromotion/CrossPromotionLocation.h"
#include "monetisation/Economy/DocumentText.h"
#include "monetisation/Economy/ProductManager.h"
#include "monetisation/Economy/SpecialOfferPopup.h"

namespace TNMarket {

using TNCore::Revovavo;
using TNCore::SaveData::BucketSpecialOffer;

namespace {

/// a - b, stopping at the 64-bit limits.
std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t d = 0;
    if (!__builtin_sub_overflow(a, b, &d)) return d;
    // A subtraction overflows only when the operands have opposite signs, so the sign of b tells
    // which limit was passed: INT64_MAX - (-1) gives INT64_MAX, and INT64_MIN - 1 gives INT64_MIN.
    return b < 0 ? INT64_MAX : INT64_MIN;
}

// One reading of the usage statistics. The fields stay 0 when the core or its statistics are
// missing, so a trigger with a positive threshold then fails.
struct Counters {
    std::int64_t boots = 0;
    std::int64_t sessions = 0;
    std::int64_t sinceInstall = 0;
    std::int64_t sinceSessionStart = 0;
    std::int64_t interstitials = 0;
};

Counters ReadCounters() {
    Counters c;
    auto* core = Revovavo::Instance().Core();
    if (const auto* stats = core ? core->GetUseStats() : nullptr) {
        c.boots = stats->GetNumberOfBoots();
        c.sessions = stats->GetNumberOfSessions();
        c.sinceInstall = stats->GetTimeSinceInstallTime();
        c.sinceSessionStart = stats->GetTimeSinceSessionStartTime();
        c.interstitials = stats->GetInterstitialsWatched();
    }
    return c;
}

// Without a core this gives 0, the same as a time that was never saved. The sub-key is the offer's
// ID for per-offer values and empty for the one value all offers share.
std::int64_t GetLong(const char* key, const std::string& subKey) {
    auto* core = Revovavo::Instance().Core();
    return core ? core->GetLong(key, 0, subKey) : 0;
}

std::int32_t GetInt(const char* key, const std::string& subKey) {
    auto* core = Revovavo::Instance().Core();
    return core ? core->GetInt(key, 0, subKey) : 0;
}

// A missing core counts as online.
bool IsOffline() {
    auto* core = Revovavo::Instance().Core();
    return core && core->IsAirplaneMode();
}

}  // namespace

void SpecialOfferManager::Initialise(ProductManager* productManager,
                                     IMarketManager::IDelegate* marketDelegate) {
    m_productManager = productManager;
    m_delegate = marketDelegate;
}

void SpecialOfferManager::SetSpecialOffers(std::vector<std::shared_ptr<Offer>> offers) {
    // The loops over m_specialOffers dereference the entries unchecked, so null ones must go
    // before the list is stored.
    std::erase(offers, nullptr);
    m_specialOffers = std::move(offers);
    LoadImages();
}

void SpecialOfferManager::LoadImages() {
    for (const auto& offer : m_specialOffers) {
        if (!TextOf(offer->imageURL).empty()) LoadImage(offer);
    }
}

void SpecialOfferManager::LoadImage(const std::shared_ptr<Offer>& offer) {
    if (!offer || TextOf(offer->imageURL).empty()) return;
    // The callbacks capture the ID rather than the offer, so a download does not keep an offer
    // alive after the list is replaced. Its texture is still filed under that ID.
    const std::string id = TextOf(offer->objectID);
    // The token must be held weakly: a strong copy in the callback would keep it alive after the
    // manager is destroyed, lock() would succeed, and the stored pointer would dangle.
    std::weak_ptr<SpecialOfferManager*> alive = m_alive;
    TNCore::Utils::WebImage::Request(
        TNCrossPromotion::CrossPromotionLocation::ImageHostBaseAddress() + TextOf(offer->imageURL),
        [alive, id](const TNCore::Utils::WebImage::ServerImage& image) {
            auto self = alive.lock();
            if (self && *self && image.texture) (*self)->AddImageForID(id, image.texture);
        },
        [id](const std::string& error) {
            Engine::Log::Warning("special offers: image of \"" + id + "\" not loaded: " + error);
        },
        nullptr, CANCEL_KEY);
}

void SpecialOfferManager::AddImageForID(const std::string& offerId,
                                        std::shared_ptr<Engine::Texture2D> texture) {
    m_specialOfferTextures[offerId] = std::move(texture);
}

std::shared_ptr<Engine::Texture2D> SpecialOfferManager::ImageOf(const std::string& offerId) const {
    auto it = m_specialOfferTextures.find(offerId);
    return it == m_specialOfferTextures.end() ? nullptr : it->second;
}

bool SpecialOfferManager::TryShowSpecialOfferAtLocation(const std::string& location,
                                                        bool allowOverOtherPopup) {
    if (TNCore::UI::PopUpBase::IsTherePopupActive() && !allowOverOtherPopup) return false;
    const Engine::GameObject* popupTemplate =
        m_delegate ? m_delegate->GetSpecialOfferTemplate() : nullptr;
    if (!popupTemplate) return false;
    std::shared_ptr<Offer> offer = FindValidSpecialOfferAtLocation(location);
    if (!offer) return false;
    // IsValid has already required this texture, so it is present here.
    std::shared_ptr<Engine::Texture2D> image = ImageOf(TextOf(offer->objectID));
    auto* popup = TNCore::UI::PopUpBase::ShowPopup<SpecialOfferPopup>(popupTemplate,
                                                                      [this] { PopupClosed(); });
    if (!popup) return false;
    // The showing is recorded only in this call, so the earlier exits use up no repeat and start
    // no cool-down.
    popup->Initialise(offer, image);
    return true;
}

bool SpecialOfferManager::CanShowSpecialOfferAtLocation(const std::string& location) const {
    return !TNCore::UI::PopUpBase::IsTherePopupActive() &&
           FindValidSpecialOfferAtLocation(location) != nullptr;
}

std::shared_ptr<SpecialOfferManager::Offer> SpecialOfferManager::FindValidSpecialOfferAtLocation(
    const std::string& location) const {
    if (IsOffline()) return nullptr;
    // List order is priority: the first offer that passes wins, even when later ones would pass
    // too.
    for (const auto& offer : m_specialOffers) {
        if (IsValid(*offer, location)) return offer;
    }
    return nullptr;
}

bool SpecialOfferManager::IsValid(const Offer& offer, const std::string& location) const {
    const std::string id = TextOf(offer.objectID);
    auto* market = Revovavo::Instance().Market();
    // Without a market the player counts as owning nothing.
    auto owns = [market](Product* p) { return market && market->HasPurchasedProduct(p); };

    // An offer must name a product the catalogue holds and an image: its button buys that
    // product and the pop-up shows the image.
    Product* product = m_productManager
                           ? m_productManager->GetProductWithCode(TextOf(offer.productCode))
                           : nullptr;
    if (!product || TextOf(offer.imageURL).empty()) {
        Engine::Log::Warning("special offers: \"" + id +
                             "\" skipped: " + (product ? "no image" : "no catalogue product"));
        return false;
    }

    // 1. Ownership.
    Product* old = m_productManager
                       ? m_productManager->GetProductWithCode(TextOf(offer.oldProductCode))
                       : nullptr;
    // An owned old product settles this step alone; the offered product's ownership is looked at
    // only otherwise. In either branch owning a non-consumable blocks the offer, while owning a
    // consumable does not.
    if (old && !TextOf(offer.oldProductCode).empty() && owns(old)) {
        if (!old->consumable) return false;
    } else if (owns(product) && !product->consumable) {
        return false;
    }

    // 2. Location: an offer without locations shows everywhere.
    if (offer.locations && !offer.locations->empty()) {
        // The match is exact and case-sensitive.
        const bool listed =
            std::any_of(offer.locations->begin(), offer.locations->end(),
                        [&](const TNServer::Text& l) { return TextOf(l) == location; });
        if (!listed) return false;
    }

    // 3. Image arrived.
    if (!ImageOf(id)) return false;

    // 4. Repeats: at most repeat_count + 1 showings.
    const std::int32_t shown = GetInt(BucketSpecialOffer::REPEAT_SHOWN_COUNT, id);
    // The count is taken before this showing. With repeatCount 2, counts 0, 1 and 2 pass and 3
    // fails, which makes three showings; 0 allows one, and -1 lifts the limit.
    if (offer.repeatCount != -1 && shown > offer.repeatCount) return false;

    // 5. Cool-downs.
    const Counters counters = ReadCounters();
    // Cool-downs are measured from the last showing, so they are skipped until there has been one.
    // After that all three must have run out.
    if (shown > 0) {
        const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills();
        if (SaturatingSub(now, GetLong(BucketSpecialOffer::REPEAT_COOLDOWN_LAST_SHOWN_TIME, id)) <
            offer.cooldownTimer)
            return false;
        // If the offer was last shown at boot 7 and cooldownBoots is 3, boot 9 is blocked (2 < 3)
        // and boot 10 passes.
        if (SaturatingSub(counters.boots,
                          GetInt(BucketSpecialOffer::REPEAT_COOLDOWN_BOOTS_AT_LAST_SHOWN, id)) <
            offer.cooldownBoots)
            return false;
        if (SaturatingSub(counters.sessions,
                          GetInt(BucketSpecialOffer::REPEAT_COOLDOWN_SESSIONS_AT_LAST_SHOWN, id)) <
            offer.cooldownSessions)
            return false;
    }

    // 6. Triggers.
    return TriggersHold(offer);
}

// Every trigger of a known type must reach its threshold, and at least one must have done so; an
// offer with no triggers, or only null ones, is never shown.
bool SpecialOfferManager::TriggersHold(const Offer& offer) const {
    if (!offer.triggers) return false;
    const Counters counters = ReadCounters();
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    bool held = false;
    for (const auto& trigger : *offer.triggers) {
        if (!trigger) continue;
        const std::string& type = TextOf(trigger->conditionType);
        // Stays empty for an unrecognised type, which keeps that case apart from a real
        // measurement of 0.
        std::optional<std::int64_t> measured;
        if (type == TRIGGER_TYPE_BOOT_COUNT) {
            measured = counters.boots;
        } else if (type == TRIGGER_TYPE_SESSION_COUNT) {
            measured = counters.sessions;
        } else if (type == TRIGGER_TYPE_TIME_SINCE_INSTALL) {
            measured = counters.sinceInstall;
        } else if (type == TRIGGER_TYPE_TIME_SINCE_LAST_OFFER) {
            // This time is shared by all offers, so showing any of them restarts the wait. With
            // nothing saved it reads as 0, and the difference is the whole time since the epoch.
            measured = SaturatingSub(now, GetLong(BucketSpecialOffer::LAST_OFFER_TIME, {}));
        } else if (type == TRIGGER_TYPE_TIME_SINCE_SESSION_START) {
            measured = counters.sinceSessionStart;
        } else if (type == TRIGGER_INTERSTITIALS_WATCHED) {
            measured = counters.interstitials;
        }
        // Order matters here. With 5 boots, a boot_count trigger of 3 followed by an unknown one
        // passes, but the same two reversed fail at the first.
        if (!measured) {
            // An unknown condition blocks the offer unless an earlier trigger already held.
            if (!held) return false;
            continue;
        }
        // The threshold itself is enough: boot_count with value 3 holds from a count of 3.
        if (*measured < trigger->value) return false;
        held = true;
    }
    return held;
}

}  // namespace TNMarket
