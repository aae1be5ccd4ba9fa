#pragma once
// The item catalogue the backend defines (items, groups, categories, rarities) and the player's
// inventory: whether the player owns an item or a product, and granting a product's items when
// it is bought. Counts are the backend's inventory document plus the journal's unacknowledged
// inventory entries. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/Requests/EconomyServers.h"

namespace TNServer {
class ResponseObjectHandler;
}
namespace TNServer::Requests {
class Player;
}

namespace TNMarket {

class MutationHistoryManager;

class InventoryItemManager : public TNServer::Requests::InventoryServer::IDelegate {
public:
    using InventoryItem = TNServer::Requests::InventoryItem;
    using InventoryGroup = TNServer::Requests::InventoryGroup;
    using InventoryCategory = TNServer::Requests::InventoryCategory;
    using ItemRarity = TNServer::Requests::ItemRarity;
    using Product = TNServer::Requests::Product;

    InventoryItemManager() = default;
    ~InventoryItemManager() override;
    InventoryItemManager(const InventoryItemManager&) = delete;
    InventoryItemManager& operator=(const InventoryItemManager&) = delete;

    /// Keeps the journal, requests the catalogue and then the inventory (cache time-out 0), and
    /// asks again for a new player.
    void Initialise(MutationHistoryManager* mutationHistoryManager);
    void HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>& player);

    bool HasInventory() const { return m_responseObjectHandler != nullptr; }
    std::shared_ptr<TNServer::Requests::Inventory> GetInventoryObjectFromCache() const;
    /// Takes an answer holding an inventory document (a journal acknowledgement) while no
    /// inventory answer has arrived.
    void AdoptAnswerIfNone(const TNServer::ResponseObjectHandler& answer);

    /// Owned when every item its side effects name is owned; never for a product that names
    /// none.
    bool HasPurchasedProduct(const Product* product) const;
    /// The backend's count and the journal's sum are tested apart: either not 0 owns it.
    bool PlayerOwnsItemCode(const std::string& code) const;
    bool GetPlayerOwnsInventoryItem(const InventoryItem* item) const;
    /// The backend's count plus the journal's sum (saturating).
    std::int64_t GetPlayerInventoryQuantityOfInventoryItem(const InventoryItem* item) const;
    std::int64_t GetQuantityOfItemCode(const std::string& code) const;

    std::shared_ptr<InventoryItem> GetInventoryItem(const std::string& code) const;
    const std::vector<std::shared_ptr<InventoryItem>>& GetInventoryItems() const {
        return m_inventoryItems;
    }
    std::shared_ptr<InventoryItem> GetInventoryItemWithClientID(const std::string& clientId) const;
    std::vector<std::shared_ptr<InventoryItem>> GetInventoryItemsByCategory(
        const std::string& categoryCode) const;
    std::vector<std::shared_ptr<InventoryItem>> GetInventoryItemsByRarity(
        const std::string& rarityCode) const;
    /// "" when no category has the id.
    std::string GetCategoryCode(const std::string& categoryObjectId) const;
    std::shared_ptr<ItemRarity> GetInventoryItemRarietyWithID(const std::string& objectId) const;
    std::shared_ptr<ItemRarity> GetInventoryItemRarietyWithClientID(
        const std::string& clientId) const;
    std::shared_ptr<InventoryGroup> GetInventoryItemGroupWithGroupID(
        const std::string& groupId) const;

    /// The journal the grants go to; none before Initialise.
    MutationHistoryManager* Journal() const { return m_mutationHistoryManager; }
    /// Records one inventory change per side effect of the product.
    void PurchaseInventoryItemsFromProduct(const Product* product);

    void InventorySuccess(const TNServer::ResponseObjectHandler& answer) override;
    void InventoryCacheSuccess(const TNServer::ResponseObjectHandler& answer) override;
    void FailedInventory() override {}
    void SetInventoryItems(const std::vector<std::shared_ptr<InventoryItem>>& items,
                           const std::vector<std::shared_ptr<InventoryGroup>>& groups,
                           const std::vector<std::shared_ptr<InventoryCategory>>& categories,
                           const std::vector<std::shared_ptr<ItemRarity>>& rarities) override;
    void FailedInventoryItems() override {}

private:
    std::unique_ptr<TNServer::Requests::InventoryServer> m_inventoryServer;
    std::vector<std::shared_ptr<InventoryItem>> m_inventoryItems;
    std::map<std::string, std::shared_ptr<InventoryItem>> m_inventoryItemsByCode;
    std::map<std::string, std::shared_ptr<InventoryGroup>> m_inventoryGroups;
    std::map<std::string, std::shared_ptr<InventoryCategory>> m_inventoryCategories;
    std::vector<std::shared_ptr<ItemRarity>> m_itemRarities;
    std::shared_ptr<TNServer::ResponseObjectHandler> m_responseObjectHandler;
    MutationHistoryManager* m_mutationHistoryManager = nullptr;
    bool m_subscribed = false;
};

}  // namespace TNMarket
