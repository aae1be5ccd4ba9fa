#pragma once
// The framework's soft-currency economy: the one object through which everything else reaches
// the currency balances, the inventory, the product catalogue with buying for soft currency, and
// the special offers. It builds and wires the five managers and forwards to them.
//
// Balance rule: max(0, the backend's acknowledged balance + the journal's unacknowledged
// changes), in 64 bits with saturation; the parts may each be negative, only the total is
// clamped. Built once per process by the start-up sequence, registered in the locator before its
// Initialise. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Services/IMarketManager.h"
#include "monetisation/Economy/BankManager.h"
#include "monetisation/Economy/InventoryItemManager.h"
#include "monetisation/Economy/MutationHistoryManager.h"
#include "monetisation/Economy/ProductManager.h"
#include "monetisation/Economy/SpecialOfferManager.h"

namespace Engine {
class Preferences;
}

namespace TNMarket {

class MarketManager : public IMarketManager {
public:
    /// `preferences` holds the journal (none: the process-wide store); `journalLinks` replace
    /// the journal's ways out (tests).
    explicit MarketManager(Engine::Preferences* preferences = nullptr,
                           MutationHistoryManager::Links journalLinks = {});

    void Initialise(IDelegate* marketDelegate) override;
    void SetAnalyticsHandler(TNAnalytics::IAnalyticsHandler* analyticsHandler) override;

    std::int64_t GetBalanceForCurrency(const std::string& currencyCode) override;
    bool CanAffordProduct(Product* product) override;
    void DoCurrencyTransaction(const std::string& currencyCode, std::int32_t amount,
                               const std::string& description) override;
    bool HasPurchasedProduct(Product* product) override;
    bool HasPurchasedProductWithClientID(const std::string& clientId) override;
    Product* GetProductWithClientID(const std::string& clientId) override;
    Product* GetProductWithCode(const std::string& code) override;
    void BuyProduct(Product* product, PurchaseCallback onFinished) override;
    void TryToShowSpecialOfferAtLocation(const std::string& location,
                                         bool allowOverOtherPopups) override;

    ProductManager& Products() { return *m_productManager; }
    BankManager& Bank() { return *m_bankManager; }
    InventoryItemManager& Inventory() { return *m_inventoryItemManager; }
    MutationHistoryManager& Journal() { return *m_mutationHistoryManager; }
    SpecialOfferManager& SpecialOffers() { return *m_specialOfferManager; }

private:
    std::unique_ptr<ProductManager> m_productManager;
    std::unique_ptr<BankManager> m_bankManager;
    std::unique_ptr<InventoryItemManager> m_inventoryItemManager;
    std::unique_ptr<MutationHistoryManager> m_mutationHistoryManager;
    std::unique_ptr<SpecialOfferManager> m_specialOfferManager;
    IDelegate* m_delegate = nullptr;
};

}  // namespace TNMarket
