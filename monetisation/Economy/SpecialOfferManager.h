#pragma once
// Special offers: backend-defined promotions of a catalogue product, shown in the special-offer
// pop-up at named places of the game ("locations") when their triggers hold, within their repeat
// limits and cool-downs. The offers come with each product catalogue answer; their images are
// downloaded from the image host (untrusted: decoded by the engine's image decoder within its
// size limits). Each showing is recorded in the save bucket "BUCKET_SPECIAL_OFFER", so the limits
// hold across runs. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/Documents/EconomyDocuments.h"
#include "core/Services/IMarketManager.h"

namespace Engine {
class Texture2D;
}

namespace TNMarket {

class ProductManager;

class SpecialOfferLocations {
public:
    static constexpr const char* LOCATION_HOME = "home";
    static constexpr const char* LOCATION_LEVEL_COMPLETE = "level_complete";
    static constexpr const char* LOCATION_GAME_OVER = "game_over";
};

class SpecialOfferManager {
public:
    using Offer = TNServer::Requests::ProductSpecialOffer;

    static constexpr const char* TRIGGER_TYPE_BOOT_COUNT = "boot_count";
    static constexpr const char* TRIGGER_TYPE_SESSION_COUNT = "session_count";
    static constexpr const char* TRIGGER_TYPE_TIME_SINCE_INSTALL = "time_since_install";
    static constexpr const char* TRIGGER_TYPE_TIME_SINCE_LAST_OFFER = "time_since_last_offer";
    static constexpr const char* TRIGGER_TYPE_TIME_SINCE_SESSION_START = "time_since_session_start";
    static constexpr const char* TRIGGER_INTERSTITIALS_WATCHED = "interstitials_watched";
    static constexpr const char* CANCEL_KEY = "SpecialOfferManager";

    void Initialise(ProductManager* productManager, IMarketManager::IDelegate* marketDelegate);
    /// Replaces the offers and loads their images.
    void SetSpecialOffers(std::vector<std::shared_ptr<Offer>> offers);
    void LoadImages();
    void LoadImage(const std::shared_ptr<Offer>& offer);
    void AddImageForID(const std::string& offerId, std::shared_ptr<Engine::Texture2D> texture);

    /// Shows the first valid offer of the location; true when a pop-up opened.
    bool TryShowSpecialOfferAtLocation(const std::string& location, bool allowOverOtherPopup);
    /// None while offline or when no offer passes every rule.
    std::shared_ptr<Offer> FindValidSpecialOfferAtLocation(const std::string& location) const;
    /// Whether TryShowSpecialOfferAtLocation without showing over another pop-up would show one:
    /// no pop-up open and a valid offer.
    bool CanShowSpecialOfferAtLocation(const std::string& location) const;
    void PopupClosed() {}

    const std::vector<std::shared_ptr<Offer>>& Offers() const { return m_specialOffers; }
    std::shared_ptr<Engine::Texture2D> ImageOf(const std::string& offerId) const;

private:
    bool IsValid(const Offer& offer, const std::string& location) const;
    bool TriggersHold(const Offer& offer) const;

    std::vector<std::shared_ptr<Offer>> m_specialOffers;
    std::map<std::string, std::shared_ptr<Engine::Texture2D>> m_specialOfferTextures;
    ProductManager* m_productManager = nullptr;
    IMarketManager::IDelegate* m_delegate = nullptr;
    /// Ends image callbacks that arrive after the manager is gone.
    std::shared_ptr<SpecialOfferManager*> m_alive = std::make_shared<SpecialOfferManager*>(this);
};

}  // namespace TNMarket
