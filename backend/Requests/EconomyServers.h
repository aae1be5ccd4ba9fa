#pragma once
// Request servers of the economy managers: bank and currencies, inventory and the item
// catalogue, products. Each builds the cache searches and options of its requests and turns the
// answers into calls on its manager.

#include <cstdint>
#include <memory>
#include <vector>

#include "backend/Documents/EconomyDocuments.h"
#include "backend/Requests/BaseServer.h"

namespace TNServer {
class ResponseObjectHandler;
}

namespace TNServer::Requests {

class BankServer : public BaseServer {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void GetBankSuccess(const ResponseObjectHandler& answer) = 0;
        virtual void GetBankCacheSuccess(const ResponseObjectHandler& answer) = 0;
        virtual void GetBankFail() = 0;
        /// One entry per hit of the answer, in order; a hit that is no currency gives none.
        virtual void GetCurrenciesSuccess(
            const std::vector<std::shared_ptr<Currency>>& currencies) = 0;
        virtual void GetCurrenciesFail() = 0;
    };
    explicit BankServer(IDelegate* delegate);
    void GetBank(std::int32_t cacheTimeOut);
    /// The cached and the fresh answer both reach GetCurrenciesSuccess.
    void GetCurrencies();

private:
    std::shared_ptr<IDelegate*> m_alive;
};

class InventoryServer : public BaseServer {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void InventorySuccess(const ResponseObjectHandler& answer) = 0;
        virtual void InventoryCacheSuccess(const ResponseObjectHandler& answer) = 0;
        virtual void FailedInventory() = 0;
        /// The items in answer order (none where a hit is no item) and the helper groups,
        /// categories and rarities.
        virtual void SetInventoryItems(
            const std::vector<std::shared_ptr<InventoryItem>>& items,
            const std::vector<std::shared_ptr<InventoryGroup>>& groups,
            const std::vector<std::shared_ptr<InventoryCategory>>& categories,
            const std::vector<std::shared_ptr<ItemRarity>>& rarities) = 0;
        virtual void FailedInventoryItems() = 0;
    };
    explicit InventoryServer(IDelegate* delegate);
    void GetInventory(std::int32_t cacheTimeOut);
    /// The cached and the fresh answer both reach SetInventoryItems.
    void GetInventoryItems(std::int32_t cacheTimeOut);

private:
    std::shared_ptr<IDelegate*> m_alive;
};

class ProductServer : public BaseServer {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void GetProductsCacheSuccess(const ResponseObjectHandler& answer) = 0;
        virtual void GetProductsSuccess(const ResponseObjectHandler& answer) = 0;
        virtual void GetProductsFail() = 0;
    };
    explicit ProductServer(IDelegate* delegate);
    void GetProducts(std::int32_t cacheTimeOut);

private:
    std::shared_ptr<IDelegate*> m_alive;
};

}  // namespace TNServer::Requests
