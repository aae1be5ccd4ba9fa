/*
 * Keeps the item catalogue in lookup tables that each catalogue answer replaces as a whole, and
 * answers ownership and quantity questions from the held inventory answer together with the
 * journal's pending sums. Granting a product writes journal entries only; the counts change
 * because the next read includes them. Initialise has to supply the journal first: until then
 * grants do nothing and reads show the backend's counts alone.
 */
#include "monetisation/Economy/InventoryItemManager.h"

#include <set>

#include "backend/ResponseObjectHandler.h"
#include "backend/ServerEvents.h"
#include "engine/io/Log.h"
#include "monetisation/Economy/DocumentText.h"
#include "monetisation/Economy/MarketEvents.h"
#include "monetisation/Economy/MutationHistoryManager.h"
#include "monetisation/Economy/Saturating.h"

namespace TNMarket {

using TNServer::Requests::Inventory;
using TNServer::Requests::ProductExtensions;

InventoryItemManager::~InventoryItemManager() {
    if (m_subscribed)
        TNServer::ServerEvents::NewPlayer.Remove(this, &InventoryItemManager::HandleNewPlayer);
}

void InventoryItemManager::Initialise(MutationHistoryManager* mutationHistoryManager) {
    // Borrowed, not owned: ownership and quantity reads go through this pointer, so the journal
    // must outlive them.
    m_mutationHistoryManager = mutationHistoryManager;
    m_inventoryServer = std::make_unique<TNServer::Requests::InventoryServer>(this);
    m_inventoryServer->GetInventoryItems(0);
    m_inventoryServer->GetInventory(0);
    // The requests above are repeated by a second Initialise, the registration is not.
    if (!m_subscribed) {
        TNServer::ServerEvents::NewPlayer.Add(this, &InventoryItemManager::HandleNewPlayer);
        m_subscribed = true;
    }
}

void InventoryItemManager::HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>&) {
    if (!m_inventoryServer) return;
    m_inventoryServer->GetInventoryItems(0);
    m_inventoryServer->GetInventory(0);
}

std::shared_ptr<Inventory> InventoryItemManager::GetInventoryObjectFromCache() const {
    if (!m_responseObjectHandler) return nullptr;
    if (auto inventory = m_responseObjectHandler->GetHitFromIndex<Inventory>(0)) return inventory;
    return m_responseObjectHandler->GetHelperObject<Inventory>();
}

void InventoryItemManager::AdoptAnswerIfNone(const TNServer::ResponseObjectHandler& answer) {
    // Documents that came with an acknowledgement only fill a gap; an inventory that can already
    // be read stays.
    if (GetInventoryObjectFromCache()) return;
    auto copy = std::make_shared<TNServer::ResponseObjectHandler>(answer);
    if (copy->GetHitFromIndex<Inventory>(0) || copy->GetHelperObject<Inventory>())
        m_responseObjectHandler = std::move(copy);
}

bool InventoryItemManager::PlayerOwnsItemCode(const std::string& code) const {
    const auto inventory = GetInventoryObjectFromCache();
    // Testing the two parts apart differs from testing their sum: with 2 from the backend and -2
    // in the journal the item still counts as owned, although GetQuantityOfItemCode gives 0.
    if (TNServer::Requests::InventoryExtensions::GetInventoryItemBalance(inventory.get(), code) !=
        0)
        return true;
    // The cast is needed because GetInventoryMutation is not const: it remembers the sum of a code
    // the first time it is asked.
    return m_mutationHistoryManager && const_cast<MutationHistoryManager*>(m_mutationHistoryManager)
                                               ->GetInventoryMutation(code) != 0;
}

std::int64_t InventoryItemManager::GetQuantityOfItemCode(const std::string& code) const {
    const auto inventory = GetInventoryObjectFromCache();
    const std::int64_t server =
        TNServer::Requests::InventoryExtensions::GetInventoryItemBalance(inventory.get(), code);
    const std::int64_t journal = m_mutationHistoryManager
                                     ? const_cast<MutationHistoryManager*>(m_mutationHistoryManager)
                                           ->GetInventoryMutation(code)
                                     : 0;
    // Unlike the market's currency balance, this total is not clamped at 0, so a pending -3 on a
    // backend count of 1 reads as -2.
    return SaturatingAdd(server, journal);
}

bool InventoryItemManager::HasPurchasedProduct(const Product* product) const {
    if (!product) return false;
    const std::vector<std::string> codes = ProductExtensions::GetInventoryItemCodes(product);
    // Without this test the loop below would find nothing missing and report a product without
    // items as owned.
    if (codes.empty()) return false;
    for (const std::string& code : codes) {
        if (!PlayerOwnsItemCode(code)) return false;
    }
    return true;
}

bool InventoryItemManager::GetPlayerOwnsInventoryItem(const InventoryItem* item) const {
    return item && PlayerOwnsItemCode(TextOf(item->code));
}

std::int64_t InventoryItemManager::GetPlayerInventoryQuantityOfInventoryItem(
    const InventoryItem* item) const {
    return item ? GetQuantityOfItemCode(TextOf(item->code)) : 0;
}

std::shared_ptr<InventoryItemManager::InventoryItem> InventoryItemManager::GetInventoryItem(
    const std::string& code) const {
    auto it = m_inventoryItemsByCode.find(code);
    return it == m_inventoryItemsByCode.end() ? nullptr : it->second;
}

std::shared_ptr<InventoryItemManager::InventoryItem>
InventoryItemManager::GetInventoryItemWithClientID(const std::string& clientId) const {
    // Entries need no null test, as SetInventoryItems drops null items; the first match in the
    // answer's order wins.
    for (const auto& item : m_inventoryItems) {
        if (TextOf(item->clientID) == clientId) return item;
    }
    return nullptr;
}

std::vector<std::shared_ptr<InventoryItemManager::InventoryItem>>
InventoryItemManager::GetInventoryItemsByCategory(const std::string& categoryCode) const {
    std::vector<std::shared_ptr<InventoryItem>> out;
    // Items refer to their category by object id, so the code is turned into an id first. An
    // unknown code gives an empty list.
    auto category = m_inventoryCategories.find(categoryCode);
    if (category == m_inventoryCategories.end()) return out;
    const std::string& id = TextOf(category->second->objectID);
    for (const auto& item : m_inventoryItems) {
        if (TextOf(item->categoryID) == id) out.push_back(item);
    }
    return out;
}

std::vector<std::shared_ptr<InventoryItemManager::InventoryItem>>
InventoryItemManager::GetInventoryItemsByRarity(const std::string& rarityCode) const {
    std::vector<std::shared_ptr<InventoryItem>> out;
    const ItemRarity* rarity = nullptr;
    for (const auto& r : m_itemRarities) {
        // The loop runs to its end, so of several rarities with the same code the last one counts.
        if (r && TextOf(r->code) == rarityCode) rarity = r.get();
    }
    if (!rarity) return out;
    const std::string& id = TextOf(rarity->objectID);
    for (const auto& item : m_inventoryItems) {
        if (TextOf(item->itemRarityID) == id) out.push_back(item);
    }
    return out;
}

std::string InventoryItemManager::GetCategoryCode(const std::string& categoryObjectId) const {
    // The map is keyed by code, so finding a category by its object id means walking through it.
    for (const auto& [code, category] : m_inventoryCategories) {
        if (TextOf(category->objectID) == categoryObjectId) return code;
    }
    return {};
}

std::shared_ptr<InventoryItemManager::ItemRarity>
InventoryItemManager::GetInventoryItemRarietyWithID(const std::string& objectId) const {
    for (const auto& r : m_itemRarities) {
        if (r && TextOf(r->objectID) == objectId) return r;
    }
    return nullptr;
}

std::shared_ptr<InventoryItemManager::ItemRarity>
InventoryItemManager::GetInventoryItemRarietyWithClientID(const std::string& clientId) const {
    for (const auto& item : m_inventoryItems) {
        if (TextOf(item->clientID) != clientId) continue;
        // A matching item whose rarity is unknown is passed over, and a later item with the same
        // client id may still supply one.
        if (auto rarity = GetInventoryItemRarietyWithID(TextOf(item->itemRarityID))) return rarity;
    }
    return nullptr;
}

std::shared_ptr<InventoryItemManager::InventoryGroup>
InventoryItemManager::GetInventoryItemGroupWithGroupID(const std::string& groupId) const {
    auto it = m_inventoryGroups.find(groupId);
    return it == m_inventoryGroups.end() ? nullptr : it->second;
}

void InventoryItemManager::PurchaseInventoryItemsFromProduct(const Product* product) {
    if (!product || !product->sideEffects || !m_mutationHistoryManager) return;
    for (const auto& effect : *product->sideEffects) {
        if (!effect) continue;
        // Each effect makes its own entry, since inventory entries are not merged: effects of 5
        // and 3 on one code give two entries and a pending sum of 8. A quantity of 0 records
        // nothing.
        m_mutationHistoryManager->DoInventoryTransaction(TextOf(effect->relatedCode),
                                                         effect->quantity);
    }
}

void InventoryItemManager::InventorySuccess(const TNServer::ResponseObjectHandler& answer) {
    // The answer is held before the event is raised, so a listener that reads a count sees the new
    // document.
    m_responseObjectHandler = std::make_shared<TNServer::ResponseObjectHandler>(answer);
    MarketEvents::SendInventoryFetchedEvent();
}

void InventoryItemManager::InventoryCacheSuccess(const TNServer::ResponseObjectHandler& answer) {
    m_responseObjectHandler = std::make_shared<TNServer::ResponseObjectHandler>(answer);
}

void InventoryItemManager::SetInventoryItems(
    const std::vector<std::shared_ptr<InventoryItem>>& items,
    const std::vector<std::shared_ptr<InventoryGroup>>& groups,
    const std::vector<std::shared_ptr<InventoryCategory>>& categories,
    const std::vector<std::shared_ptr<ItemRarity>>& rarities) {
    // The old catalogue goes entirely, even if the new lists are empty. Item pointers handed out
    // earlier stay valid through shared ownership, but the list behind GetInventoryItems changes
    // under whoever holds the reference.
    m_inventoryItems.clear();
    m_inventoryItemsByCode.clear();
    for (const auto& item : items) {
        if (!item) continue;
        m_inventoryItems.push_back(item);
        // For a repeated code the map keeps the first item, while the list above holds them all.
        m_inventoryItemsByCode.emplace(TextOf(item->code), item);
    }
    m_inventoryGroups.clear();
    for (const auto& group : groups) {
        if (group) m_inventoryGroups.emplace(TextOf(group->objectID), group);
    }
    m_inventoryCategories.clear();
    std::set<std::string> categoryIds;
    for (const auto& category : categories) {
        if (!category) continue;
        m_inventoryCategories.emplace(TextOf(category->code), category);
        // The id is noted even when the code was already taken, so items of such a category draw
        // no warning below.
        categoryIds.insert(TextOf(category->objectID));
    }
    // An item naming a category the answer does not hold stays in the catalogue (it is still
    // owned and counted); it is only listed under no category.
    for (const auto& item : m_inventoryItems) {
        const std::string& id = TextOf(item->categoryID);
        // An item without a category id is not reported.
        if (!id.empty() && !categoryIds.count(id))
            Engine::Log::Warning("inventory: item \"" + TextOf(item->code) +
                                 "\" names unknown category \"" + id + "\"");
    }
    // Null entries are kept here, unlike in the other tables, which is why the rarity lookups test
    // each one.
    m_itemRarities = rarities;
    // Raised last, so listeners find all four tables from the same answer.
    MarketEvents::SendInventoryItemsFetchedEvent();
}

}  // namespace TNMarket
