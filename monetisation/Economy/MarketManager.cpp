/*
 * Builds the economy's managers, joins them through callbacks and forwards calls to them. The
 * product manager reaches affordability, charging and balances through this object, so it needs no
 * link to the bank or the journal. A currency change goes only into the journal and shows in the
 * next balance read, which adds the bank's figure and the pending sum. Acknowledgements travel the
 * other way, from the journal to the bank and inventory managers and then to the caller's own
 * handler.
 */
#include "monetisation/Economy/MarketManager.h"

#include "backend/Documents/EconomyDocuments.h"
#include "monetisation/Economy/Saturating.h"

namespace TNMarket {

using TNServer::Requests::ProductExtensions;

MarketManager::MarketManager(Engine::Preferences* preferences,
                             MutationHistoryManager::Links journalLinks) {
    // The callbacks capture this, so the market manager must stay at its address while the product
    // manager lives.
    m_productManager = std::make_unique<ProductManager>(ProductManager::Links{
        [this](Product* p) { return CanAffordProduct(p); },
        [this](const std::string& code, std::int32_t amount, const std::string& description) {
            DoCurrencyTransaction(code, amount, description);
        },
        [this](const std::string& code) { return GetBalanceForCurrency(code); }});
    m_bankManager = std::make_unique<BankManager>();
    m_inventoryItemManager = std::make_unique<InventoryItemManager>();
    // Taken out before its slot is overwritten, so the caller's handler still runs, after both
    // adoptions.
    auto onAcknowledgement = std::move(journalLinks.onAcknowledgement);
    journalLinks.onAcknowledgement =
        [this, onAcknowledgement](const TNServer::ResponseObjectHandler& answer) {
            // Before any bank or inventory answer, the documents the acknowledgement returned
            // are the backend's values; without them the acknowledged changes would read as 0.
            m_bankManager->AdoptAnswerIfNone(answer);
            m_inventoryItemManager->AdoptAnswerIfNone(answer);
            if (onAcknowledgement) onAcknowledgement(answer);
        };
    m_mutationHistoryManager =
        std::make_unique<MutationHistoryManager>(preferences, std::move(journalLinks));
    m_specialOfferManager = std::make_unique<SpecialOfferManager>();
}

void MarketManager::Initialise(IDelegate* marketDelegate) {
    m_delegate = marketDelegate;
    // The journal loads its stored entries first, so balances read when the bank or inventory
    // answers arrive already include the pending changes.
    m_mutationHistoryManager->Initialise();
    m_bankManager->Initialise();
    m_inventoryItemManager->Initialise(m_mutationHistoryManager.get());
    m_specialOfferManager->Initialise(m_productManager.get(), m_delegate);
    m_productManager->Initialise(m_inventoryItemManager.get(), m_specialOfferManager.get());
}

void MarketManager::SetAnalyticsHandler(TNAnalytics::IAnalyticsHandler* analyticsHandler) {
    m_productManager->SetAnalyticsHandler(analyticsHandler);
}

std::int64_t MarketManager::GetBalanceForCurrency(const std::string& currencyCode) {
    const std::int64_t total =
        SaturatingAdd(m_bankManager->GetCurrencyBalance(currencyCode),
                      m_mutationHistoryManager->GetBankMutation(currencyCode));
    // Only the sum is clamped: -20 from the bank and 50 pending give 30, where clamping each part
    // would give 50. With 100 and -130 the result is 0.
    return total < 0 ? 0 : total;
}

bool MarketManager::CanAffordProduct(Product* product) {
    if (!product) return false;
    const std::string currency = ProductExtensions::GetCostCurrency(product);
    // A product without a cost currency counts as not affordable, whatever its cost.
    if (currency.empty()) return false;
    return GetBalanceForCurrency(currency) >= ProductExtensions::GetCost(product);
}

void MarketManager::DoCurrencyTransaction(const std::string& currencyCode, std::int32_t amount,
                                          const std::string& description) {
    // The balance is not checked here. A charge beyond it is recorded in full and later gains fill
    // the gap first: 10, then -30, reads 0, and a gain of 25 makes it 5.
    m_mutationHistoryManager->DoBankTransaction(currencyCode, amount, description);
}

bool MarketManager::HasPurchasedProduct(Product* product) {
    return m_inventoryItemManager->HasPurchasedProduct(product);
}

bool MarketManager::HasPurchasedProductWithClientID(const std::string& clientId) {
    Product* product = m_productManager->GetProductWithClientID(clientId);
    return product && HasPurchasedProduct(product);
}

Product* MarketManager::GetProductWithClientID(const std::string& clientId) {
    return m_productManager->GetProductWithClientID(clientId);
}

Product* MarketManager::GetProductWithCode(const std::string& code) {
    return m_productManager->GetProductWithCode(code);
}

void MarketManager::BuyProduct(Product* product, PurchaseCallback onFinished) {
    m_productManager->BuyProduct(product, std::move(onFinished));
}

void MarketManager::TryToShowSpecialOfferAtLocation(const std::string& location,
                                                    bool allowOverOtherPopups) {
    (void)m_specialOfferManager->TryShowSpecialOfferAtLocation(location, allowOverOtherPopups);
}

}  // namespace TNMarket
