#pragma once
// The product catalogue the backend defines, with its categories: lookups, shop lists, and
// buying for soft currency (grant the items, then debit the cost, inside the call). The
// catalogue's special offers go to the special-offer manager. Main thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/Requests/EconomyServers.h"
#include "core/Services/IMarketManager.h"

namespace TNAnalytics {
class IAnalyticsHandler;
}
namespace TNServer {
class ResponseObjectHandler;
}
namespace TNServer::Requests {
class Player;
}

namespace TNMarket {

class InventoryItemManager;
class SpecialOfferManager;

class ProductManager : public TNServer::Requests::ProductServer::IDelegate {
public:
    using PurchaseResult = IMarketManager::PurchaseResult;
    using PurchaseCallback = IMarketManager::PurchaseCallback;

    /// What buying reads and writes; by default the market through the locator.
    struct Links {
        std::function<bool(Product*)> canAfford;
        std::function<void(const std::string& code, std::int32_t amount,
                           const std::string& description)>
            doCurrencyTransaction;
        std::function<std::int64_t(const std::string& code)> getBalance;
    };

    explicit ProductManager(Links links = {});
    ~ProductManager() override;
    ProductManager(const ProductManager&) = delete;
    ProductManager& operator=(const ProductManager&) = delete;

    /// Keeps both, requests the products (cache time-out 0) and asks again for a new player.
    void Initialise(InventoryItemManager* inventoryItemManager,
                    SpecialOfferManager* specialOfferManager);
    void HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>& player);
    void GetServerProducts(std::int32_t cacheTimeOut);
    void SetAnalyticsHandler(TNAnalytics::IAnalyticsHandler* handler) {
        m_analyticsHandler = handler;
    }

    bool HasProducts() const { return !m_peltoProducts.empty(); }
    Product* GetProductWithCode(const std::string& code) const;
    Product* GetProductWithClientID(const std::string& clientId) const;
    std::vector<Product*> GetAllShopProducts(bool includeInactive) const;
    std::vector<Product*> GetAllShopProducts(const std::string& categoryCode,
                                             bool includeInactive) const;

    /// With no product nothing happens. Otherwise the callback gets exactly one answer with
    /// this product (none for CANNOT_AFFORD). A call made while a purchase runs (from a listener
    /// of the debit's events) is bought once the running one has answered its own caller.
    void BuyProduct(Product* product, PurchaseCallback onFinished);
    void SendSoftCurrencyPurchaseEvent(const std::string&, const std::string&, std::int32_t) {}

    void GetProductsSuccess(const TNServer::ResponseObjectHandler& answer) override;
    void GetProductsCacheSuccess(const TNServer::ResponseObjectHandler& answer) override;
    void GetProductsFail() override {}

    /// Replaces the catalogue and the offers from an answer, cached or fresh.
    void SetCatalogue(const TNServer::ResponseObjectHandler& answer);

private:
    struct Order {
        Product* product;
        PurchaseCallback callback;
    };
    PurchaseResult BuyWithSoftCurrency(Product* product);

    Links m_links;
    std::unique_ptr<TNServer::Requests::ProductServer> m_productServer;
    std::vector<std::shared_ptr<Product>> m_peltoProducts;
    /// Products of earlier catalogues, kept alive: callers hold plain pointers to them.
    std::vector<std::shared_ptr<Product>> m_retiredProducts;
    std::map<std::string, std::shared_ptr<TNServer::Requests::ProductCategory>> m_productCategories;
    Product* m_purchaseInProgress = nullptr;
    std::deque<Order> m_orders;
    TNAnalytics::IAnalyticsHandler* m_analyticsHandler = nullptr;
    InventoryItemManager* m_inventoryItemManager = nullptr;
    SpecialOfferManager* m_specialOfferManager = nullptr;
    bool m_subscribed = false;
};

}  // namespace TNMarket
