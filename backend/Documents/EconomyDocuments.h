#pragma once
// The economy's backend documents: the player's bank and inventory, the currency list, the
// item catalogue with its groups, categories and rarities, the product catalogue with its
// categories and special offers, and the journal's acknowledgement. They are only ever read from
// the backend: no key is uploadable, and every member starts at its type's zero (none for texts,
// arrays, records and tables).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "settings/ServerObjectDocument.h"

namespace TNServer::Requests {

/// Object type "bank": the server's acknowledged balance per currency code (64-bit, so a balance
/// beyond 32 bits is read as it is).
class Bank : public ServerObjectDocument {
public:
    Dictionary<std::int64_t> balances;
    void AddMappings() override;
};

/// Object type "purchase_rule"; nested in currencies and items, so it has no header keys.
class PurchaseRule : public ServerObjectDocument {
public:
    Text productCode;
    std::int32_t multiplier = 0;
    std::int32_t quantity = 0;
    void AddMappings() override;
};

/// Object type "currency".
class Currency : public ServerObjectDocument {
public:
    Array<std::shared_ptr<PurchaseRule>> purchaseRules;
    Text name;
    Text plural;
    Text code;
    std::int32_t giftedAtRegistration = 0;
    Text imageUrl;
    void AddMappings() override;
};

/// Object type "base_inventory": the server's count per item code.
class Inventory : public ServerObjectDocument {
public:
    Text playerID;
    Dictionary<std::int64_t> balances;
    void AddMappings() override;
};

/// Object type "inventory_item_category".
class InventoryCategory : public ServerObjectDocument {
public:
    Text name;
    Text code;
    void AddMappings() override;
};

/// Object type "inventory_group".
class InventoryGroup : public ServerObjectDocument {
public:
    Text name;
    Text description;
    Text code;
    Text imageURL;
    /// Filled by no key.
    bool consumable = false;
    void AddMappings() override;
};

/// Object type "inventory_item".
class InventoryItem : public ServerObjectDocument {
public:
    Text name;
    Text description;
    bool consumable = false;
    /// Object id of the item's InventoryCategory.
    Text categoryID;
    Text groupId;
    Text imageURL;
    /// The key of the inventory balances.
    Text code;
    Text clientID;
    std::int32_t maxQuantity = 0;
    Array<std::shared_ptr<PurchaseRule>> purchaseRules;
    /// Object id of the item's ItemRarity.
    Text itemRarityID;
    void AddMappings() override;
};

/// Object type "item_rarity".
class ItemRarity : public ServerObjectDocument {
public:
    Text name;
    Text description;
    Text code;
    float weight = 0.f;
    std::int32_t payback = 0;
    void AddMappings() override;
};

/// Object type "mutation_history_data": the highest journal index the backend has applied.
class MutationHistoryData : public ServerObjectDocument {
public:
    std::int32_t currentMutationIndex = 0;
    void AddMappings() override;
};

/// Object type "product".
class Product : public ServerObjectDocument {
public:
    class Cost : public ServerObjectBase {
    public:
        std::int32_t value = 0;
        Text relatedObjectType;
        /// The currency the price is in.
        Text relatedCode;
        Text id;
        void AddMappings() override;
    };
    class SideEffect : public ServerObjectBase {
    public:
        std::int32_t quantity = 0;
        Text relatedObjectType;
        /// The inventory item (or currency) granted.
        Text relatedCode;
        Text relatedObjectID;
        void AddMappings() override;
    };
    class Descriptions : public ServerObjectBase {
    public:
        Text description1;
        Text description2;
        Text description3;
        Text description4;
        Text bannerText1;
        Text bannerText2;
        Text rosetteText1;
        Text rosetteText2;
        void AddMappings() override;
    };
    class ExtraData : public ServerObjectBase {
    public:
        Text costUrl;
        bool costFacebookShare = false;
        bool costFacebookInvite = false;
        bool costFacebookLike = false;
        bool costTwitterFollow = false;
        std::int32_t costChallengeCount = 0;
        std::int32_t costPointCount = 0;
        std::int32_t costStarCount = 0;
        std::int32_t rewardVideoRequirement = 0;
        std::int32_t levelUnlockRequirement = 0;
        void AddMappings() override;
    };

    Text clientID;
    bool consumable = false;
    bool active = false;
    Text code;
    Text name;
    Text imageUrl;
    Text currencyCode;
    Text priceCountry;
    Text description;
    Text description2;
    Text description3;
    /// Object id of the product's ProductCategory.
    Text category;
    Text subcategory;
    Text productType;
    std::int32_t order = 0;
    Array<std::shared_ptr<Cost>> costs;
    Array<std::shared_ptr<SideEffect>> sideEffects;
    std::shared_ptr<ExtraData> extraData;
    std::shared_ptr<Descriptions> descriptions;
    bool showInShop = false;
    /// Display price text kept in memory; not read from the document.
    std::string localizedPrice;

    void AddMappings() override;
};

/// Object type "product_category".
class ProductCategory : public ServerObjectDocument {
public:
    Text name;
    Text code;
    void AddMappings() override;
};

/// Object type "product_special_offer".
class ProductSpecialOffer : public ServerObjectDocument {
public:
    class Trigger : public ServerObjectBase {
    public:
        Text conditionType;
        std::int64_t value = 0;
        void AddMappings() override;
    };

    Text productCode;
    Text oldProductCode;
    Text categoryID;
    Text imageURL;
    Text title;
    Text subtitle;
    Text body;
    Text currentPricingDescriptor;
    Text previousPricingDescriptor;
    Array<Text> locations;
    Array<std::shared_ptr<Trigger>> triggers;
    std::int32_t repeatCount = 0;
    /// Milliseconds.
    std::int64_t cooldownTimer = 0;
    std::int32_t cooldownSessions = 0;
    std::int32_t cooldownBoots = 0;

    void AddMappings() override;
};

class InventoryExtensions {
public:
    /// The inventory's balance of `itemCode`; 0 without an inventory, a table or an entry.
    static std::int64_t GetInventoryItemBalance(const Inventory* inventory,
                                                const std::string& itemCode);
};

class ProductExtensions {
public:
    /// The price: the first cost's value; -1 when the product has no cost (never affordable).
    static std::int32_t GetCost(const Product* product);
    /// The first cost's currency code; "" when the product has no cost.
    static std::string GetCostCurrency(const Product* product);
    /// The granted item codes, one per side effect that names one, in order.
    static std::vector<std::string> GetInventoryItemCodes(const Product* product);
    /// The quantity granted of `currencyCode` over all side effects; 0 when none grants it.
    static std::int32_t GetCurrencyQuantity(const Product* product,
                                            const std::string& currencyCode);
};

}  // namespace TNServer::Requests
