// Every feature request as it reaches the backend client: method, path, argument keys in order,
// flags and queue parameters, then the values of the requests whose content matters.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordingBackend.h"
#include "backend/Documents/EconomyDocuments.h"
#include "backend/Requests/CrossPromotionRequest.h"
#include "backend/Requests/Economy.h"
#include "backend/Requests/EconomyServers.h"
#include "backend/Requests/GDPRRequest.h"
#include "backend/Requests/PlayerServer.h"
#include "backend/Requests/PlayersRequest.h"
#include "backend/Requests/ServerAnalytics.h"
#include "backend/ResponseObjectHandler.h"

namespace BackendTest {
namespace {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;
using namespace TNServer::Requests;
using Keys = std::vector<std::string>;

// Counts callbacks and ignores what they carry. The case table shares one static instance, so a
// test that reads the counts makes its own and starts from zero.
struct NullPlayerDelegate : PlayerServer::IDelegate {
    void HandlePlayer(const std::shared_ptr<Player>&,
                      const TNServer::ResponseObjectHandler&) override {
        // Counts the call even when the answer held no player: the fetch test hands over a Bank
        // and still expects 1 here.
        ++handled;
    }
    void PlayerCreated(const std::shared_ptr<Player>&) override { ++created; }
    void Error() override { ++errors; }
    int handled = 0, created = 0, errors = 0;
};
struct NullCrossPromotionDelegate : CrossPromotionServer::IDelegate {
    void GetCrossPromotionSuccess(const TNServer::ResponseObjectHandler&) override {}
    void GetCrossPromotionCache(const TNServer::ResponseObjectHandler&) override {}
    void GetCrossPromotionFailed() override {}
};
// Turns each callback into one string, in order of arrival, so a single comparison of the log
// checks which callbacks ran, how often and in what order.
struct BankDelegate : BankServer::IDelegate {
    void GetBankSuccess(const TNServer::ResponseObjectHandler&) override { log.push_back("bank"); }
    void GetBankCacheSuccess(const TNServer::ResponseObjectHandler&) override {
        log.push_back("bank-cache");
    }
    void GetBankFail() override { log.push_back("bank-fail"); }
    void GetCurrenciesSuccess(const std::vector<std::shared_ptr<Currency>>& c) override {
        std::string s = "currencies:";
        // A null pointer or a currency without a code is written as "none;" and is not skipped, so
        // the text keeps one entry per element: a coin followed by a null gives
        // "currencies:coin;none;".
        for (const auto& cur : c) s += cur && cur->code ? *cur->code + ";" : std::string("none;");
        log.push_back(s);
    }
    void GetCurrenciesFail() override { log.push_back("currencies-fail"); }
    std::vector<std::string> log;
};
// Logs only the delivery of the item lists; the other callbacks are empty because no test here
// looks at them.
struct InventoryDelegate : InventoryServer::IDelegate {
    void InventorySuccess(const TNServer::ResponseObjectHandler&) override {}
    void InventoryCacheSuccess(const TNServer::ResponseObjectHandler&) override {}
    void FailedInventory() override {}
    void SetInventoryItems(const std::vector<std::shared_ptr<InventoryItem>>& items,
                           const std::vector<std::shared_ptr<InventoryGroup>>& groups,
                           const std::vector<std::shared_ptr<InventoryCategory>>& categories,
                           const std::vector<std::shared_ptr<ItemRarity>>& rarities) override {
        // The four sizes in parameter order: two items, one group, no category and one rarity give
        // "2/1/0/1".
        log.push_back(std::to_string(items.size()) + "/" + std::to_string(groups.size()) + "/" +
                      std::to_string(categories.size()) + "/" + std::to_string(rarities.size()));
    }
    void FailedInventoryItems() override {}
    std::vector<std::string> log;
};
struct NullProductDelegate : ProductServer::IDelegate {
    void GetProductsCacheSuccess(const TNServer::ResponseObjectHandler&) override {}
    void GetProductsSuccess(const TNServer::ResponseObjectHandler&) override {}
    void GetProductsFail() override {}
};

// All four default to false, so a case names just the flags it expects to be set. A case with
// empty braces therefore demands that none of them is set.
struct Flags {
    bool cacheToDisk = false;
    bool forceDoRequest = false;
    bool ignoreFrozen = false;
    bool retryFromDisk = false;
};

// One row of the table: a call that queues a request and the shape expected of it. The rows fill
// the members by position, so a member added or moved here has to be added or moved in every row
// as well.
struct BuilderCase {
    const char* name;
    // The player creation and the fetch use the backend passed in; the other rows ignore the
    // parameter, yet their request is recorded there too. The backend must therefore exist before
    // this runs.
    std::function<void(RecordingBackend&)> queue;
    const char* method;
    const char* path;
    // Compared as a vector, so the order of the keys counts as much as their presence.
    Keys args;
    Flags flags;
    /// "server" for the request server's own group id.
    std::string group;
    // Whether a callback for a cached answer must come with the queued call.
    bool cacheCallback;
    // Whether the request must carry a cache search for its main objects; the criteria themselves
    // are not compared.
    bool hitSearch;
    // Exact number of cache searches for accompanying objects, for example 3 for the inventory
    // items.
    std::size_t helperSearches;
    // Without a value the request must have no such payload at all. An empty list would mean
    // something else: a payload that is present but has no keys.
    std::optional<Keys> unAuthKeys;
};

// Joins the parts with slashes and leaves out those that are absent or empty: "users" with object
// "player-7" and no action gives "users/player-7". The result doesn't tell an object from an
// action, so "gdpr/consent" would match with "consent" in either place.
std::string PathOf(const TNServer::Request& r) {
    std::string p = r.endpoint;
    if (r.uriObject && !r.uriObject->empty()) p += "/" + *r.uriObject;
    if (r.action && !r.action->empty()) p += "/" + *r.action;
    return p;
}

// Fixes the object type to BANK and the type to "transaction", so tests vary just the index,
// amount, code and description. A description without a value goes out as JSON null, not as a
// missing key.
PartialOnlineData::Mutation BankMutation(std::int32_t index, std::int32_t amount, const char* code,
                                         std::optional<std::string> description) {
    PartialOnlineData::Mutation m;
    m.mutationIndex = index;
    m.amount = amount;
    m.type = "transaction";
    m.description = std::move(description);
    m.objectType = PartialOnlineData::Mutation::ObjectType::BANK;
    m.objectKey = code;
    return m;
}

std::vector<BuilderCase> Cases() {
    // The delegates are static because the rows are run after this function has returned, when
    // ordinary locals would be gone. It also lets the lambdas name them without a capture.
    static NullPlayerDelegate player;
    static NullCrossPromotionDelegate promotion;
    static BankDelegate bank;
    static InventoryDelegate inventory;
    static NullProductDelegate products;
    // The two arguments that lead every request in the table except the two player creations,
    // whose argument list is empty.
    const Keys base = {"limit", "sort_by"};
    // Copies the base keys and appends the given ones, so plus({"country"}) yields limit, sort_by,
    // country. The copy keeps base unchanged for the rows that use it alone.
    auto plus = [base](std::initializer_list<const char*> more) {
        Keys k = base;
        for (const char* m : more) k.push_back(m);
        return k;
    };
    // Captured by value in the row below, since this local ends with the function. Passing it adds
    // the key client_ab_groups between locale and vendor_id; with std::nullopt that key is absent.
    JsonTable groups;
    groups.Set("shop_layout", JsonValue("B"));
    return {
        {"create player",
         [](RecordingBackend& b) { PlayerServer(&player).CreatePlayer(&b, std::nullopt); },
         "POST",
         "users",
         {},
         {.forceDoRequest = true},
         "",
         false,
         false,
         0,
         Keys{"locale", "vendor_id"}},
        {"create player with A/B groups",
         [groups](RecordingBackend& b) { PlayerServer(&player).CreatePlayer(&b, groups); },
         "POST",
         "users",
         {},
         {.forceDoRequest = true},
         "",
         false,
         false,
         0,
         Keys{"locale", "client_ab_groups", "vendor_id"}},
        {"fetch player",
         [](RecordingBackend& b) { PlayerServer(&player).GetPlayer(&b, "player-7"); },
         "GET",
         "users/player-7",
         plus({"player_ids"}),
         {.ignoreFrozen = true},
         "",
         false,
         false,
         0,
         std::nullopt},
        {"advertising id",
         [](RecordingBackend&) {
             // The value must not be empty: with "" the advertising_id key would be left out, as a
             // later test shows. The PlayerServer is a temporary that ends with this statement,
             // while the recorded request stays in the backend.
             PlayerServer(&player).UpdatePlayerAdvertisingID("player-7", "AD");
         },
         "PUT",
         "users/player-7",
         plus({"advertising_id"}),
         {},
         "",
         false,
         false,
         0,
         std::nullopt},
        {"push token",
         [](RecordingBackend&) {
             PlayerServer(&player).UpdatePlayerNotificationToken("player-7", "T");
         },
         "PUT",
         "users/player-7",
         plus({"push_notification_token"}),
         {},
         "",
         false,
         false,
         0,
         std::nullopt},
        {"country",
         [](RecordingBackend&) { PlayerServer(&player).UpdatePlayer("player-7", "GB"); },
         "PUT",
         "users/player-7",
         plus({"country"}),
         {},
         "",
         false,
         false,
         0,
         std::nullopt},
        {"vendor id",
         [](RecordingBackend&) { PlayerServer(&player).UpdatePlayerVendorID("player-7", "V"); },
         "PUT",
         "users/player-7",
         plus({"vendor_id"}),
         {},
         "",
         false,
         false,
         0,
         std::nullopt},
        {"acquisition",
         [](RecordingBackend&) {
             // A default-constructed acquisition is enough to make the key appear, although no
             // field of it has been filled in.
             PlayerServer(&player).UpdateAcquisition("player-7",
                                                     std::make_shared<Player::Acquisition>());
         },
         "PUT",
         "users/player-7",
         plus({"acquisition"}),
         {},
         "",
         false,
         false,
         0,
         std::nullopt},
        {"social-network authentication",
         [](RecordingBackend&) {
             // Empty options still yield the full set of keys, in the arguments as well as in the
             // unauthenticated payload. The row can therefore check the shape without making up
             // any values.
             PlayersRequest::FacebookaAuthenticate({}, nullptr, nullptr, nullptr);
         },
         "POST",
         "users/facebook-authenticate",
         plus({"facebook_business_token", "facebook_auth_code"}),
         {},
         "",
         false,
         false,
         0,
         Keys{"auth_player_id", "facebook_id", "install_id", "locale", "game_id", "game_edition_id",
              "game_edition_version"}},
        {"analytics upload",
         [](RecordingBackend&) {
             // One empty event and no forcing: the force_record_analytics key must then be missing
             // altogether, not present with the value false.
             ServerAnalytics::Send({{JsonTable()}, false}, nullptr, nullptr);
         },
         "POST",
         "analytics_events",
         plus({"events"}),
         {.ignoreFrozen = true, .retryFromDisk = true},
         "",
         false,
         false,
         0,
         std::nullopt},
        {"forced analytics upload",
         [](RecordingBackend&) {
             // No events at all, yet the events key is still expected, followed by the extra key
             // that the true flag adds.
             ServerAnalytics::Send({{}, true}, nullptr, nullptr);
         },
         "POST",
         "analytics_events",
         plus({"events", "force_record_analytics"}),
         {.ignoreFrozen = true, .retryFromDisk = true},
         "",
         false,
         false,
         0,
         std::nullopt},
        {"cross-promotion",
         [](RecordingBackend&) { CrossPromotionServer(&promotion).GetCrossPromotion(0); },
         "GET",
         "cross-promotion",
         base,
         {.cacheToDisk = true},
         "",
         true,
         false,
         0,
         std::nullopt},
        {"bank",
         [](RecordingBackend&) { BankServer(&bank).GetBank(0); },
         "GET",
         "bank",
         base,
         {.cacheToDisk = true, .ignoreFrozen = true},
         "server",
         true,
         true,
         1,
         std::nullopt},
        {"currencies",
         [](RecordingBackend&) { BankServer(&bank).GetCurrencies(); },
         "GET",
         "currencies",
         base,
         {.cacheToDisk = true},
         "",
         true,
         true,
         0,
         std::nullopt},
        {"inventory",
         [](RecordingBackend&) { InventoryServer(&inventory).GetInventory(0); },
         "GET",
         "inventory",
         base,
         {.cacheToDisk = true, .ignoreFrozen = true},
         "server",
         true,
         true,
         1,
         std::nullopt},
        {"inventory items",
         [](RecordingBackend&) { InventoryServer(&inventory).GetInventoryItems(0); },
         "GET",
         "inventory-items",
         base,
         {.cacheToDisk = true},
         "server",
         true,
         true,
         3,
         std::nullopt},
        {"products",
         [](RecordingBackend&) { ProductServer(&products).GetProducts(0); },
         "GET",
         "products",
         base,
         {.cacheToDisk = true},
         "server",
         true,
         true,
         1,
         std::nullopt},
        {"economy products",
         [](RecordingBackend&) {
             // Calls the builder without a ProductServer around it. The path, arguments and flags
             // match the row above, but the group is empty and there is no helper search, which
             // shows that those two come from the server class.
             Economy::GetProducts(TNServer::CacheSearchCriteria::Of<Product>(), BaseOptions(),
                                  nullptr, nullptr, [](const TNServer::ResponseObjectHandler&) {});
         },
         "GET",
         "products",
         base,
         {.cacheToDisk = true},
         "",
         true,
         true,
         0,
         std::nullopt},
        {"purchase",
         [](RecordingBackend&) {
             // The product code travels in the path and not among the arguments, which stay at the
             // two base keys.
             Economy::RequestPurchase("skin_gold", BaseOptions(), nullptr, nullptr);
         },
         "POST",
         "products/skin_gold/purchase",
         base,
         {.ignoreFrozen = true},
         "",
         false,
         false,
         0,
         std::nullopt},
        {"journal upload",
         [](RecordingBackend&) {
             // The list of object types is given here, so returned_object_types follows queue.
             // Without a list that key is left out, as the journal test checks.
             PartialOnlineData::SendPartialOnlineData(
                 {{BankMutation(3, -20, "coin", std::nullopt)},
                  std::vector<std::string>{"bank", "base_inventory"}},
                 nullptr, nullptr);
         },
         "POST",
         "partial-online-data",
         plus({"queue", "returned_object_types"}),
         {},
         "",
         false,
         false,
         0,
         std::nullopt},
        {"consent",
         [](RecordingBackend&) { GDPRServer().UpdateGDPRAgreed("2.1", true, 1700000000123); },
         "PUT",
         "gdpr/consent",
         plus({"consent_list"}),
         {.ignoreFrozen = true, .retryFromDisk = true},
         "",
         false,
         false,
         0,
         std::nullopt},
    };
}

// Runs the whole table through one set of checks. Builders are compared by shape only; callbacks
// are not invoked here, so it doesn't matter that most servers in the rows are gone by the time of
// the checks.
TEST(RequestBuilderTest, EveryBuilderQueuesItsRequestWithTheRightShape) {
    for (const BuilderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new backend for each row, so the count below sees the calls of that row alone.
        RecordingBackend backend;
        c.queue(backend);
        // Has to be an ASSERT, since front() on an empty vector is undefined. A failure here
        // leaves the test, so the rows after it don't run, whereas a failed EXPECT lets them go
        // on.
        ASSERT_EQ(backend.calls.size(), 1u);
        const RecordingBackend::Call& call = backend.calls.front();
        const TNServer::Request& r = call.request;
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(PathOf(r), c.path);
        // On a mismatch the full arguments are printed too, because the list of keys alone may not
        // show which builder value went astray.
        EXPECT_EQ(RecordingBackend::Keys(r.requestData.args), c.args)
            << RecordingBackend::Json(r.requestData.args);
        EXPECT_EQ(r.cacheToDisk, c.flags.cacheToDisk);
        EXPECT_EQ(r.forceDoRequest, c.flags.forceDoRequest);
        EXPECT_EQ(r.ignoreFrozenRequestsFlag, c.flags.ignoreFrozen);
        EXPECT_EQ(r.retryRequestFromDisk, c.flags.retryFromDisk);
        EXPECT_FALSE(r.doHeadRequest);
        // The id ends in a number that depends on how many servers were made earlier in the
        // process, so the table can't state it. The check is for the common part of the name;
        // other rows need an exact match, here the empty group.
        if (c.group == "server") {
            EXPECT_NE(call.group.find("TNServer.Requests."), std::string::npos) << call.group;
        } else {
            EXPECT_EQ(call.group, c.group);
        }
        // Holds for the whole table: rows whose method takes a number pass 0, and the others must
        // arrive with 0 as well.
        EXPECT_EQ(call.cacheTimeOut, 0);
        EXPECT_EQ(call.responseTimeOut, -1.f);
        // Reduced to a bool since a callable can't be compared; it tells whether one was given.
        EXPECT_EQ(static_cast<bool>(call.onCache), c.cacheCallback);
        EXPECT_EQ(r.hitCacheSearch.has_value(), c.hitSearch);
        EXPECT_EQ(r.helperCacheSearch.size(), c.helperSearches);
        if (c.unAuthKeys) {
            // Stops before the dereference below when the payload is missing.
            ASSERT_TRUE(r.unAuthPayload);
            EXPECT_EQ(RecordingBackend::Keys(*r.unAuthPayload), *c.unAuthKeys);
        } else {
            EXPECT_FALSE(r.unAuthPayload);
        }
    }
}

// Relies on the two servers being constructed in the order of their declarators. Only the
// difference is checked, because earlier tests may already have used up numbers: if the first ends
// in 7, the second must end in 8.
TEST(RequestBuilderTest, ServersOfOneClassGetConsecutiveGroupIds) {
    BankDelegate d;
    BankServer first(&d), second(&d);
    const std::string a = first.GetRequestGroup(), b = second.GetRequestGroup();
    const std::string prefix = "TNServer.Requests.BankServer";
    // rfind with position 0 matches at the very start only. Both prefix checks are ASSERTs because
    // std::stoi below throws when no number follows the prefix.
    ASSERT_EQ(a.rfind(prefix, 0), 0u);
    ASSERT_EQ(b.rfind(prefix, 0), 0u);
    EXPECT_EQ(std::stoi(b.substr(prefix.size())), std::stoi(a.substr(prefix.size())) + 1);
}

TEST(RequestBuilderTest, AnUpdateSendsOnlyTheValueThatChangedAndNothingForAnEmptyValue) {
    RecordingBackend backend;
    NullPlayerDelegate d;
    PlayerServer(&d).UpdatePlayerAdvertisingID("player-7", "5F3A");
    // An empty value doesn't suppress the request: the second call is recorded too, but with the
    // base arguments alone. Sending the key with "" would be a different message from not sending
    // it.
    PlayerServer(&d).UpdatePlayerAdvertisingID("player-7", "");
    ASSERT_EQ(backend.calls.size(), 2u);
    EXPECT_EQ(RecordingBackend::Json(backend.calls[0].request.requestData.args),
              R"({"limit":1000,"sort_by":"new","advertising_id":"5F3A"})");
    EXPECT_EQ(RecordingBackend::Json(backend.calls[1].request.requestData.args),
              R"({"limit":1000,"sort_by":"new"})");
}

TEST(RequestBuilderTest, TheFetchAsksForTheOnePlayerByIdAndHandsTheAnswerOn) {
    RecordingBackend backend;
    NullPlayerDelegate d;
    // A named object, not a temporary as in the table, because it has to be alive when the
    // recorded callbacks run further down.
    PlayerServer server(&d);
    server.GetPlayer(&backend, "player-7");
    ASSERT_EQ(backend.calls.size(), 1u);
    // The id appears as a one-element array in the arguments, in addition to its place in the
    // path.
    EXPECT_EQ(RecordingBackend::Json(backend.calls[0].request.requestData.args),
              R"({"limit":1000,"sort_by":"new","player_ids":["player-7"]})");
    TNServer::ResponseObjectHandler notAPlayer;
    // A Bank is deliberately the wrong type: the delegate must hear of the finished request even
    // when the answer contains no player.
    notAPlayer.AddHit(std::make_shared<Bank>());
    backend.calls[0].onFinished(notAPlayer);
    backend.calls[0].onError(JsonTable());
    EXPECT_EQ(d.handled, 1);
    EXPECT_EQ(d.errors, 1);
}

TEST(RequestBuilderTest, TheCreationHandsTheAnswerToTheNewUserHookBeforeThePlayerIsCreated) {
    RecordingBackend backend;
    struct Order : PlayerServer::IDelegate {
        void HandlePlayer(const std::shared_ptr<Player>&,
                          const TNServer::ResponseObjectHandler&) override {}
        void PlayerCreated(const std::shared_ptr<Player>& p) override {
            // Tells a delivered player from a null one, so the expected "created" also proves that
            // the player was found in the answer.
            log->push_back(p ? "created" : "created:none");
        }
        void Error() override {}
        std::vector<std::string>* log;
    };
    std::vector<std::string> log;
    Order d;
    // The pointer has no default value and must be set before any callback runs.
    d.log = &log;
    // The hook is set through the class, not through a server, and captures the local log by
    // reference. It must be removed before this test ends, or a later creation could write to a
    // destroyed vector; the reset to nullptr below does that.
    PlayersRequest::SetNewUserCreatedServerCallback(
        [&](const TNServer::ResponseObjectHandler&) { log.push_back("hook"); });
    PlayerServer server(&d);
    server.CreatePlayer(&backend, std::nullopt);
    TNServer::ResponseObjectHandler answer;
    answer.AddHit(std::make_shared<Player>());
    backend.calls[0].onFinished(answer);
    // Without a hook the creation still reaches the delegate.
    PlayersRequest::SetNewUserCreatedServerCallback(nullptr);
    // Runs the same recorded callback again. It now logs just "created", so the hook is looked up
    // when the answer arrives and not stored when the request is queued.
    backend.calls[0].onFinished(answer);
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "created", "created"}));
}

TEST(RequestBuilderTest, SocialNetworkTokensTravelOnlyInsideTheSignedArguments) {
    PlayersRequest::FBAuthOptions options;
    options.m_authPlayer = "player-7";
    options.m_businessToken = "business-secret";
    options.m_authToken = "auth-secret";
    // Builds the request without queueing it, so no recording backend is needed.
    const TNServer::Request r = PlayersRequest::BuildFacebookaAuthenticate(options);
    ASSERT_TRUE(r.unAuthPayload);
    // Both tokens are set in the options, so their absence here means they were held back and not
    // that there was nothing to send.
    EXPECT_FALSE(r.unAuthPayload->Contains("facebook_business_token"));
    EXPECT_FALSE(r.unAuthPayload->Contains("facebook_auth_code"));
    ASSERT_TRUE(r.requestData.args.Find("facebook_business_token"));
    EXPECT_EQ(*r.requestData.args.Find("facebook_business_token")->GetString(), "business-secret");
    EXPECT_EQ(*r.requestData.args.Find("facebook_auth_code")->GetString(), "auth-secret");
    // The payload itself keeps every entry, in order.
    EXPECT_EQ(
        RecordingBackend::Keys(options.GeneratePayload()),
        (Keys{"auth_player_id", "facebook_id", "facebook_business_token", "facebook_auth_code",
              "install_id", "locale", "game_id", "game_edition_id", "game_edition_version"}));
}

TEST(RequestBuilderTest, TheForcedAnalyticsFlagIsTheJsonTrue) {
    JsonTable event;
    event.Set("event", JsonValue("session_length"));
    // Comparing the JSON text separates true from 1 and from "true", which a look at the keys
    // could not do.
    EXPECT_EQ(
        RecordingBackend::Json(ServerAnalytics::Build({{event}, true}).requestData.args),
        R"({"limit":1000,"sort_by":"new","events":[{"event":"session_length"}],"force_record_analytics":true})");
}

TEST(RequestBuilderTest, AConsentAnswerSendsOneElementWithItsThreeKeys) {
    RecordingBackend backend;
    // The time is larger than a 32-bit integer can hold and has to come out digit for digit, which
    // rules out narrowing or an exponent form on the way.
    GDPRServer().UpdateGDPRAgreed("2.1", true, 1700000000123);
    // The privacy policy goes out in the same form as the consent above. The bool selects the
    // status word: true gives "consented", false gives "refused".
    GDPRServer().UpdatePrivacyPolicyAgreed("2.1", false, 5);
    ASSERT_EQ(backend.calls.size(), 2u);
    EXPECT_EQ(
        RecordingBackend::Json(backend.calls[0].request.requestData.args),
        R"({"limit":1000,"sort_by":"new","consent_list":[{"consent_id":"2.1","status":"consented","device_time":1700000000123}]})");
    EXPECT_EQ(
        RecordingBackend::Json(backend.calls[1].request.requestData.args),
        R"({"limit":1000,"sort_by":"new","consent_list":[{"consent_id":"2.1","status":"refused","device_time":5}]})");
}

TEST(RequestBuilderTest, JournalEntriesGoOutInTheirWireForm) {
    // Filled in by hand because BankMutation always makes a bank entry. The description is left
    // unset to show that it becomes null here too.
    PartialOnlineData::Mutation item;
    item.mutationIndex = 4;
    item.amount = 1;
    item.type = "transaction";
    item.objectType = PartialOnlineData::Mutation::ObjectType::INVENTORY;
    item.objectKey = "skin_gold";
    const TNServer::Request r =
        PartialOnlineData::Build({{BankMutation(3, -20, "coin", std::nullopt), item,
                                   BankMutation(5, 7, "coin", "level;bonus")},
                                  std::vector<std::string>{"bank", "base_inventory"}});
    // The object type decides the name of the key that holds objectKey: currency_code for a bank
    // entry, item_code for an inventory entry, whose type is written as "base_inventory". Entries
    // keep the order in which they were passed, and amounts keep their sign.
    EXPECT_EQ(
        RecordingBackend::Json(r.requestData.args),
        R"({"limit":1000,"sort_by":"new","queue":[)"
        R"({"mutation_index":3,"object_type":"bank","parameters":{"type":"transaction","amount":-20,"description":null,"currency_code":"coin"}},)"
        R"({"mutation_index":4,"object_type":"base_inventory","parameters":{"type":"transaction","amount":1,"description":null,"item_code":"skin_gold"}},)"
        R"({"mutation_index":5,"object_type":"bank","parameters":{"type":"transaction","amount":7,"description":"level;bonus","currency_code":"coin"}}],)"
        R"("returned_object_types":["bank","base_inventory"]})");
    // Unlike a missing description, which is written as null, a missing list of types removes its
    // key.
    EXPECT_FALSE(PartialOnlineData::Build({{}, std::nullopt})
                     .requestData.args.Contains("returned_object_types"));
}

TEST(RequestBuilderTest, CurrenciesDeliverTheCachedAndTheFreshAnswerAlike) {
    RecordingBackend backend;
    BankDelegate d;
    BankServer server(&d);
    server.GetCurrencies();
    auto coin = std::make_shared<Currency>();
    coin->code = std::string("coin");
    TNServer::ResponseObjectHandler answer;
    answer.AddHit(coin);
    // A hit of another type isn't dropped: it arrives as an entry without a currency, hence the
    // "none;" after "coin;" in the log.
    answer.AddHit(std::make_shared<Bank>());
    // The cached and the fresh answer lead to the same delegate method, so a delegate may get the
    // currencies twice for one call and can't tell the two apart.
    backend.calls[0].onCache(answer);
    backend.calls[0].onFinished(answer);
    backend.calls[0].onError(JsonTable());
    EXPECT_EQ(d.log, (std::vector<std::string>{"currencies:coin;none;", "currencies:coin;none;",
                                               "currencies-fail"}));
}

TEST(RequestBuilderTest, InventoryItemsComeWithTheirGroupsCategoriesAndRarities) {
    RecordingBackend backend;
    InventoryDelegate d;
    InventoryServer server(&d);
    server.GetInventoryItems(0);
    TNServer::ResponseObjectHandler answer;
    answer.AddHit(std::make_shared<InventoryItem>());
    answer.AddHit(std::make_shared<InventoryItem>());
    // Items are read from the hits and the accompanying objects from the helper objects. No
    // category is added, so its list must arrive empty while the others are still delivered.
    answer.AddHelperObject(std::make_shared<InventoryGroup>());
    answer.AddHelperObject(std::make_shared<ItemRarity>());
    // The cached answer alone is enough for a delivery; onFinished isn't called here.
    backend.calls[0].onCache(answer);
    EXPECT_EQ(d.log, (std::vector<std::string>{"2/1/0/1"}));
}

TEST(RequestBuilderTest, CallbacksOfARequestServerThatIsGoneDoNothing) {
    RecordingBackend backend;
    BankDelegate d;
    {
        BankServer server(&d);
        // The recorded callbacks outlive the server, which ends with this block, just as a reply
        // can arrive after its requester has gone.
        server.GetBank(0);
    }
    // The delegate is still alive, so a callback that went through would show up as "bank" or
    // "bank-fail". The empty log thus proves that the callbacks notice the end of the server
    // itself.
    backend.calls[0].onFinished(TNServer::ResponseObjectHandler());
    backend.calls[0].onError(JsonTable());
    EXPECT_TRUE(d.log.empty());
}

}  // namespace
}  // namespace BackendTest
