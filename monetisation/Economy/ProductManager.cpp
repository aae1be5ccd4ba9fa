/*
 * Keeps the product catalogue the backend sends and sells its products for soft currency. A
 * catalogue answer, fresh or cached, goes through SetCatalogue, which replaces the categories and
 * products and hands the special offers on; the lookups then search that list. BuyProduct queues
 * orders and settles them one after another, granting items through the inventory manager and
 * taking the price through the links. Initialise has to run before products can be requested,
 * since it creates the server object that delivers the answers.
 */
#include "monetisation/Economy/ProductManager.h"

#include <optional>

#include "backend/ResponseObjectHandler.h"
#include "backend/ServerEvents.h"
#include "core/Locator/MarketAccess.h"
#include "core/Revovavo.h"
#include "engine/io/Log.h"
#include "monetisation/Economy/DocumentText.h"
#include "monetisation/Economy/InventoryItemManager.h"
#include "monetisation/Economy/MutationHistoryManager.h"
#include "monetisation/Economy/SpecialOfferManager.h"

namespace TNMarket {

using TNServer::Requests::ProductCategory;
using TNServer::Requests::ProductExtensions;
using TNServer::Requests::ProductSpecialOffer;

namespace {

// Fills only the links the caller left empty, so a caller can replace one and keep the rest. Each
// default looks the market up when called, not when built, so the market may appear later. Without
// a market nothing is affordable, and a purchase ends as CANNOT_AFFORD before any item is granted.
ProductManager::Links DefaultLinks(ProductManager::Links links) {
    if (!links.canAfford) {
        links.canAfford = [](Product* product) {
            auto* market = TNCore::Revovavo::Instance().Market();
            return market && market->CanAffordProduct(product);
        };
    }
    if (!links.doCurrencyTransaction) {
        links.doCurrencyTransaction = [](const std::string& code, std::int32_t amount,
                                         const std::string& description) {
            if (auto* market = TNCore::Revovavo::Instance().Market())
                market->DoCurrencyTransaction(code, amount, description);
        };
    }
    if (!links.getBalance) {
        links.getBalance = [](const std::string& code) -> std::int64_t {
            auto* market = TNCore::Revovavo::Instance().Market();
            return market ? market->GetBalanceForCurrency(code) : 0;
        };
    }
    return links;
}

}  // namespace

ProductManager::ProductManager(Links links) : m_links(DefaultLinks(std::move(links))) {}

ProductManager::~ProductManager() {
    if (m_subscribed)
        TNServer::ServerEvents::NewPlayer.Remove(this, &ProductManager::HandleNewPlayer);
}

void ProductManager::Initialise(InventoryItemManager* inventoryItemManager,
                                SpecialOfferManager* specialOfferManager) {
    // Both managers are set before the request goes out, because SetCatalogue passes the offers on
    // only when it has a special offer manager.
    m_inventoryItemManager = inventoryItemManager;
    m_specialOfferManager = specialOfferManager;
    m_productServer = std::make_unique<TNServer::Requests::ProductServer>(this);
    GetServerProducts(0);
    // The flag keeps a repeated Initialise from adding the handler twice, and tells the destructor
    // whether there is one to remove.
    if (!m_subscribed) {
        TNServer::ServerEvents::NewPlayer.Add(this, &ProductManager::HandleNewPlayer);
        m_subscribed = true;
    }
}

void ProductManager::HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>&) {
    GetServerProducts(0);
}

void ProductManager::GetServerProducts(std::int32_t cacheTimeOut) {
    if (m_productServer) m_productServer->GetProducts(cacheTimeOut);
}

// Returns the first match in catalogue order, or null. The manager keeps ownership of the product.
Product* ProductManager::GetProductWithCode(const std::string& code) const {
    for (const auto& p : m_peltoProducts) {
        if (TextOf(p->code) == code) return p.get();
    }
    return nullptr;
}

Product* ProductManager::GetProductWithClientID(const std::string& clientId) const {
    for (const auto& p : m_peltoProducts) {
        if (TextOf(p->clientID) == clientId) return p.get();
    }
    return nullptr;
}

std::vector<Product*> ProductManager::GetAllShopProducts(bool includeInactive) const {
    std::vector<Product*> out;
    for (const auto& p : m_peltoProducts) {
        if (p->showInShop && (p->active || includeInactive)) out.push_back(p.get());
    }
    return out;
}

std::vector<Product*> ProductManager::GetAllShopProducts(const std::string& categoryCode,
                                                         bool includeInactive) const {
    std::vector<Product*> out;
    for (Product* p : GetAllShopProducts(includeInactive)) {
        // A product refers to its category by object ID, the key of this map, while callers pass
        // the category's code. A product whose category is unknown is left out.
        auto category = m_productCategories.find(TextOf(p->category));
        if (category != m_productCategories.end() && TextOf(category->second->code) == categoryCode)
            out.push_back(p);
    }
    return out;
}

void ProductManager::BuyProduct(Product* product, PurchaseCallback onFinished) {
    if (!product) return;
    m_orders.push_back({product, std::move(onFinished)});
    // A call made inside a running purchase waits for it: the loop below buys it next.
    if (m_purchaseInProgress) return;
    while (!m_orders.empty()) {
        Order order = std::move(m_orders.front());
        // The order leaves the queue before it runs, so a callback may call BuyProduct again: no
        // purchase is in progress then, and the nested call drains the same queue itself.
        m_orders.pop_front();
        const PurchaseResult result = BuyWithSoftCurrency(order.product);
        if (result == PurchaseResult::NONE || !order.callback) continue;
        // The callback gets a null product only for CANNOT_AFFORD; on ERROR it still gets the
        // product.
        order.callback(result == PurchaseResult::CANNOT_AFFORD ? nullptr : order.product, result);
    }
}

ProductManager::PurchaseResult ProductManager::BuyWithSoftCurrency(Product* product) {
    const std::int32_t cost = ProductExtensions::GetCost(product);
    const std::string currency = ProductExtensions::GetCostCurrency(product);
    if (!currency.empty() && cost < 0) {
        // A negative price would pay the buyer.
        Engine::Log::Error("products: \"" + TextOf(product->code) + "\" has a negative cost");
        return PurchaseResult::ERROR;
    }
    if (!m_links.canAfford(product)) return PurchaseResult::CANNOT_AFFORD;
    m_purchaseInProgress = product;
    {
        // The items and their debit are stored and uploaded as one change.
        std::optional<MutationHistoryManager::Hold> hold;
        if (MutationHistoryManager* journal =
                m_inventoryItemManager ? m_inventoryItemManager->Journal() : nullptr)
            hold.emplace(*journal);
        if (m_inventoryItemManager)
            m_inventoryItemManager->PurchaseInventoryItemsFromProduct(product);
        // The sign makes it a debit: a cost of 250 is passed as -250. The hold ends with this
        // block, before the purchase is marked finished and the callback runs.
        m_links.doCurrencyTransaction(currency, -cost, TextOf(product->name));
    }
    m_purchaseInProgress = nullptr;
    return PurchaseResult::SUCCESS;
}

void ProductManager::GetProductsSuccess(const TNServer::ResponseObjectHandler& answer) {
    SetCatalogue(answer);
}

void ProductManager::GetProductsCacheSuccess(const TNServer::ResponseObjectHandler& answer) {
    SetCatalogue(answer);
}

void ProductManager::SetCatalogue(const TNServer::ResponseObjectHandler& answer) {
    m_productCategories.clear();
    for (const auto& category : answer.GetHelperObjects<ProductCategory>()) {
        // With a duplicate object ID the first category stays, as emplace does not overwrite.
        if (category) m_productCategories.emplace(TextOf(category->objectID), category);
    }
    // Old products are moved aside rather than destroyed, because queued orders and earlier
    // lookups hold plain pointers to them.
    for (auto& p : m_peltoProducts) m_retiredProducts.push_back(std::move(p));
    m_peltoProducts.clear();
    if (m_specialOfferManager)
        m_specialOfferManager->SetSpecialOffers(answer.GetHelperObjects<ProductSpecialOffer>());
    for (int i = 0; i < answer.GetNumHits(); ++i) {
        if (auto product = answer.GetHitFromIndex<Product>(i))
            m_peltoProducts.push_back(std::move(product));
    }
}

}  // namespace TNMarket
