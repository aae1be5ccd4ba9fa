/*
 * Queues requests against a server whose document cache has been filled by hand and checks whether
 * the cached copy settles the request or the request still has to be sent. The fixture's log tells
 * the two apart: "finished:N" means the cached answer ended the request, "cache:N" means it was
 * handed over while the request stayed active, and N is the number of hits. Freshness is judged by
 * the age of the documents or of a stored answer against the time-out passed to Queue. Later tests
 * cover which copy the cache keeps and how it is searched by type.
 */
#include <limits>

#include "BackendTestSupport.h"

using namespace BackendTest;
using TNServer::CacheSearchCriteria;
using TNServer::Request;

namespace {
Request ById(std::vector<std::string> ids) {
    Request r;
    r.endpoint = "purses";
    r.cacheObjectIDs = std::move(ids);
    return r;
}
}  // namespace

class DocumentCacheTest : public BackendFixture {
protected:
    // Stores documents the way a network answer does.
    void Store(const std::string& id, const std::string& docJson) {
        // The document's own "object_type" picks the class to create, so the JSON has to carry
        // that key.
        auto doc = TNServer::ServerObjectFactory::CreateInstance(
            *Parse(docJson).Find("object_type")->GetString());
        // A failed ASSERT leaves this helper only; the calling test runs on.
        ASSERT_TRUE(doc);
        ASSERT_TRUE(doc->ParseResponse(Parse(docJson), true).IsOk());
        server->GetServerCache().SetObject(id, doc);
    }
};

TEST_F(DocumentCacheTest, FreshnessFollowsTheAgeOfTheOldestDocument) {
    struct Case {
        const char* name;
        std::int64_t age, timeout;
        bool frozen, ignoreFreeze;
        std::vector<std::string> expected;
    };
    // A copy is fresh while its age is below the time-out: 539999 of 540000 passes and 540000 does
    // not, which is also why a time-out of 0 makes even an age of 0 stale. The last two rows
    // differ only in the flag that lets a request ignore the freeze.
    const Case cases[] = {
        {"younger than the time-out", 539999, 540000, false, false, {"finished:1"}},
        {"exactly the time-out", 540000, 540000, false, false, {"cache:1"}},
        {"older", 600000, 540000, false, false, {"cache:1"}},
        {"time-out 0", 0, 0, false, false, {"cache:1"}},
        {"frozen counts any answer as fresh", 10'000'000, 1, true, false, {"finished:1"}},
        {"a request ignoring the freeze judges age", 10'000'000, 1, true, true, {"cache:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The cache must be emptied for each case: the second case's document is dated one unit
        // before the first's, and the cache would keep the newer copy.
        server->GetServerCache().NukeLocalCache();
        server->GetRequestQueue().Clear();
        server->GetAuthDetails().freezeRequests = c.frozen;
        Store("settings", Doc("purse", "settings", clock.now - c.age));
        Request r = ById({"settings"});
        r.ignoreFrozenRequestsFlag = c.ignoreFreeze;
        const std::string key = Queue(r, c.timeout);
        EXPECT_EQ(log, c.expected);
        // The first log entry decides the expectation: "cache" means the request is still under
        // way, "finished" that it is not.
        const bool sent = c.expected.front().rfind("cache", 0) == 0;
        EXPECT_EQ(server->KeyExistsAndIsActive(key), sent);
    }
}

TEST_F(DocumentCacheTest, ADocumentDatedBeforeAnyClockIsStaleNotFreshForever) {
    // A garbage "updated_on" from the backend: its age overflows a plain subtraction, which made
    // the cached copy fresh whatever the time-out, so the request was never sent again.
    for (const std::int64_t updatedOn :
         {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min() + 1,
          std::int64_t{-9'000'000'000'000'000'000}}) {
        // The first two values sit at the edge of the 64-bit range, where now minus the date no
        // longer fits. The third is merely very old: its age still fits as long as the clock is
        // below about 2.2e17.
        SCOPED_TRACE(updatedOn);
        log.clear();
        server->GetServerCache().NukeLocalCache();
        server->GetRequestQueue().Clear();
        Store("settings", Doc("purse", "settings", updatedOn));
        const std::string key = Queue(ById({"settings"}), 540000);
        EXPECT_EQ(log, (std::vector<std::string>{"cache:1"}));
        EXPECT_TRUE(server->KeyExistsAndIsActive(key));
    }
}

TEST_F(DocumentCacheTest, AStoredAnswerAheadOfTheServerClockCountsAsFresh) {
    Request r;
    r.endpoint = "purses";
    const std::string key = Queue(r, 0);
    ASSERT_TRUE(server->HandleAnswer(key, Parse(R"({"hits": {}, "order": []})")));
    log.clear();
    // The age becomes -2000, which is below the time-out of 0. An age of exactly 0 would have
    // counted as stale, so the entry "finished:0" can only come from the negative age; its 0 is
    // the empty list of hits.
    server->SetServerTimeOffset(-2000);  // the offset shrank: the answer's time lies ahead
    Queue(r, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"finished:0"}));
}

// An age of 0 against a time-out of 1,000,000 would finish a read at once. For a POST the cached
// copy is still handed over, but the request stays active.
TEST_F(DocumentCacheTest, AWriteIsSentEvenWithAFreshCachedCopy) {
    Store("p", Doc("purse", "p", clock.now));
    Request r = ById({"p"});
    r.method = "POST";
    const std::string key = Queue(r, 1'000'000);
    EXPECT_EQ(log, (std::vector<std::string>{"cache:1"}));
    EXPECT_TRUE(server->KeyExistsAndIsActive(key));
}

TEST_F(DocumentCacheTest, AMissingListedIdFallsBackToTheStoredAnswer) {
    Store("a", Doc("purse", "a", clock.now - 10, "\"amount\": 1"));
    // One missing id is enough to rule out an answer built from documents; "a" is not handed over
    // alone.
    Request r = ById({"a", "b"});
    const std::string key = Queue(r, 0);
    EXPECT_TRUE(log.empty()) << "b is not cached: no answer from documents";
    ASSERT_TRUE(server->HandleAnswer(
        key, Parse("{\"hits\": {\"a\": " + Doc("purse", "a", clock.now, "\"amount\": 5") +
                   "}, \"order\": [\"a\"]}")));
    log.clear();
    // "b" is still not cached, so the listed ids cannot answer this time either.
    Queue(r, 1'000'000);
    EXPECT_EQ(log, (std::vector<std::string>{"finished:1"})) << "the answer stored under the key";
}

TEST_F(DocumentCacheTest, OnlyAStrictlyNewerCopyReplacesACachedDocument) {
    auto& cache = server->GetServerCache();
    Store("p", Doc("purse", "p", 100, "\"amount\": 1"));
    cache.SetCacheItemImportant("p", true);
    // Moving the clock makes the refreshed creation time differ from the first one.
    clock.now += 50;
    Store("p", Doc("purse", "p", 100, "\"amount\": 2"));
    auto item = cache.GetObject(std::string("p"));
    EXPECT_EQ(std::dynamic_pointer_cast<Purse>(item->objectData)->amount, 1)
        << "equal updated_on keeps the cached copy";
    EXPECT_EQ(item->createdTime, clock.now) << "but refreshes its time";
    Store("p", Doc("purse", "p", 101, "\"amount\": 3"));
    // The item is fetched again because a newer document brings a new item; the pointer from
    // before would still show the old one.
    item = cache.GetObject(std::string("p"));
    EXPECT_EQ(std::dynamic_pointer_cast<Purse>(item->objectData)->amount, 3);
    EXPECT_TRUE(item->isImportant) << "the newer item takes over the important mark";
}

// A gold purse counts as a purse and a token does not. The results follow the order of storing,
// "g" before "p", whatever their classes.
TEST_F(DocumentCacheTest, TypeSearchFindsTheClassAndItsSubclassesInCacheOrder) {
    Store("g", Doc("gold_purse", "g", 1, "\"colour\": \"red\""));
    Store("t", Doc("token", "t", 1));
    Store("p", Doc("purse", "p", 1));
    auto& cache = server->GetServerCache();
    auto found = cache.SearchCache(CacheSearchCriteria::Of<Purse>());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(*found[0]->objectID, "g");
    EXPECT_EQ(*found[1]->objectID, "p");
    CacheSearchCriteria red = CacheSearchCriteria::Of<Purse>();
    red.fieldData = {{"colour", "red"}};
    EXPECT_EQ(cache.SearchCache(red).size(), 1u);
    // This assignment replaces the colour condition, so the amount is the sole field compared.
    red.fieldData = {{"amount", "0"}};
    EXPECT_TRUE(cache.SearchCache(red).empty()) << "a number is not text";
}

TEST_F(DocumentCacheTest, ATypeSearchAnswerIsKeptUnderItsKey) {
    Store("p1", Doc("purse", "p1", clock.now - 100));
    Request r;
    r.endpoint = "purses";
    r.hitCacheSearch = CacheSearchCriteria::Of<Purse>();
    // No token is cached, yet the request is still answered: a helper search that finds nothing
    // does not spoil the hits.
    r.helperCacheSearch = {CacheSearchCriteria::Of<Token>()};
    Queue(r, 1'000'000);
    EXPECT_EQ(log, (std::vector<std::string>{"finished:1"}));
    // A new search would now find two purses and log "finished:2", so the 1 below proves that the
    // earlier answer was used.
    Store("p2", Doc("purse", "p2", clock.now - 100));
    log.clear();
    Queue(r, 1'000'000);
    EXPECT_EQ(log, (std::vector<std::string>{"finished:1"}))
        << "the stored answer is asked before the search";
}
