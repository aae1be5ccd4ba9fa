// The feature documents as the backend sends them: registered by object type, read into their
// classes with their keys, and the small readers over them.

#include <fstream>
#include <sstream>

#include "BackendTestSupport.h"
#include "backend/Documents/CrossPromotionDocuments.h"
#include "backend/Documents/EconomyDocuments.h"
#include "backend/Documents/GDPRConsentRecord.h"
#include "backend/Documents/Player.h"
#include "backend/ResponseObjectHandler.h"
#include "support/SourcePaths.h"

using namespace BackendTest;
using namespace TNServer::Requests;
using TNServer::ResponseObjectHandler;

namespace {

// Feeds JSON through the same reader that turns backend answers into objects. Read takes a whole
// answer, ReadOne wraps the fields of one document into such an answer and hands back its typed
// hit.
class FeatureDocumentTest : public BackendFixture {
protected:
    // Uses EXPECT because a function that returns a value cannot use ASSERT. A failed read is
    // reported with its reason and gives null, which callers have to check before they go on.
    std::shared_ptr<ResponseObjectHandler> Read(const std::string& json) {
        TNServer::RecordResult error = TNServer::RecordResult::Ok();
        auto a =
            ResponseObjectHandler::FromResources(Parse(json), server->GetServerCache(), &error);
        EXPECT_TRUE(a) << error.Describe();
        return a;
    }
    template <class T>
    std::shared_ptr<T> ReadOne(const std::string& type, const std::string& fields) {
        // A fresh id each time: the cache keeps the first copy of an id that is not newer.
        const std::string id = "d" + std::to_string(++m_next);
        // The id appears both under "hits" and in "order", so the document is hit 0 of an answer
        // with a single hit.
        auto a = Read("{\"hits\": {\"" + id + "\": " + Doc(type, id, 1, fields) +
                      "}, \"order\": [\"" + id + "\"]}");
        // The hit is null when the answer could not be read or the document is not a T. The
        // failure is reported here, and the tests assert on the pointer before using its fields.
        auto doc = a ? a->GetHitFromIndex<T>(0) : nullptr;
        EXPECT_TRUE(doc) << type;
        if (doc) {
            EXPECT_TRUE(doc->Populate()) << type;
        }
        return doc;
    }
    // Counts up before use, so ids run d1, d2 and so on. GoogleTest builds a new fixture for each
    // test, which starts the count again.
    int m_next = 0;
};

// Pins the registration order as well as the names: a type added, removed or moved has to be
// changed in this list too.
TEST_F(FeatureDocumentTest, TheFrameworkRegistersItsTypesInOrderAfterTheGames) {
    const std::vector<std::string> names = TNServer::ServerObjectFactory::RegisteredNames();
    const std::vector<std::string> framework = {"player",
                                                "game",
                                                "product",
                                                "bank",
                                                "currency",
                                                "product_category",
                                                "inventory_item",
                                                "base_inventory",
                                                "inventory_group",
                                                "inventory_item_category",
                                                "purchase_rule",
                                                "item_rarity",
                                                "mutation_history_data",
                                                "product_special_offer",
                                                "cross_promotion_ad",
                                                "cross_promotion_location",
                                                "gdpr_consent_record"};
    // This has to be an ASSERT, because the next line steps three names past the beginning and
    // would run off the end of a shorter list. Those three are the types registered ahead of the
    // framework's.
    ASSERT_EQ(names.size(), 3 + framework.size());
    EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.end()), framework);
    // The registry is checked in both directions, from name to class here and from class to name
    // below. The common base class has no name of its own, so its lookup comes back empty.
    EXPECT_TRUE(std::dynamic_pointer_cast<Bank>(
        TNServer::ServerObjectFactory::CreateInstance(std::string("bank"))));
    EXPECT_EQ(TNServer::ServerObjectFactory::GetObjectType(typeid(Bank)), "bank");
    EXPECT_EQ(TNServer::ServerObjectFactory::GetObjectType(typeid(GDPRConsentRecord)),
              "gdpr_consent_record");
    EXPECT_FALSE(
        TNServer::ServerObjectFactory::GetObjectType(typeid(TNServer::ServerObjectDocument)));
}

// The last active time, 1700000000999, is far beyond the 32-bit limit of 2147483647, so a narrower
// field would show up here as a wrong number.
TEST_F(FeatureDocumentTest, APlayerReadsEveryKeyAndItsAcquisitions) {
    auto p = ReadOne<Player>(
        "player",
        "\"country\": \"GB\", \"push_notification_token\": \"tok\", \"status\": \"active\", "
        "\"last_active\": 1700000000999, \"player_type\": \"regular_player\", "
        "\"acquisition\": [{\"status\": \"organic\", \"source\": \"store\", \"source_hash\": "
        "\"s\", "
        "\"campaign\": \"c\", \"campaign_hash\": \"h\"}], \"record_analytics\": true, "
        "\"advertising_id\": \"AD\", \"vendor_id\": \"V\", \"pristine_player\": true, "
        "\"facebook_business_token\": \"fb\"");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->country, "GB");
    EXPECT_EQ(p->pushNotificationToken, "tok");
    EXPECT_EQ(p->lastActive, 1700000000999);
    EXPECT_EQ(p->playerType, Player::REGULAR_PLAYER);
    // The list and its size are asserted before front() is used, which would be undefined on an
    // empty list.
    ASSERT_TRUE(p->acquisition);
    ASSERT_EQ(p->acquisition->size(), 1u);
    EXPECT_EQ(p->acquisition->front()->campaignHash, "h");
    EXPECT_TRUE(p->recordAnalytics);
    EXPECT_EQ(p->advertisingID, "AD");
    EXPECT_EQ(p->vendorID, "V");
    EXPECT_TRUE(p->pristinePlayer);
    EXPECT_EQ(p->facebookBusinessToken, "fb");
    EXPECT_TRUE(p->GenerateHashTable(true).Empty()) << "nothing of a player is uploaded";
}

// Reads a record and then turns its element back into JSON: the three keys that came in go out
// with the same values and in the same order.
TEST_F(FeatureDocumentTest, AConsentRecordUploadsOnlyItsElementsKeys) {
    auto r = ReadOne<GDPRConsentRecord>("gdpr_consent_record",
                                        "\"consents\": [{\"consent_id\": \"1.0\", \"status\": "
                                        "\"admin_revoked\", \"device_time\": 1700000000001}]");
    // Checks the record, the list and the count in that order, so no null pointer is followed.
    ASSERT_TRUE(r && r->consents && r->consents->size() == 1);
    const auto& e = r->consents->front();
    EXPECT_EQ(e->status, "admin_revoked");
    EXPECT_EQ(e->deviceTime, 1700000000001);
    // The comparison is on text, so it fixes the encoder's spacing too: a space after each comma
    // and none after a colon.
    EXPECT_EQ(
        TNCore::Utils::JsonSerializer::JsonEncode(
            TNCore::Utils::JsonValue(e->GenerateHashTable(true))),
        "{\"consent_id\":\"1.0\", \"status\":\"admin_revoked\", \"device_time\":1700000000001}");
}

TEST_F(FeatureDocumentTest, AProductPricesByItsFirstCostOnly) {
    struct Case {
        const char* fields;
        std::int32_t cost;
        std::string currency;
        std::vector<std::string> items;
        std::int32_t coinsGranted;
    };
    // A product with no costs, or an empty list of them, costs -1 and has no currency. With two
    // costs the first one, 50 coins, is taken and the gem is ignored. A cost without a
    // "related_code" still has its value, 5, but an empty currency. The codes of the side effects
    // are listed in order with duplicates kept, and the coins add up: 30 + 20 = 50, without the
    // gold skin's 1.
    const std::vector<Case> cases = {
        {"\"code\": \"free\"", -1, "", {}, 0},
        {"\"costs\": []", -1, "", {}, 0},
        {"\"costs\": [{\"value\": 50, \"related_code\": \"coin\"}, {\"value\": 1, "
         "\"related_code\": \"gem\"}]",
         50,
         "coin",
         {},
         0},
        {"\"costs\": [{\"value\": 5}], \"side_effects\": [{\"quantity\": 1, \"related_code\": "
         "\"skin_gold\"}, "
         "{\"quantity\": 30, \"related_code\": \"coin\"}, {\"quantity\": 20, \"related_code\": "
         "\"coin\"}]",
         5,
         "",
         {"skin_gold", "coin", "coin"},
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        auto p = ReadOne<Product>("product", c.fields);
        ASSERT_TRUE(p);
        EXPECT_EQ(ProductExtensions::GetCost(p.get()), c.cost);
        EXPECT_EQ(ProductExtensions::GetCostCurrency(p.get()), c.currency);
        EXPECT_EQ(ProductExtensions::GetInventoryItemCodes(p.get()), c.items);
        EXPECT_EQ(ProductExtensions::GetCurrencyQuantity(p.get(), "coin"), c.coinsGranted);
    }
    // A null product gives the same -1 as a product without costs, so callers need no check of
    // their own.
    EXPECT_EQ(ProductExtensions::GetCost(nullptr), -1);
}

// Most keys are in snake_case but some arrive in camelCase, such as "currencyCode" and
// "rewardVideoRequirement". They are matched as sent, so bringing one into line with its
// neighbours would leave its field unread.
TEST_F(FeatureDocumentTest, EconomyDocumentsReadTheirNestedRecordsAndCamelCaseKeys) {
    auto currency = ReadOne<Currency>("currency",
                                      "\"code\": \"coin\", \"purchase_rules\": [{\"product_code\": "
                                      "\"coins_100\", \"multiplier\": 2, "
                                      "\"quantity\": 100}]");
    ASSERT_TRUE(currency && currency->purchaseRules && currency->purchaseRules->size() == 1);
    const auto& rule = currency->purchaseRules->front();
    EXPECT_EQ(rule->productCode, "coins_100");
    EXPECT_EQ(rule->multiplier, 2);
    // The keys are exactly the rule's own three, since it is a nested record and not a document
    // with an id and a type.
    EXPECT_EQ(rule->GetKeys(), (std::vector<std::string>{"product_code", "multiplier", "quantity"}))
        << "a purchase rule has no header";

    auto product = ReadOne<Product>(
        "product",
        "\"currencyCode\": \"coin\", \"priceCountry\": \"GB\", \"extra_data\": "
        "{\"rewardVideoRequirement\": 2, "
        "\"levelUnlockRequirement\": 7}, \"descriptions\": {\"banner_text_1\": \"New\"}");
    // Nested records are pointers that may be null, so they are asserted along with the product
    // before their fields are read.
    ASSERT_TRUE(product && product->extraData && product->descriptions);
    EXPECT_EQ(product->currencyCode, "coin");
    EXPECT_EQ(product->priceCountry, "GB");
    EXPECT_EQ(product->extraData->rewardVideoRequirement, 2);
    EXPECT_EQ(product->extraData->levelUnlockRequirement, 7);
    EXPECT_EQ(product->descriptions->bannerText1, "New");

    // The trigger's value, 12345678901, does not fit into 32 bits, so this also holds the field to
    // 64.
    auto offer = ReadOne<ProductSpecialOffer>(
        "product_special_offer",
        "\"locations\": [\"shop\"], \"triggers\": [{\"condition_type\": \"boots\", \"value\": "
        "12345678901}], \"cooldown_timer\": 86400000");
    ASSERT_TRUE(offer && offer->triggers && offer->locations);
    EXPECT_EQ(offer->triggers->front()->value, 12345678901);
    EXPECT_EQ(offer->cooldownTimer, 86400000);
    EXPECT_EQ(offer->locations->front(), "shop");

    auto mutations =
        ReadOne<MutationHistoryData>("mutation_history_data", "\"current_mutation_index\": 9");
    ASSERT_TRUE(mutations);
    EXPECT_EQ(mutations->currentMutationIndex, 9);
}

// A balance of 0 covers four situations: an item not listed, an inventory without any "balances",
// a null inventory and, of course, a listed 0. Code that has to tell them apart must look into the
// balances itself, as the bank check at the end does.
TEST_F(FeatureDocumentTest, AnInventoryBalanceIsZeroForAnItemItDoesNotList) {
    auto inventory = ReadOne<Inventory>("base_inventory",
                                        "\"balances\": {\"skin_gold\": 2}, \"player_id\": \"p\"");
    ASSERT_TRUE(inventory);
    EXPECT_EQ(InventoryExtensions::GetInventoryItemBalance(inventory.get(), "skin_gold"), 2);
    EXPECT_EQ(InventoryExtensions::GetInventoryItemBalance(inventory.get(), "skin_red"), 0);
    // The temporary document stays alive until the comparison's full expression ends, so the raw
    // pointer is valid during the call.
    EXPECT_EQ(InventoryExtensions::GetInventoryItemBalance(
                  ReadOne<Inventory>("base_inventory", "").get(), "x"),
              0);
    EXPECT_EQ(InventoryExtensions::GetInventoryItemBalance(nullptr, "x"), 0);
    auto bank = ReadOne<Bank>("bank", "\"balances\": {\"coin\": 120}");
    ASSERT_TRUE(bank && bank->balances);
    // Find on the balances themselves reports a missing currency as missing instead of as 0.
    EXPECT_FALSE(bank->balances->Find("gem"));
}

// A setting is returned when its JSON kind matches the type asked for, and is never converted;
// otherwise the caller's fallback comes back. No setting holds -1, so that value always means the
// fallback was used.
TEST_F(FeatureDocumentTest, ALocationParameterIsReadOnlyAsItsExactKind) {
    auto location = ReadOne<CrossPromotionLocationInfo>(
        "cross_promotion_location",
        "\"name\": \"Interstitial\", \"show_ads\": true, \"custom_settings\": {\"int\": 250, "
        "\"float\": 250.0, "
        "\"text\": \"250\", \"long\": 123456789012, \"flag\": true, \"none\": null}");
    ASSERT_TRUE(location);
    const auto* l = location.get();
    EXPECT_EQ(CrossPromotionLocationExtension::GetParam<std::int32_t>(l, "int", -1), 250);
    // 250.0 is written as a float, so it is refused as an integer although its value is whole.
    EXPECT_EQ(CrossPromotionLocationExtension::GetParam<std::int32_t>(l, "float", -1), -1);
    EXPECT_EQ(CrossPromotionLocationExtension::GetParam<std::int32_t>(l, "text", -1), -1);
    // 123456789012 is an integer but does not fit into 32 bits, so the fallback is returned rather
    // than a cut-off number.
    EXPECT_EQ(CrossPromotionLocationExtension::GetParam<std::int32_t>(l, "long", -1), -1);
    EXPECT_EQ(CrossPromotionLocationExtension::GetParam<std::int32_t>(l, "none", -1), -1);
    EXPECT_EQ(CrossPromotionLocationExtension::GetParam<std::int32_t>(l, "absent", -1), -1);
    EXPECT_EQ(CrossPromotionLocationExtension::GetParam<std::int32_t>(l, "flag", -1), -1);
    EXPECT_TRUE(CrossPromotionLocationExtension::GetParam<bool>(l, "flag", false));
    // Converting 250 to bool would give true, so false shows that a number is not taken for a
    // flag.
    EXPECT_FALSE(CrossPromotionLocationExtension::GetParam<bool>(l, "int", false));
    EXPECT_EQ(CrossPromotionLocationExtension::GetParam<std::string>(l, "text", "x"), "250");
    auto bare =
        ReadOne<CrossPromotionLocationInfo>("cross_promotion_location", "\"name\": \"Boot\"");
    // A location without "custom_settings" behaves like one that lacks the key. The fallback of 7
    // differs from the earlier ones, which shows that it really is the caller's value that is
    // returned.
    EXPECT_EQ(CrossPromotionLocationExtension::GetParam<std::int32_t>(bare.get(), "int", 7), 7);
}

// Reads the answers kept for the loopback test backend straight from the source tree, so a fixture
// that no longer fits the document classes fails here.
TEST_F(FeatureDocumentTest, TheLoopbackFixturesReadIntoTheirClasses) {
    const auto folder = TestSupport::SourceRoot() / "tools" / "testbackend" / "fixtures";
    struct Fixture {
        const char* file;
        std::function<bool(const ResponseObjectHandler&)> check;
    };
    // A check passes when the first hit, or the helper, is of the expected class; the getters give
    // null otherwise. Where an answer carries helper objects, those are looked up by class as
    // well.
    const std::vector<Fixture> fixtures = {
        {"bank.json",
         [](const ResponseObjectHandler& a) { return a.GetHitFromIndex<Bank>(0) != nullptr; }},
        {"inventory.json",
         [](const ResponseObjectHandler& a) { return a.GetHitFromIndex<Inventory>(0) != nullptr; }},
        {"inventory-items.json",
         [](const ResponseObjectHandler& a) {
             return a.GetHitFromIndex<InventoryItem>(0) &&
                    a.GetHelperObjects<InventoryGroup>().size() == 1 &&
                    a.GetHelperObjects<InventoryCategory>().size() == 1 &&
                    a.GetHelperObjects<ItemRarity>().size() == 1;
         }},
        {"currencies.json",
         [](const ResponseObjectHandler& a) { return a.GetHitFromIndex<Currency>(0) != nullptr; }},
        {"products.json",
         [](const ResponseObjectHandler& a) {
             auto p = a.GetHitFromIndex<Product>(0);
             // 50 is the value of the first cost in the products fixture, so changing that price
             // means changing this number.
             return p && ProductExtensions::GetCost(p.get()) == 50 &&
                    a.GetHelperObject<ProductCategory>();
         }},
        {"cross-promotion.json",
         [](const ResponseObjectHandler& a) {
             auto ad = a.GetHitFromIndex<CrossPromotionAd>(0);
             // The ad names its location by id, and that location must come along as a helper of
             // the same answer. The id is optional, hence the check before it is dereferenced.
             return ad && ad->locationId &&
                    a.GetHelperObject<CrossPromotionLocationInfo>(*ad->locationId);
         }},
        {"partial-online-data.json",
         [](const ResponseObjectHandler& a) {
             return a.GetHitFromIndex<MutationHistoryData>(0) != nullptr;
         }},
        {"users_helpers.json",
         [](const ResponseObjectHandler& a) {
             return a.GetHelperObject<GDPRConsentRecord>() != nullptr;
         }},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.file);
        std::ifstream in(folder / f.file);
        // A fixture that cannot be opened or read ends the whole test, while a failed check
        // further down lets the remaining files run.
        ASSERT_TRUE(in);
        std::stringstream text;
        text << in.rdbuf();
        auto answer = Read(text.str());
        ASSERT_TRUE(answer);
        EXPECT_TRUE(f.check(*answer));
    }
}

}  // namespace
