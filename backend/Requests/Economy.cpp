/*
 * Builds and queues the economy's requests. The listings share one builder that differs by
 * endpoint and cache searches, while the purchase and the journal upload are POSTs built on their
 * own. Each sending method pairs a Build method, which only fills in data, with Queue, which hands
 * the result and its callbacks to the request queue. The same options object serves both steps:
 * its arguments go into the request, its group id and cache timeout go to the queue.
 */
#include "backend/Requests/Economy.h"

#include "backend/Requests/RequestQueueing.h"

namespace TNServer::Requests {

using TNCore::Utils::JsonList;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

namespace {
// Common form of the GET listings. The hit search describes the documents that make up the list
// itself, the helper searches those that accompany it. UpdateArgs is virtual, so options of a
// derived class write their own arguments through this base reference too.
Request Listing(const char* endpoint, const std::optional<CacheSearchCriteria>& hitSearch,
                const std::vector<CacheSearchCriteria>& helperSearches,
                const BaseOptions& options) {
    Request request;
    request.method = "GET";
    request.endpoint = endpoint;
    request.cacheToDisk = true;
    request.hitCacheSearch = hitSearch;
    request.helperCacheSearch = helperSearches;
    options.UpdateArgs(request.requestData.args);
    return request;
}

// Takes the group id and cache timeout from the options because the request has no fields for
// them. A missing group id is passed as an empty string. The callbacks are moved on, so each is
// handed over exactly once.
void Queue(const Request& request, const BaseOptions& options,
           IBackendClient::ErrorCallback onError, IBackendClient::ResponseCallback onSuccess,
           IBackendClient::ResponseCallback onCache) {
    AddRequest(request, options.requestGroupId.value_or(""), std::move(onError),
               std::move(onSuccess), std::move(onCache), options.cacheTimeOut);
}
}  // namespace

Request Economy::BuildGetBank(const std::optional<CacheSearchCriteria>& hitSearch,
                              const std::vector<CacheSearchCriteria>& helperSearches,
                              const BaseOptions& options) {
    Request request = Listing("bank", hitSearch, helperSearches, options);
    // Set after Listing, which leaves the flag at false; of the listings, just the bank and the
    // inventory are queued and answered while requests are frozen.
    request.ignoreFrozenRequestsFlag = true;
    return request;
}

Request Economy::BuildGetInventory(const std::optional<CacheSearchCriteria>& hitSearch,
                                   const std::vector<CacheSearchCriteria>& helperSearches,
                                   const BaseOptions& options) {
    Request request = Listing("inventory", hitSearch, helperSearches, options);
    request.ignoreFrozenRequestsFlag = true;
    return request;
}

Request Economy::BuildGetInventoryItems(const std::optional<CacheSearchCriteria>& hitSearch,
                                        const std::vector<CacheSearchCriteria>& helperSearches,
                                        const BaseOptions& options) {
    return Listing("inventory-items", hitSearch, helperSearches, options);
}

// Currencies have no accompanying documents, so the helper list is empty.
Request Economy::BuildGetCurrencies(const std::optional<CacheSearchCriteria>& hitSearch,
                                    const BaseOptions& options) {
    return Listing("currencies", hitSearch, {}, options);
}

// Uses the same endpoint as ProductRequests::BuildGetProducts but passes no helper searches; use
// that one when the answer also needs documents of another class, such as product categories.
Request Economy::BuildGetProducts(const std::optional<CacheSearchCriteria>& hitSearch,
                                  const BaseOptions& options) {
    return Listing("products", hitSearch, {}, options);
}

// The product code and the action become path segments: code "gems" gives
// "products/gems/purchase". The code is therefore not among the arguments, which hold just what
// the options write. cacheToDisk keeps its default of false, unlike in the listings.
Request Economy::BuildRequestPurchase(const std::string& productCode, const BaseOptions& options) {
    Request request;
    request.method = "POST";
    request.endpoint = "products";
    request.uriObject = productCode;
    request.action = std::string("purchase");
    request.ignoreFrozenRequestsFlag = true;
    options.UpdateArgs(request.requestData.args);
    return request;
}

void Economy::GetBank(const std::optional<CacheSearchCriteria>& hitSearch,
                      const std::vector<CacheSearchCriteria>& helperSearches,
                      const BaseOptions& options, IBackendClient::ErrorCallback onError,
                      IBackendClient::ResponseCallback onSuccess,
                      IBackendClient::ResponseCallback onCache) {
    Queue(BuildGetBank(hitSearch, helperSearches, options), options, std::move(onError),
          std::move(onSuccess), std::move(onCache));
}

void Economy::GetInventory(const std::optional<CacheSearchCriteria>& hitSearch,
                           const std::vector<CacheSearchCriteria>& helperSearches,
                           const BaseOptions& options, IBackendClient::ErrorCallback onError,
                           IBackendClient::ResponseCallback onSuccess,
                           IBackendClient::ResponseCallback onCache) {
    Queue(BuildGetInventory(hitSearch, helperSearches, options), options, std::move(onError),
          std::move(onSuccess), std::move(onCache));
}

void Economy::GetInventoryItems(const std::optional<CacheSearchCriteria>& hitSearch,
                                const std::vector<CacheSearchCriteria>& helperSearches,
                                const BaseOptions& options, IBackendClient::ErrorCallback onError,
                                IBackendClient::ResponseCallback onSuccess,
                                IBackendClient::ResponseCallback onCache) {
    Queue(BuildGetInventoryItems(hitSearch, helperSearches, options), options, std::move(onError),
          std::move(onSuccess), std::move(onCache));
}

void Economy::GetCurrencies(const std::optional<CacheSearchCriteria>& hitSearch,
                            const BaseOptions& options, IBackendClient::ErrorCallback onError,
                            IBackendClient::ResponseCallback onSuccess,
                            IBackendClient::ResponseCallback onCache) {
    Queue(BuildGetCurrencies(hitSearch, options), options, std::move(onError), std::move(onSuccess),
          std::move(onCache));
}

void Economy::GetProducts(const std::optional<CacheSearchCriteria>& hitSearch,
                          const BaseOptions& options, IBackendClient::ErrorCallback onError,
                          IBackendClient::ResponseCallback onSuccess,
                          IBackendClient::ResponseCallback onCache) {
    Queue(BuildGetProducts(hitSearch, options), options, std::move(onError), std::move(onSuccess),
          std::move(onCache));
}

// Passes no cache callback, as a purchase has to be carried out by the backend and has no cached
// form.
void Economy::RequestPurchase(const std::string& productCode, const BaseOptions& options,
                              IBackendClient::ErrorCallback onError,
                              IBackendClient::ResponseCallback onSuccess) {
    Queue(BuildRequestPurchase(productCode, options), options, std::move(onError),
          std::move(onSuccess), nullptr);
}

// GetProductsOptions adds nothing to BaseOptions, so the arguments are the same as for the other
// listings.
Request ProductRequests::BuildGetProducts(const std::optional<CacheSearchCriteria>& hitSearch,
                                          const std::vector<CacheSearchCriteria>& helperSearches,
                                          const GetProductsOptions& options) {
    return Listing("products", hitSearch, helperSearches, options);
}

void ProductRequests::GetProducts(const std::optional<CacheSearchCriteria>& hitSearch,
                                  const std::vector<CacheSearchCriteria>& helperSearches,
                                  const GetProductsOptions& options,
                                  IBackendClient::ErrorCallback onError,
                                  IBackendClient::ResponseCallback onSuccess,
                                  IBackendClient::ResponseCallback onCache) {
    Queue(BuildGetProducts(hitSearch, helperSearches, options), options, std::move(onError),
          std::move(onSuccess), std::move(onCache));
}

// Turns the journal entries into the upload's argument table, in the order of m_data. For example,
// a BANK entry with index 7, amount -50 and key "gold" becomes a table with mutation_index 7,
// object_type "bank" and parameters holding amount -50 and currency_code "gold".
void PartialOnlineData::PartialOnlineDataOptions::UpdateArgs(JsonTable& args) const {
    // The base arguments come along as well, so an upload also carries limit and sort_by unless
    // the caller clears or changes them.
    BaseOptions::UpdateArgs(args);
    JsonList queue;
    queue.reserve(m_data.size());
    for (const Mutation& m : m_data) {
        // This one test picks both the name of the key field and the object type text, which keeps
        // the two in step. Every type other than BANK is written as inventory, so a new ObjectType
        // value needs its own case here.
        const bool bank = m.objectType == Mutation::ObjectType::BANK;
        JsonTable parameters;
        parameters.Set("type", JsonValue(m.type));
        parameters.Set("amount", JsonValue(m.amount));
        // The key is present even without a description; a default JsonValue stands for null.
        parameters.Set("description", m.description ? JsonValue(*m.description) : JsonValue());
        parameters.Set(bank ? "currency_code" : "item_code", JsonValue(m.objectKey));
        JsonTable entry;
        entry.Set("mutation_index", JsonValue(m.mutationIndex));
        entry.Set("object_type", JsonValue(bank ? "bank" : "base_inventory"));
        // The parameters are moved into the entry, so they must be complete by this point.
        entry.Set("parameters", JsonValue(std::move(parameters)));
        queue.emplace_back(std::move(entry));
    }
    // Written even when there are no entries, as an empty list. It uses Set directly, so the check
    // in BaseOptions that keeps an earlier value does not apply to this key.
    args.Set("queue", JsonValue(std::move(queue)));
    // None leaves the key out, whereas a list that is given but empty is sent as an empty list.
    if (m_returnedTypes) {
        JsonList types;
        for (const std::string& t : *m_returnedTypes) types.emplace_back(t);
        args.Set("returned_object_types", JsonValue(std::move(types)));
    }
}

// Neither a cache search nor cached document ids are set, so nothing here lets a cached document
// answer the upload.
Request PartialOnlineData::Build(const PartialOnlineDataOptions& options) {
    Request request;
    request.method = "POST";
    request.endpoint = ENDPOINT;
    request.cacheToDisk = false;
    options.UpdateArgs(request.requestData.args);
    return request;
}

void PartialOnlineData::SendPartialOnlineData(const PartialOnlineDataOptions& options,
                                              IBackendClient::ErrorCallback onError,
                                              IBackendClient::ResponseCallback onSuccess) {
    Queue(Build(options), options, std::move(onError), std::move(onSuccess), nullptr);
}

}  // namespace TNServer::Requests
