/*
 * Binds the backend's JSON keys to the members of the economy documents and answers common
 * questions about inventories and products. Each AddMappings pairs key texts with member pointers;
 * top-level documents first call the ServerObjectDocument version for the shared header, while
 * nested records list only their own keys. The helpers at the end read the filled members and
 * accept null documents and missing arrays, returning a fallback instead of failing. Key texts are
 * plain strings that the compiler cannot check against the backend, so a typing slip shows up only
 * at run time.
 */
#include "backend/Documents/EconomyDocuments.h"

namespace TNServer::Requests {

// The balances are one dictionary keyed by currency code, so a new currency needs no new mapping
// here.
void Bank::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("balances", &Bank::balances);
}

void PurchaseRule::AddMappings() {
    // Nested inside other documents: no header.
    AddMapping("product_code", &PurchaseRule::productCode);
    AddMapping("multiplier", &PurchaseRule::multiplier);
    AddMapping("quantity", &PurchaseRule::quantity);
}

void Currency::AddMappings() {
    ServerObjectDocument::AddMappings();
    // Each array element is a PurchaseRule record with mappings of its own; InventoryItem uses the
    // same record under the same key.
    AddMapping("purchase_rules", &Currency::purchaseRules);
    AddMapping("name", &Currency::name);
    AddMapping("plural", &Currency::plural);
    AddMapping("code", &Currency::code);
    AddMapping("gifted_at_registration", &Currency::giftedAtRegistration);
    AddMapping("image_url", &Currency::imageUrl);
}

void Inventory::AddMappings() {
    ServerObjectDocument::AddMappings();
    // Keyed by the item's code, not by its object id. GetInventoryItemBalance depends on this.
    AddMapping("balances", &Inventory::balances);
    AddMapping("player_id", &Inventory::playerID);
}

void InventoryCategory::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("name", &InventoryCategory::name);
    AddMapping("code", &InventoryCategory::code);
}

// The consumable member has no mapping here, so it keeps its default of false; the flag that is
// read from the backend is the one on InventoryItem.
void InventoryGroup::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("name", &InventoryGroup::name);
    AddMapping("description", &InventoryGroup::description);
    AddMapping("code", &InventoryGroup::code);
    AddMapping("image_url", &InventoryGroup::imageURL);
}

void InventoryItem::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("name", &InventoryItem::name);
    AddMapping("description", &InventoryItem::description);
    AddMapping("consumable", &InventoryItem::consumable);
    AddMapping("client_id", &InventoryItem::clientID);
    // The category, group and rarity are held as ids only. Finding the record behind one is left
    // to the caller, as nothing here links them.
    AddMapping("item_category_id", &InventoryItem::categoryID);
    AddMapping("inventory_group_id", &InventoryItem::groupId);
    AddMapping("image_url", &InventoryItem::imageURL);
    AddMapping("code", &InventoryItem::code);
    AddMapping("purchase_rules", &InventoryItem::purchaseRules);
    AddMapping("max_quantity", &InventoryItem::maxQuantity);
    AddMapping("item_rarity_id", &InventoryItem::itemRarityID);
}

void ItemRarity::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("name", &ItemRarity::name);
    AddMapping("description", &ItemRarity::description);
    AddMapping("code", &ItemRarity::code);
    // The weight is a float while payback next to it is a whole number; the member's type decides
    // how the key is mapped.
    AddMapping("weight", &ItemRarity::weight);
    AddMapping("payback", &ItemRarity::payback);
}

void MutationHistoryData::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("current_mutation_index", &MutationHistoryData::currentMutationIndex);
}

// A cost is a plain nested record based on ServerObjectBase, so there is no document header to add
// and "id" is mapped here by hand.
void Product::Cost::AddMappings() {
    AddMapping("value", &Cost::value);
    AddMapping("related_object_type", &Cost::relatedObjectType);
    AddMapping("related_code", &Cost::relatedCode);
    AddMapping("id", &Cost::id);
}

void Product::SideEffect::AddMappings() {
    AddMapping("quantity", &SideEffect::quantity);
    // The type and code together describe what is granted. The ProductExtensions helpers look at
    // the code alone.
    AddMapping("related_object_type", &SideEffect::relatedObjectType);
    AddMapping("related_code", &SideEffect::relatedCode);
    AddMapping("related_object_id", &SideEffect::relatedObjectID);
}

void Product::Descriptions::AddMappings() {
    AddMapping("description_1", &Descriptions::description1);
    AddMapping("description_2", &Descriptions::description2);
    AddMapping("description_3", &Descriptions::description3);
    AddMapping("description_4", &Descriptions::description4);
    AddMapping("banner_text_1", &Descriptions::bannerText1);
    AddMapping("banner_text_2", &Descriptions::bannerText2);
    AddMapping("rosette_text_1", &Descriptions::rosetteText1);
    AddMapping("rosette_text_2", &Descriptions::rosetteText2);
}

void Product::ExtraData::AddMappings() {
    AddMapping("cost_url", &ExtraData::costUrl);
    AddMapping("cost_facebook_share", &ExtraData::costFacebookShare);
    AddMapping("cost_facebook_invite", &ExtraData::costFacebookInvite);
    AddMapping("cost_facebook_like", &ExtraData::costFacebookLike);
    AddMapping("cost_twitter_follow", &ExtraData::costTwitterFollow);
    AddMapping("cost_challenge_count", &ExtraData::costChallengeCount);
    AddMapping("cost_point_count", &ExtraData::costPointCount);
    AddMapping("cost_star_count", &ExtraData::costStarCount);
    // This key and the next are in camel case, unlike their neighbours, and must stay spelled that
    // way to match the document.
    AddMapping("rewardVideoRequirement", &ExtraData::rewardVideoRequirement);
    AddMapping("levelUnlockRequirement", &ExtraData::levelUnlockRequirement);
}

// Maps the product's flat fields along with its nested costs, side effects, extra data and
// descriptions, which bring their own AddMappings. The member localizedPrice is left out on
// purpose of the mapping, since its text does not come from the document.
void Product::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("client_id", &Product::clientID);
    AddMapping("consumable", &Product::consumable);
    AddMapping("active", &Product::active);
    AddMapping("code", &Product::code);
    AddMapping("name", &Product::name);
    AddMapping("image_url", &Product::imageUrl);
    AddMapping("currencyCode", &Product::currencyCode);
    AddMapping("priceCountry", &Product::priceCountry);
    AddMapping("description", &Product::description);
    // "description_2" and "description_3" also occur inside the nested "descriptions" record. They
    // are separate values at separate levels, and neither fills the other.
    AddMapping("description_2", &Product::description2);
    AddMapping("description_3", &Product::description3);
    AddMapping("category_id", &Product::category);
    AddMapping("sub_category", &Product::subcategory);
    AddMapping("product_type", &Product::productType);
    AddMapping("order", &Product::order);
    AddMapping("costs", &Product::costs);
    AddMapping("side_effects", &Product::sideEffects);
    AddMapping("extra_data", &Product::extraData);
    AddMapping("descriptions", &Product::descriptions);
    AddMapping("show_in_shop", &Product::showInShop);
}

void ProductCategory::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("name", &ProductCategory::name);
    AddMapping("code", &ProductCategory::code);
}

// The value is 64-bit, so a trigger can compare against numbers beyond the 32-bit range.
void ProductSpecialOffer::Trigger::AddMappings() {
    AddMapping("condition_type", &Trigger::conditionType);
    AddMapping("value", &Trigger::value);
}

void ProductSpecialOffer::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("product_code", &ProductSpecialOffer::productCode);
    AddMapping("old_product_code", &ProductSpecialOffer::oldProductCode);
    AddMapping("category_id", &ProductSpecialOffer::categoryID);
    AddMapping("image_url", &ProductSpecialOffer::imageURL);
    AddMapping("title", &ProductSpecialOffer::title);
    AddMapping("subtitle", &ProductSpecialOffer::subtitle);
    AddMapping("body", &ProductSpecialOffer::body);
    AddMapping("current_pricing_descriptor", &ProductSpecialOffer::currentPricingDescriptor);
    AddMapping("previous_pricing_descriptor", &ProductSpecialOffer::previousPricingDescriptor);
    // Locations are bare texts, whereas each entry of "triggers" is a record that maps its own two
    // keys.
    AddMapping("locations", &ProductSpecialOffer::locations);
    AddMapping("triggers", &ProductSpecialOffer::triggers);
    AddMapping("repeat_count", &ProductSpecialOffer::repeatCount);
    AddMapping("cooldown_timer", &ProductSpecialOffer::cooldownTimer);
    AddMapping("cooldown_sessions", &ProductSpecialOffer::cooldownSessions);
    AddMapping("cooldown_boots", &ProductSpecialOffer::cooldownBoots);
}

// Looks the code up in the balance table. A result of 0 can mean an entry of 0 or no entry at all,
// so it cannot be used to tell whether the server listed the item.
std::int64_t InventoryExtensions::GetInventoryItemBalance(const Inventory* inventory,
                                                          const std::string& itemCode) {
    if (!inventory || !inventory->balances) return 0;
    const std::int64_t* balance = inventory->balances->Find(itemCode);
    return balance ? *balance : 0;
}

namespace {
// Gives the first entry of the cost list, or null when the product, the list or that entry itself
// is missing. The pointer is borrowed: it stays usable only while the product keeps that cost, so
// callers copy what they need and do not store it.
const Product::Cost* FirstCost(const Product* product) {
    if (!product || !product->costs || product->costs->empty()) return nullptr;
    return product->costs->front().get();
}
}  // namespace

// Further costs in the list are ignored. The -1 keeps "no price" apart from a real price of 0, so
// check for a negative result before subtracting it from a balance.
std::int32_t ProductExtensions::GetCost(const Product* product) {
    const Product::Cost* cost = FirstCost(product);
    return cost ? cost->value : -1;
}

// Reads the same first cost as GetCost, so amount and currency belong together. A cost that names
// no code also gives an empty string.
std::string ProductExtensions::GetCostCurrency(const Product* product) {
    const Product::Cost* cost = FirstCost(product);
    return cost && cost->relatedCode ? *cost->relatedCode : std::string();
}

std::vector<std::string> ProductExtensions::GetInventoryItemCodes(const Product* product) {
    std::vector<std::string> codes;
    if (!product || !product->sideEffects) return codes;
    for (const auto& effect : *product->sideEffects) {
        // Effects are not filtered by type or merged: a product granting "gold", "sword" and
        // "sword" again returns all three codes, the currency included. Null entries and effects
        // without a code are skipped, so positions may not match those in sideEffects.
        if (effect && effect->relatedCode) codes.push_back(*effect->relatedCode);
    }
    return codes;
}

// Adds up the matching effects instead of stopping at the first. With effects of 100 gold, 5 gems
// and 50 gold, asking for "gold" gives 150 and "gems" gives 5. The comparison is exact, including
// upper and lower case.
std::int32_t ProductExtensions::GetCurrencyQuantity(const Product* product,
                                                    const std::string& currencyCode) {
    std::int32_t total = 0;
    if (!product || !product->sideEffects) return total;
    for (const auto& effect : *product->sideEffects) {
        if (effect && effect->relatedCode && *effect->relatedCode == currencyCode)
            total += effect->quantity;
    }
    return total;
}

}  // namespace TNServer::Requests
