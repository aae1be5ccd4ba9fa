#pragma once
// What the framework core relies on of the market (built with the economy issue).

#include <cstdint>
#include <functional>
#include <string>

namespace TNAnalytics {
class IAnalyticsHandler;
}
namespace TNServer::Requests {
class Product;
}
namespace Engine {
class GameObject;
}

namespace TNMarket {

/// A catalogue product is the backend's product document.
using Product = TNServer::Requests::Product;

class IMarketManager {
public:
    /// Implemented by the scene's `MarketInterface`.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        /// The special-offer pop-up's template, or none.
        virtual const Engine::GameObject* GetSpecialOfferTemplate() const { return nullptr; }
    };
    /// The outcome of a purchase; buying with soft currency gives SUCCESS or CANNOT_AFFORD.
    enum class PurchaseResult : int { NONE = 0, SUCCESS = 1, CANNOT_AFFORD = 3, ERROR = 4 };
    using PurchaseCallback = std::function<void(Product*, PurchaseResult)>;

    virtual ~IMarketManager() = default;
    /// Reads the game settings through the locator, so it runs after their registration.
    virtual void Initialise(IDelegate* marketDelegate) = 0;
    virtual void SetAnalyticsHandler(TNAnalytics::IAnalyticsHandler* analyticsHandler) = 0;

    /// max(0, the backend's acknowledged balance + the journal's unacknowledged changes),
    /// saturating at the 64-bit limits.
    virtual std::int64_t GetBalanceForCurrency(const std::string& currencyCode) = 0;
    virtual bool CanAffordProduct(Product* product) = 0;
    /// Records a change (negative to spend) in the journal; 0 records nothing. No affordability
    /// check: callers check first.
    virtual void DoCurrencyTransaction(const std::string& currencyCode, std::int32_t amount,
                                       const std::string& description) = 0;
    virtual bool HasPurchasedProduct(Product* product) = 0;
    virtual bool HasPurchasedProductWithClientID(const std::string& clientId) = 0;
    /// The catalogue product, or none.
    virtual Product* GetProductWithClientID(const std::string& clientId) = 0;
    virtual Product* GetProductWithCode(const std::string& code) = 0;
    /// Every call with a product gets exactly one answer, with its own product (none for
    /// CANNOT_AFFORD); a call made while a purchase runs is bought after it.
    virtual void BuyProduct(Product* product, PurchaseCallback onFinished) = 0;
    virtual void TryToShowSpecialOfferAtLocation(const std::string& location,
                                                 bool allowOverOtherPopups) = 0;
};

}  // namespace TNMarket
