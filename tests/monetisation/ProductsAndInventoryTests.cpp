// Products and the inventory: buying for soft currency and its results, a purchase started from
// inside another, ownership of items and products, and the catalogue answers (bad ones included).

#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "monetisation/Economy/MarketEvents.h"
#include "monetisation/Economy/MarketManager.h"
#include "support/LogCapture.h"

namespace {

using EconomyTests::BankResources;
using TNMarket::MarketManager;
using TNMarket::MutationHistoryManager;
using Result = TNMarket::IMarketManager::PurchaseResult;

// Where SetCoins starts counting its bank answers' update stamps.
constexpr std::int64_t T0 = 1'700'000'000'000;

// One member of a "hits" object, without outer braces. `costs` and `sideEffects` are pasted in as
// raw JSON and must be arrays. The code also forms the client id ("skin" gives "c_skin") and the
// name ("Name of skin"), and the tests look for both.
std::string ProductJson(const std::string& id, const std::string& code, const std::string& costs,
                        const std::string& sideEffects, bool consumable = false) {
    return "\"" + id + R"(": {"object_type": "product", "object_id": ")" + id +
           R"(", "updated_on": 1, "code": ")" + code + R"(", "client_id": "c_)" + code +
           R"(", "name": "Name of )" + code + R"(", "active": true, "show_in_shop": true, )" +
           R"("consumable": )" + (consumable ? "true" : "false") + R"(, "costs": )" + costs +
           R"(, "side_effects": )" + sideEffects + "}";
}

// One side effect of a product: the item it grants and how many.
std::string Effect(const std::string& item, int quantity = 1) {
    return R"({"quantity": )" + std::to_string(quantity) +
           R"(, "related_object_type": "inventory_item", "related_code": ")" + item + "\"}";
}

// A price list with a single entry in coins. The value is not checked, so a negative price can be
// built too.
std::string Cost(int value) {
    return R"([{"value": )" + std::to_string(value) + R"(, "related_code": "coin"}])";
}

// The catalogue the tests share: a product with one item, one with two items, one without costs,
// one with a negative price and one that costs a coin but grants nothing. An id added to the hits
// belongs in "order" as well.
const std::string PRODUCTS =
    R"({"hits": {)" + ProductJson("p1", "skin", Cost(50), "[" + Effect("skin_gold") + "]") + ", " +
    ProductJson("p2", "bundle", Cost(10), "[" + Effect("a") + ", " + Effect("b") + "]") + ", " +
    ProductJson("p3", "free", "[]", "[" + Effect("c") + "]") + ", " +
    ProductJson("p4", "refund", Cost(-5), "[" + Effect("d") + "]") + ", " +
    ProductJson("p5", "nothing", Cost(1), "[]") +
    R"(}, "order": ["p1", "p2", "p3", "p4", "p5"], "helper_objects": {}})";

/// The inventory document; each call's copy is newer than the last.
std::string InventoryResources(const std::string& balances) {
    // Shared by all tests in the process: the first document is stamped 6 and no stamp repeats.
    static int updated = 5;
    return R"({"hits": {"inv-1": {"object_type": "base_inventory", "object_id": "inv-1", )"
           R"("updated_on": )" +
           std::to_string(++updated) + R"(, "balances": )" + balances +
           R"(}}, "order": ["inv-1"], "helper_objects": {}})";
}

// Gives each test a market of its own over the fixture's preferences, with the catalogue loaded.
// Tests that need other links or an empty journal replace the market and must answer "products"
// again.
class ProductsTest : public EconomyTests::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        market = std::make_unique<MarketManager>(&Prefs());
        market->Initialise(nullptr);
        // Answered after Initialise, the order kept wherever a test rebuilds the market.
        m_server.AnswerAll("products", PRODUCTS);
    }
    /// The backend's bank now holds `coins`.
    void SetCoins(std::int64_t coins) {
        // Static, so that each answer is newer than the one before it, even across tests.
        static std::int64_t updated = T0;
        const auto resources =
            TNCore::Utils::JsonSerializer::JsonDecode(BankResources(coins, ++updated));
        // Calls the bank's success handler directly, so no request has to be waiting for the
        // balance to change.
        market->Bank().GetBankSuccess(*TNServer::ResponseObjectHandler::FromResources(
            *resources.GetTable(), m_server.cache, nullptr));
    }
    // Looks the product up in the current catalogue on each call, and gives null once an answer
    // has replaced the catalogue with one that lacks the code.
    TNMarket::Product* P(const std::string& code) { return market->GetProductWithCode(code); }
    std::unique_ptr<MarketManager> market;
};

TEST_F(ProductsTest, PurchaseResults) {
    struct Case {
        const char* product;
        std::int64_t coins;
        Result result;
        bool productGiven;
        std::int64_t coinsAfter;
        std::size_t entriesAdded;
    } cases[] = {
        {"skin", 50, Result::SUCCESS, true, 0, 2},  // one item entry, one debit of -50
        {"skin", 49, Result::CANNOT_AFFORD, false, 49, 0},
        {"free", 1000, Result::CANNOT_AFFORD, false, 1000, 0},  // no costs: never affordable
        {"refund", 1000, Result::ERROR, true, 1000, 0},         // a negative price would pay out
        {"bundle", 10, Result::SUCCESS, true, 0, 3},
    };
    // The cases run on one market, so each sets the bank and clears the journal before it buys; a
    // debit left from the case before would lower the balance.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        SetCoins(c.coins);
        // Start from an acknowledged journal so the balance is the bank's alone.
        if (auto& journal = market->Journal(); journal.CurrentMutationIndex() > 1)
            journal.ClearQueue(journal.CurrentMutationIndex() - 1);
        ASSERT_EQ(market->GetBalanceForCurrency("coin"), c.coins);
        // Entries are counted relative to this, so the case does not depend on the journal being
        // empty.
        const std::size_t before = market->Journal().PendingEntries().size();
        int calls = 0;
        TNMarket::Product* given = nullptr;
        Result result = Result::NONE;
        TestSupport::LogCapture log;
        // The answer comes before BuyProduct returns: the checks below run no frames in between.
        market->BuyProduct(P(c.product), [&](TNMarket::Product* p, Result r) {
            ++calls;
            given = p;
            result = r;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(result, c.result);
        // SUCCESS and ERROR hand the product back, CANNOT_AFFORD hands back null. The call count
        // above tells that null from a callback that never ran.
        EXPECT_EQ(given, c.productGiven ? P(c.product) : nullptr);
        EXPECT_EQ(market->GetBalanceForCurrency("coin"), c.coinsAfter);
        // One entry for each item and one for the debit: skin adds 1 + 1 = 2, bundle 2 + 1 = 3,
        // and a refused purchase adds none.
        EXPECT_EQ(market->Journal().PendingEntries().size(), before + c.entriesAdded);
        if (c.result == Result::SUCCESS) {
            const auto entries = market->Journal().PendingEntries();
            // The debit is journalled after the items, so the last entry carries the negated
            // price: -50 for skin, -10 for bundle.
            EXPECT_EQ(entries.back().amount,
                      -TNServer::Requests::ProductExtensions::GetCost(P(c.product)));
            EXPECT_EQ(entries.back().description.value_or(""), std::string("Name of ") + c.product);
            EXPECT_TRUE(market->HasPurchasedProduct(P(c.product))) << "owned at once";
        }
    }
    int calls = 0;
    market->BuyProduct(nullptr, [&](TNMarket::Product*, Result) { ++calls; });
    EXPECT_EQ(calls, 0) << "no product, no answer";
}

TEST_F(ProductsTest, APurchaseStartedInsideAnotherAnswersBothCallersWithTheirOwnProducts) {
    SetCoins(100);
    std::vector<std::pair<TNMarket::Product*, Result>> first, second;
    bool started = false;
    // A listener of the debit's currency event buys again while the first purchase runs.
    TNMarket::MarketEvents::CurrencyUpdated.Add(Engine::HandlerKey(this), [&] {
        if (started) return;
        // Set before the inner purchase, whose own debit raises the same event; set afterwards,
        // the listener would start another purchase from inside this one.
        started = true;
        market->BuyProduct(P("bundle"), [&](TNMarket::Product* p, Result r) {
            second.push_back({p, r});
        });
    });
    market->BuyProduct(P("skin"), [&](TNMarket::Product* p, Result r) { first.push_back({p, r}); });
    // Each caller is answered exactly once. If the running purchase were kept in one shared place,
    // the inner one would replace the outer one's product or callback.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0], std::make_pair(P("skin"), Result::SUCCESS));
    EXPECT_EQ(second[0], std::make_pair(P("bundle"), Result::SUCCESS));
    // Both debits count: 100 - 50 - 10 = 40.
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 40);
}

TEST_F(ProductsTest, APurchaseReachesTheDiskAndTheBackendWholeOrNotAtAll) {
    // What a process killed as an upload leaves would find on disk, and what that upload asks
    // the backend to apply: the items and their debit together, or neither.
    std::vector<std::vector<MutationHistoryManager::Mutation>> uploads;
    MutationHistoryManager::Links links;
    links.isConnected = [] { return true; };
    // Stands in for the network. The completion argument is unnamed and never called, so no upload
    // is ever acknowledged.
    links.send = [&](const std::vector<MutationHistoryManager::Mutation>& entries, auto) {
        uploads.push_back(entries);
        // A second Preferences object over the same file shows what is stored there, not what the
        // market's own object holds in memory.
        Engine::Preferences onDisk(Prefs().File());
        // Key 1 is the item and key 2 the debit. Both present or both absent passes, so an upload
        // may come before the store, but never between the two entries.
        EXPECT_EQ(onDisk.HasKey(MutationHistoryManager::KeyOf(1)),
                  onDisk.HasKey(MutationHistoryManager::KeyOf(2)))
            << "upload " << uploads.size() << " left part of the purchase on disk";
        EXPECT_EQ(entries.size(), 2u) << "upload " << uploads.size();
    };
    // The old market goes first, so that two markets never work on the same preferences.
    market.reset();
    market = std::make_unique<MarketManager>(&Prefs(), std::move(links));
    market->Initialise(nullptr);
    m_server.AnswerAll("products", PRODUCTS);
    SetCoins(50);
    Result result = Result::NONE;
    market->BuyProduct(P("skin"), [&](TNMarket::Product*, Result r) {
        result = r;
        // The answer comes once the purchase is stored.
        Engine::Preferences onDisk(Prefs().File());
        EXPECT_TRUE(onDisk.HasKey(MutationHistoryManager::KeyOf(1)));
        EXPECT_TRUE(onDisk.HasKey(MutationHistoryManager::KeyOf(2)));
    });
    EXPECT_EQ(result, Result::SUCCESS);
    // A single upload carries the whole purchase. Sending on each journal entry would give two,
    // the first with the item but not its debit.
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].size(), 2u);
    // The item comes first and the debit second, the same order as keys 1 and 2 on disk.
    EXPECT_EQ(uploads[0][0].objectType, MutationHistoryManager::ObjectType::INVENTORY);
    EXPECT_EQ(uploads[0][1].amount, -50);
}

TEST_F(ProductsTest, Ownership) {
    struct Case {
        const char* name;
        const char* serverBalances;
        std::vector<std::pair<std::string, std::int32_t>> journal;
        const char* product;
        bool owned;
    } cases[] = {
        {"both items on the server", R"({"a": 1, "b": 2})", {}, "bundle", true},
        {"one of two items", R"({"a": 1})", {}, "bundle", false},
        {"one from the server, one granted", R"({"a": 1})", {{"b", 1}}, "bundle", true},
        {"server 1, journal -1: both tests non-zero",
         R"({"skin_gold": 1})",
         {{"skin_gold", -1}},
         "skin",
         true},
        {"nothing anywhere", R"({})", {}, "skin", false},
        {"a product granting nothing", R"({"x": 1})", {}, "nothing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the journal entries stored by the case before, which the new market could
        // otherwise load as its own.
        Prefs().DeleteAll();
        market = std::make_unique<MarketManager>(&Prefs());
        market->Initialise(nullptr);
        m_server.AnswerAll("products", PRODUCTS);
        m_server.AnswerAll("inventory", InventoryResources(c.serverBalances));
        // Entries made here are changes the server has not yet acknowledged; they count on top of
        // its balances.
        for (const auto& [item, amount] : c.journal)
            market->Journal().DoInventoryTransaction(item, amount);
        // A product is owned when it grants something and each item it grants is non-zero on the
        // server or in the journal. For bundle, a alone is not enough, but a from the server and b
        // from the journal are.
        EXPECT_EQ(market->HasPurchasedProduct(P(c.product)), c.owned);
    }
    // The quantity adds the two: 1 - 1.
    m_server.AnswerAll("inventory", InventoryResources(R"({"skin_gold": 1})"));
    // The market left by the last case knows only item x, so skin_gold is handed straight to the
    // inventory's success handler.
    market->Inventory().InventorySuccess(*TNServer::ResponseObjectHandler::FromResources(
        *TNCore::Utils::JsonSerializer::JsonDecode(InventoryResources(R"({"skin_gold": 1})"))
             .GetTable(),
        m_server.cache, nullptr));
    market->Journal().DoInventoryTransaction("skin_gold", -1);
    // Only the code is filled in, and it is enough for both queries below.
    TNServer::Requests::InventoryItem item;
    item.code = std::string("skin_gold");
    EXPECT_EQ(market->Inventory().GetPlayerInventoryQuantityOfInventoryItem(&item), 0);
    // Owned although the quantity is 0: ownership looks at the two sources one by one, the
    // quantity adds them. Replacing this test with "quantity above 0" would change the result.
    EXPECT_TRUE(market->Inventory().GetPlayerOwnsInventoryItem(&item));
    EXPECT_FALSE(market->HasPurchasedProductWithClientID("c_unknown"));
    // Ownership by client id follows the same rule, so the 1 and -1 of skin_gold still make c_skin
    // owned.
    EXPECT_TRUE(market->HasPurchasedProductWithClientID("c_skin"));
}

TEST_F(ProductsTest, CatalogueAnswersReplaceTheCatalogueAndSkipWhatTheyCannotUse) {
    ASSERT_TRUE(P("skin"));
    m_server.AnswerAll("products", "{}");
    // Asks for the catalogue again, so that a full answer follows the one without hits.
    market->Products().GetServerProducts(0);
    m_server.AnswerAll("products", R"({"hits": {)" + ProductJson("p9", "other", Cost(1), "[]") +
                                       R"(}, "order": ["p9"], "helper_objects": {}})");
    EXPECT_FALSE(P("skin")) << "the second answer replaces the first";
    EXPECT_TRUE(P("other"));

    // An item naming a category the answer lacks is kept (and owned, and counted), logged, and
    // listed under no category.
    TestSupport::LogCapture log;
    // Item i1 names cat-9, which is not among the helper objects; i2 names cat-1, which is there
    // with the code "heads".
    m_server.AnswerAll("inventory-items", R"({"hits": {
        "i1": {"object_type": "inventory_item", "object_id": "i1", "updated_on": 1, "code": "hat",
               "item_category_id": "cat-9"},
        "i2": {"object_type": "inventory_item", "object_id": "i2", "updated_on": 1, "code": "cap",
               "item_category_id": "cat-1"}},
      "order": ["i1", "i2"],
      "helper_objects": {"cat-1": {"object_type": "inventory_item_category", "object_id": "cat-1",
                                   "updated_on": 1, "code": "heads"}}})");
    auto& inventory = market->Inventory();
    // Both items stay in the list; the missing category costs i1 only its place in a category.
    EXPECT_EQ(inventory.GetInventoryItems().size(), 2u);
    EXPECT_TRUE(inventory.GetInventoryItem("hat"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "cat-9"), 1);
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(inventory.GetInventoryItemsByCategory("heads").size(), 1u);
    EXPECT_EQ(*inventory.GetInventoryItemsByCategory("heads")[0]->code, "cap");
    EXPECT_TRUE(inventory.GetInventoryItemsByCategory("unknown").empty());
    // Items refer to categories by id, while the lists are asked for by code; this is the step
    // between the two.
    EXPECT_EQ(inventory.GetCategoryCode("cat-1"), "heads");
    EXPECT_EQ(inventory.GetCategoryCode("cat-9"), "");
}

}  // namespace
