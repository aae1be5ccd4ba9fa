/*
 * Balance, product and purchase calls go to one market manager, fetched again for each call. If it
 * is missing, questions answer 0, false or null and actions do nothing, so a caller cannot tell a
 * missing market from an empty balance or an unknown product. Products are passed as raw pointers,
 * and nothing here copies or deletes them.
 */
#pragma once
// Access to the market; each operation forwards to the manager operation of the same name.

#include <cstdint>
#include <string>

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/IMarketManager.h"

namespace TNCore {

class Revovavo::MarketAccess {
public:
    explicit MarketAccess(TNMarket::IMarketManager* marketManager)
        : m_marketManager(marketManager) {}

    /// The balance, 0 without the market.
    std::int64_t GetBalanceForCurrency(const std::string& currencyCode) {
        auto* m = m_marketManager.Get();
        return m ? m->GetBalanceForCurrency(currencyCode) : 0;
    }
    // The product goes to the manager untested, null included. False also covers a missing market,
    // so it does not prove that the balance is too low.
    bool CanAffordProduct(TNMarket::Product* product) {
        auto* m = m_marketManager.Get();
        return m && m->CanAffordProduct(product);
    }
    // The amount is 32-bit although balances are 64-bit: a change of 3,000,000,000 does not fit in
    // one call, whose largest amount is 2,147,483,647. No result comes back, even when the market
    // is missing.
    void DoCurrencyTransaction(const std::string& currencyCode, std::int32_t amount,
                               const std::string& description) {
        if (auto* m = m_marketManager.Get())
            m->DoCurrencyTransaction(currencyCode, amount, description);
    }
    bool HasPurchasedProduct(TNMarket::Product* product) {
        auto* m = m_marketManager.Get();
        return m && m->HasPurchasedProduct(product);
    }
    bool HasPurchasedProductWithClientID(const std::string& clientId) {
        auto* m = m_marketManager.Get();
        return m && m->HasPurchasedProductWithClientID(clientId);
    }
    // Null must be tested before the product is used, since a missing market gives it for any id.
    TNMarket::Product* GetProductWithClientID(const std::string& clientId) {
        auto* m = m_marketManager.Get();
        return m ? m->GetProductWithClientID(clientId) : nullptr;
    }
    TNMarket::Product* GetProductWithCode(const std::string& code) {
        auto* m = m_marketManager.Get();
        return m ? m->GetProductWithCode(code) : nullptr;
    }
    /// Without the market nothing is bought and the callback is not called.
    void BuyProduct(TNMarket::Product* product,
                    TNMarket::IMarketManager::PurchaseCallback onFinished) {
        if (auto* m = m_marketManager.Get()) m->BuyProduct(product, std::move(onFinished));
    }
    void TryToShowSpecialOfferAtLocation(const std::string& location, bool allowOverOtherPopups) {
        if (auto* m = m_marketManager.Get())
            m->TryToShowSpecialOfferAtLocation(location, allowOverOtherPopups);
    }

private:
    ServiceHandle<TNMarket::IMarketManager> m_marketManager;
};

}  // namespace TNCore
