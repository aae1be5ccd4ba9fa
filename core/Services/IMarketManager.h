#pragma once
// What the framework core relies on of the market (built with the economy issue).

#include <cstdint>
#include <functional>
#include <string>

namespace TNAnalytics {
class IAnalyticsHandler;
}

namespace TNMarket {

class Product;

class IMarketManager {
public:
    /// Implemented by the scene's `MarketInterface`.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
    };
    /// The outcome of a soft-currency purchase (values named by the product manager).
    enum class PurchaseResult : int;
    using PurchaseCallback = std::function<void(Product*, PurchaseResult)>;

    virtual ~IMarketManager() = default;
    /// Reads the game settings through the locator, so it runs after their registration.
    virtual void Initialise(IDelegate* marketDelegate) = 0;
    virtual void SetAnalyticsHandler(TNAnalytics::IAnalyticsHandler* analyticsHandler) = 0;

    virtual std::int64_t GetBalanceForCurrency(const std::string& currencyCode) = 0;
    virtual bool CanAffordProduct(Product* product) = 0;
    virtual void DoCurrencyTransaction(const std::string& currencyCode, std::int32_t amount,
                                       const std::string& description) = 0;
    virtual bool HasPurchasedProduct(Product* product) = 0;
    virtual bool HasPurchasedProductWithClientID(const std::string& clientId) = 0;
    /// The catalogue product, or none.
    virtual Product* GetProductWithClientID(const std::string& clientId) = 0;
    virtual Product* GetProductWithCode(const std::string& code) = 0;
    virtual void BuyProduct(Product* product, PurchaseCallback onFinished) = 0;
    virtual void TryToShowSpecialOfferAtLocation(const std::string& location,
                                                 bool allowOverOtherPopups) = 0;
};

}  // namespace TNMarket
