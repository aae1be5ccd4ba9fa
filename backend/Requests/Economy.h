#pragma once
// The economy's requests: the bank, inventory, item, currency and product listings, the soft
// purchase, and the journal upload on "partial-online-data" with its wire form of entries.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/IBackendClient.h"
#include "backend/Request.h"
#include "backend/Requests/BaseOptions.h"

namespace TNServer::Requests {

class Economy {
public:
    /// GET "bank", sent also while requests are frozen, kept on disk.
    static Request BuildGetBank(const std::optional<CacheSearchCriteria>& hitSearch,
                                const std::vector<CacheSearchCriteria>& helperSearches,
                                const BaseOptions& options);
    /// GET "inventory", sent also while requests are frozen, kept on disk.
    static Request BuildGetInventory(const std::optional<CacheSearchCriteria>& hitSearch,
                                     const std::vector<CacheSearchCriteria>& helperSearches,
                                     const BaseOptions& options);
    /// GET "inventory-items", kept on disk.
    static Request BuildGetInventoryItems(const std::optional<CacheSearchCriteria>& hitSearch,
                                          const std::vector<CacheSearchCriteria>& helperSearches,
                                          const BaseOptions& options);
    /// GET "currencies", kept on disk.
    static Request BuildGetCurrencies(const std::optional<CacheSearchCriteria>& hitSearch,
                                      const BaseOptions& options);
    /// GET "products", kept on disk.
    static Request BuildGetProducts(const std::optional<CacheSearchCriteria>& hitSearch,
                                    const BaseOptions& options);
    /// POST "products/<code>/purchase", sent also while requests are frozen.
    static Request BuildRequestPurchase(const std::string& productCode, const BaseOptions& options);

    static void GetBank(const std::optional<CacheSearchCriteria>& hitSearch,
                        const std::vector<CacheSearchCriteria>& helperSearches,
                        const BaseOptions& options, IBackendClient::ErrorCallback onError,
                        IBackendClient::ResponseCallback onSuccess,
                        IBackendClient::ResponseCallback onCache);
    static void GetInventory(const std::optional<CacheSearchCriteria>& hitSearch,
                             const std::vector<CacheSearchCriteria>& helperSearches,
                             const BaseOptions& options, IBackendClient::ErrorCallback onError,
                             IBackendClient::ResponseCallback onSuccess,
                             IBackendClient::ResponseCallback onCache);
    static void GetInventoryItems(const std::optional<CacheSearchCriteria>& hitSearch,
                                  const std::vector<CacheSearchCriteria>& helperSearches,
                                  const BaseOptions& options, IBackendClient::ErrorCallback onError,
                                  IBackendClient::ResponseCallback onSuccess,
                                  IBackendClient::ResponseCallback onCache);
    static void GetCurrencies(const std::optional<CacheSearchCriteria>& hitSearch,
                              const BaseOptions& options, IBackendClient::ErrorCallback onError,
                              IBackendClient::ResponseCallback onSuccess,
                              IBackendClient::ResponseCallback onCache);
    static void GetProducts(const std::optional<CacheSearchCriteria>& hitSearch,
                            const BaseOptions& options, IBackendClient::ErrorCallback onError,
                            IBackendClient::ResponseCallback onSuccess,
                            IBackendClient::ResponseCallback onCache);
    static void RequestPurchase(const std::string& productCode, const BaseOptions& options,
                                IBackendClient::ErrorCallback onError,
                                IBackendClient::ResponseCallback onSuccess);
};

class ProductRequests {
public:
    class GetProductsOptions : public BaseOptions {};

    /// GET "products", kept on disk.
    static Request BuildGetProducts(const std::optional<CacheSearchCriteria>& hitSearch,
                                    const std::vector<CacheSearchCriteria>& helperSearches,
                                    const GetProductsOptions& options);
    static void GetProducts(const std::optional<CacheSearchCriteria>& hitSearch,
                            const std::vector<CacheSearchCriteria>& helperSearches,
                            const GetProductsOptions& options,
                            IBackendClient::ErrorCallback onError,
                            IBackendClient::ResponseCallback onSuccess,
                            IBackendClient::ResponseCallback onCache);
};

class PartialOnlineData {
public:
    static inline const char* const ENDPOINT = "partial-online-data";

    /// One journal entry as uploaded: a bank change ("currency_code") or an inventory change
    /// ("item_code").
    struct Mutation {
        enum class ObjectType : std::int32_t { BANK = 0, INVENTORY = 1 };
        std::int32_t mutationIndex = 0;
        std::int32_t amount = 0;
        std::string type;
        /// None is sent as JSON null.
        std::optional<std::string> description;
        ObjectType objectType = ObjectType::BANK;
        /// The currency code or the item code.
        std::string objectKey;
    };

    class PartialOnlineDataOptions : public BaseOptions {
    public:
        PartialOnlineDataOptions(std::vector<Mutation> data,
                                 std::optional<std::vector<std::string>> returnedTypes)
            : m_data(std::move(data)), m_returnedTypes(std::move(returnedTypes)) {}
        std::vector<Mutation> m_data;
        std::optional<std::vector<std::string>> m_returnedTypes;
        /// The base arguments, then "queue" (one table per entry) and, when given,
        /// "returned_object_types".
        void UpdateArgs(TNCore::Utils::JsonTable& args) const override;
    };

    /// POST "partial-online-data", never kept on disk.
    static Request Build(const PartialOnlineDataOptions& options);
    static void SendPartialOnlineData(const PartialOnlineDataOptions& options,
                                      IBackendClient::ErrorCallback onError,
                                      IBackendClient::ResponseCallback onSuccess);
};

}  // namespace TNServer::Requests
