/*
 * Connects the economy requests to the delegates of the bank, inventory and product servers. Each
 * call builds options and cache searches, then wraps the delegate's methods with Answer and
 * Failure before queueing. Those wrappers hold the server's shared delegate cell weakly, so
 * outcomes that arrive after the server is destroyed are ignored. Answers are passed on whole or
 * first unpacked into typed lists.
 */
#include "backend/Requests/EconomyServers.h"

#include "backend/Requests/Economy.h"
#include "backend/ResponseObjectHandler.h"

namespace TNServer::Requests {

namespace {

// Wraps a delegate call as a response callback. D is deduced from the cell, so `call` receives the
// delegate by reference. The call is skipped when the cell is gone or holds a null delegate.
template <class D, class F>
IBackendClient::ResponseCallback Answer(const std::shared_ptr<D*>& alive, F call) {
    std::weak_ptr<D*> target = alive;
    return [target, call](const ResponseObjectHandler& answer) {
        if (auto d = target.lock(); d && *d) call(**d, answer);
    };
}

// Counterpart of Answer for errors; the error table is dropped, so delegates learn that a request
// failed but not why.
template <class D, class F>
IBackendClient::ErrorCallback Failure(const std::shared_ptr<D*>& alive, F call) {
    std::weak_ptr<D*> target = alive;
    return [target, call](const TNCore::Utils::JsonTable&) {
        if (auto d = target.lock(); d && *d) call(**d);
    };
}

// Collects the hits as T in answer order, one entry per hit, so positions match the hit indexes.
template <class T>
std::vector<std::shared_ptr<T>> HitsAs(const ResponseObjectHandler& answer) {
    std::vector<std::shared_ptr<T>> out;
    for (int i = 0; i < answer.GetNumHits(); ++i) out.push_back(answer.GetHitFromIndex<T>(i));
    return out;
}

// The group id lets the queue tell which server instance a request came from.
BaseOptions Options(const std::string& group, std::int32_t cacheTimeOut) {
    BaseOptions options;
    options.requestGroupId = group;
    options.cacheTimeOut = cacheTimeOut;
    return options;
}

}  // namespace

BankServer::BankServer(IDelegate* delegate)
    : BaseServer("TNServer.Requests.BankServer"), m_alive(std::make_shared<IDelegate*>(delegate)) {}

// Cached and fresh answers go to separate delegate methods, so the delegate can treat them
// differently.
void BankServer::GetBank(std::int32_t cacheTimeOut) {
    Economy::GetBank(
        CacheSearchCriteria::Of<Bank>(), {CacheSearchCriteria::Of<Bank>()},
        Options(GetRequestGroup(), cacheTimeOut),
        Failure(m_alive, [](IDelegate& d) { d.GetBankFail(); }),
        Answer(m_alive, [](IDelegate& d, const ResponseObjectHandler& a) { d.GetBankSuccess(a); }),
        Answer(m_alive,
               [](IDelegate& d, const ResponseObjectHandler& a) { d.GetBankCacheSuccess(a); }));
}

void BankServer::GetCurrencies() {
    BaseOptions options;
    options.cacheTimeOut = 0;
    // One callback serves both the success and the cache slot, so the delegate cannot tell a
    // cached list from a fresh one and must accept being given the list more than once.
    auto deliver = Answer(m_alive, [](IDelegate& d, const ResponseObjectHandler& a) {
        d.GetCurrenciesSuccess(HitsAs<Currency>(a));
    });
    Economy::GetCurrencies(CacheSearchCriteria::Of<Currency>(), options,
                           Failure(m_alive, [](IDelegate& d) { d.GetCurrenciesFail(); }), deliver,
                           deliver);
}

InventoryServer::InventoryServer(IDelegate* delegate)
    : BaseServer("TNServer.Requests.InventoryServer"),
      m_alive(std::make_shared<IDelegate*>(delegate)) {}

void InventoryServer::GetInventory(std::int32_t cacheTimeOut) {
    Economy::GetInventory(
        CacheSearchCriteria::Of<Inventory>(), {CacheSearchCriteria::Of<Inventory>()},
        Options(GetRequestGroup(), cacheTimeOut),
        Failure(m_alive, [](IDelegate& d) { d.FailedInventory(); }),
        Answer(m_alive,
               [](IDelegate& d, const ResponseObjectHandler& a) { d.InventorySuccess(a); }),
        Answer(m_alive,
               [](IDelegate& d, const ResponseObjectHandler& a) { d.InventoryCacheSuccess(a); }));
}

void InventoryServer::GetInventoryItems(std::int32_t cacheTimeOut) {
    // Items are the answer's hits, while groups, categories and rarities are its helper objects.
    // The helper searches below name the same three classes, so a cached answer can supply them
    // too; keep both lists in step.
    auto deliver = Answer(m_alive, [](IDelegate& d, const ResponseObjectHandler& a) {
        d.SetInventoryItems(HitsAs<InventoryItem>(a), a.GetHelperObjects<InventoryGroup>(),
                            a.GetHelperObjects<InventoryCategory>(),
                            a.GetHelperObjects<ItemRarity>());
    });
    Economy::GetInventoryItems(
        CacheSearchCriteria::Of<InventoryItem>(),
        {CacheSearchCriteria::Of<InventoryGroup>(), CacheSearchCriteria::Of<InventoryCategory>(),
         CacheSearchCriteria::Of<ItemRarity>()},
        Options(GetRequestGroup(), cacheTimeOut),
        Failure(m_alive, [](IDelegate& d) { d.FailedInventoryItems(); }), deliver, deliver);
}

ProductServer::ProductServer(IDelegate* delegate)
    : BaseServer("TNServer.Requests.ProductServer"),
      m_alive(std::make_shared<IDelegate*>(delegate)) {}

void ProductServer::GetProducts(std::int32_t cacheTimeOut) {
    // Built by hand because Options returns a BaseOptions, which does not convert to the derived
    // type GetProducts takes.
    ProductRequests::GetProductsOptions options;
    options.requestGroupId = GetRequestGroup();
    options.cacheTimeOut = cacheTimeOut;
    ProductRequests::GetProducts(
        CacheSearchCriteria::Of<Product>(), {CacheSearchCriteria::Of<ProductCategory>()}, options,
        Failure(m_alive, [](IDelegate& d) { d.GetProductsFail(); }),
        Answer(m_alive,
               [](IDelegate& d, const ResponseObjectHandler& a) { d.GetProductsSuccess(a); }),
        Answer(m_alive,
               [](IDelegate& d, const ResponseObjectHandler& a) { d.GetProductsCacheSuccess(a); }));
}

}  // namespace TNServer::Requests
