/*
 * Drives the server's request queue from the moment a request is queued to its answer, error or
 * cancellation, with a fixture that supplies the server, a clock that tests can set and a log of
 * callbacks. Queueing returns a key derived from the request, and the tests use that key to look
 * up the entry, feed it an answer or fail it. They pin down when requests share an entry, when one
 * is refused, and what the callbacks receive. Further tests cover the server time offset, what is
 * logged on a failed send, and settings served from the cache.
 */
#include <limits>

#include "BackendTestSupport.h"
#include "backend/Requests/GameSettingsServer.h"
#include "settings/GameSettings.h"
#include "support/LogCapture.h"

using namespace BackendTest;
using TNServer::QueueStatus;
using TNServer::Request;

namespace {
// Leaves the method at its default. The argument value is what sets two requests to one endpoint
// apart: "a" and "b" give different keys.
Request Get(const std::string& endpoint, const std::string& argValue = "a") {
    Request r;
    r.endpoint = endpoint;
    r.requestData.args.Set("x", TNCore::Utils::JsonValue(argValue));
    return r;
}
}  // namespace

using RequestQueueTest = BackendFixture;

TEST_F(RequestQueueTest, TheUrlJoinsEndpointObjectAndAction) {
    server->SetBaseURI("https://b.test/v1");
    struct Case {
        TNServer::Text object, action;
        const char* url;
    };
    // Absent and empty parts must give the same result, with no doubled or trailing slash. An
    // action without an object follows the endpoint directly.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "https://b.test/v1/users"},
        {std::string("p1"), std::nullopt, "https://b.test/v1/users/p1"},
        {std::string("p1"), std::string("consent"), "https://b.test/v1/users/p1/consent"},
        {std::nullopt, std::string("consent"), "https://b.test/v1/users/consent"},
        {std::string(""), std::string(""), "https://b.test/v1/users"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(server->CreateAuthURLPrefix("users", c.object, c.action), c.url);
}

TEST_F(RequestQueueTest, IdenticalRequestsInFlightShareOneEntryAndAnswerInJoiningOrder) {
    const std::string k1 = Queue(Get("levels"), 0, "first");
    const std::string k2 = Queue(Get("levels"), 0, "second");
    const std::string other = Queue(Get("levels", "b"), 0, "other");
    EXPECT_EQ(k1, k2);
    EXPECT_NE(k1, other);
    // The hash has 32 bytes, and Base64 writes 4 characters for every 3 bytes begun: 11 groups, so
    // 44 characters.
    EXPECT_EQ(k1.size(), 44u) << "Base64 of an HMAC-SHA256";
    // Three calls but two entries, since the second call joined the first.
    EXPECT_EQ(server->GetRequestQueue().Size(), 2u);
    ASSERT_TRUE(server->HandleAnswer(k1, Parse(R"({"hits": {}, "order": []})")));
    EXPECT_EQ(log, (std::vector<std::string>{"first:finished:0", "second:finished:0"}));
    EXPECT_FALSE(server->KeyExistsAndIsActive(k1));
    // The same request after the first finished is a new entry under the same key.
    Queue(Get("levels"), 0, "third");
    EXPECT_TRUE(server->KeyExistsAndIsActive(k1));
}

TEST_F(RequestQueueTest, AWriteNeverSharesAReadsEntryOrCachedAnswer) {
    Request get = Get("bank");
    Request put = Get("bank");
    put.method = "PUT";
    // Both requests have the same address and arguments, so the method alone must make the keys
    // differ.
    EXPECT_NE(Queue(get, 0), Queue(put, 0));
    // The same arguments as a read keep the read's key form: HMAC(url, args).
    EXPECT_EQ(Queue(get, 0),
              TNCore::Utils::Crypto::GetHMAC(server->GetBaseURI() + "bank", R"({"x":"a"})"));
}

TEST_F(RequestQueueTest, EmptyArgumentsHaveTheKeyOfAnEmptyTable) {
    Request r;
    r.endpoint = "games-settings";
    EXPECT_EQ(Queue(r, 0),
              TNCore::Utils::Crypto::GetHMAC(server->GetBaseURI() + "games-settings", "{}"));
}

TEST_F(RequestQueueTest, ArgumentsThatCannotBeWrittenEndInAnErrorNotAnEmptyKey) {
    TNCore::Utils::JsonValue deep(TNCore::Utils::JsonTable{});
    // Wraps the value in 600 tables, one inside the other, which is deeper than the JSON writer
    // accepts. Each round moves the value into a new table and then assigns it again, so it is
    // never read while moved from.
    for (int i = 0; i < 600; ++i) {
        TNCore::Utils::JsonTable t;
        t.Set("n", std::move(deep));
        deep = TNCore::Utils::JsonValue(std::move(t));
    }
    Request r;
    r.endpoint = "users";
    r.requestData.args.Set("deep", std::move(deep));
    // The failure is reported during the call itself: an empty key, one error with code -1 and
    // nothing left in the queue.
    EXPECT_EQ(Queue(r, 0), "");
    EXPECT_EQ(log, (std::vector<std::string>{"error:-1"}));
    EXPECT_EQ(server->GetRequestQueue().Size(), 0u);
}

TEST_F(RequestQueueTest, NothingIsQueuedBeforeThePlayerExistsUnlessForced) {
    // An empty player id stands for a player that has not been created yet.
    server->GetAuthDetails().authPlayerId.clear();
    Request r = Get("levels");
    const std::string key = Queue(r, 0);
    // A key comes back although nothing was queued, so callers can't take a non-empty key as proof
    // of an entry; KeyExistsAndIsActive answers that.
    EXPECT_FALSE(key.empty());
    EXPECT_FALSE(server->KeyExistsAndIsActive(key));
    r.forceDoRequest = true;
    EXPECT_TRUE(server->KeyExistsAndIsActive(Queue(r, 0)));
    EXPECT_TRUE(log.empty());
}

TEST_F(RequestQueueTest, FrozenRequestsAreDroppedUnlessTheyIgnoreTheFreeze) {
    server->GetAuthDetails().freezeRequests = true;
    Request r = Get("levels");
    EXPECT_FALSE(server->KeyExistsAndIsActive(Queue(r, 0)));
    r.ignoreFrozenRequestsFlag = true;
    EXPECT_TRUE(server->KeyExistsAndIsActive(Queue(r, 0)));
    EXPECT_TRUE(log.empty()) << "no cached answer: no callback";
}

TEST_F(RequestQueueTest, CancellingAGroupDropsItsCallbacks) {
    const std::string key = Queue(Get("levels"), 0);
    // Marks the entry as one that may be dropped before its group is cancelled.
    server->MarkRequestAsTrashable(key, true);
    server->CancelGroupRequest("group");
    EXPECT_FALSE(server->KeyExistsAndIsActive(key));
    // The entry stays in the queue with its new status; it merely stops being active. Code that
    // walks the queue must expect such ended entries.
    EXPECT_EQ(server->GetRequestQueue().Find(key)->status, QueueStatus::CANCELED);
}

TEST_F(RequestQueueTest, AMalformedAnswerReachesTheErrorCallbacks) {
    const std::string key = Queue(Get("levels"), 0);
    // The hits are an array of numbers where a table is expected. The call still returns true,
    // because the entry was active and took the answer; the malformed content shows up as an error
    // callback instead.
    ASSERT_TRUE(server->HandleAnswer(key, Parse(R"({"hits": [1, 2], "order": []})")));
    EXPECT_EQ(log, (std::vector<std::string>{"error:-1"}));
    EXPECT_EQ(server->GetRequestQueue().Find(key)->status, QueueStatus::ERROR);
    EXPECT_FALSE(server->HandleAnswer(key, Parse(R"({"hits": {}, "order": []})")))
        << "ended entries take no answer";
}

TEST_F(RequestQueueTest, ErrorTablesCarryCodeStatusAndResources) {
    const std::string key = Queue(Get("levels"), 0);
    TNCore::Utils::JsonValue resources(Parse(R"({"why": "no"})"));
    std::vector<TNCore::Utils::JsonTable> seen;
    // Replaces the fixture's callback to get hold of the error table itself and not just its log
    // line.
    server->GetRequestQueue().Find(key)->callbacks.front().error =
        [&](const TNCore::Utils::JsonTable& e) { seen.push_back(e); };
    server->HandleError(key,
                        TNServer::Server::MakeError(TNServer::Server::NETWORK_LOSS,
                                                    std::string("Max retries exceeded")),
                        QueueStatus::ERROR);
    ASSERT_EQ(seen.size(), 1u);
    // Without resources the key is left out, whereas a missing status is written as null, as the
    // next check shows.
    EXPECT_EQ(*TNCore::Utils::JsonSerializer::JsonEncode(TNCore::Utils::JsonValue(seen[0])),
              R"({"code":-101, "status":"Max retries exceeded"})");
    EXPECT_EQ(*TNCore::Utils::JsonSerializer::JsonEncode(TNCore::Utils::JsonValue(
                  TNServer::Server::MakeError(423, std::nullopt, &resources))),
              R"({"code":423, "status":null, "resources":{"why":"no"}})");
}

TEST_F(RequestQueueTest, AServerTimeOutsideTheClocksRangeLeavesTheOffsetAsItWas) {
    using TNCore::Utils::JsonValue;
    int n = 0;
    // The counter gives every answer a request with its own argument and so its own key, which
    // keeps the answers apart.
    auto answerWithTime = [&](const JsonValue& time) {
        const std::string key = Queue(Get("levels", std::to_string(n++)), 0);
        TNCore::Utils::JsonTable inner = Parse(R"({"status": {"code": 200}, "resources": {}})");
        inner.Set("time", time);
        server->HandleInnerAnswer(key, inner);
    };
    // The offset is server time minus local time, so a server one minute ahead gives 60000.
    answerWithTime(JsonValue(clock.now + 60'000));
    ASSERT_EQ(server->GetUTCOffset(), 60'000);
    // A time no clock can hold would make the offset, and every server-adjusted time after it,
    // overflow.
    const JsonValue outOfRange[] = {JsonValue(1e300),
                                    JsonValue(-1e300),
                                    JsonValue(9.3e18),
                                    JsonValue(-9.3e18),
                                    JsonValue(std::numeric_limits<std::int64_t>::max()),
                                    JsonValue(std::numeric_limits<std::int64_t>::min())};
    // 9.3e18 lies just beyond the 64-bit limit of about 9.22e18. The two integer limits do fit the
    // type, but the smallest one overflows as soon as a positive clock value is subtracted.
    for (const JsonValue& time : outOfRange) {
        SCOPED_TRACE(TNCore::Utils::JsonSerializer::JsonEncode(time).value_or("?"));
        answerWithTime(time);
        EXPECT_EQ(server->GetUTCOffset(), 60'000);
    }
    // A usable time after the rejected ones still takes effect, and an offset may be negative.
    answerWithTime(JsonValue(clock.now - 5'000));
    EXPECT_EQ(server->GetUTCOffset(), -5'000);
}

TEST_F(RequestQueueTest, ARequestThatCannotBeSentIsLoggedWithoutItsSignedQuery) {
    server->GetAuthDetails().authCreationKey = "creation-key";
    TestSupport::LogCapture capture;
    const std::string key = Queue(Get("levels"), 0);
    server->CheckQueue();  // no web client here: the send fails at once
    // Makes sure the entry's address does contain the signed part; otherwise its absence from the
    // log would prove nothing.
    ASSERT_NE(server->GetRequestQueue().Find(key)->uri.find("request_data_hash="),
              std::string::npos);
    EXPECT_GE(capture.Count(Engine::LogLevel::Error, server->GetBaseURI() + "levels"), 1);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Info, "request_data_hash"), 0);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Info, "player-1"), 0);
}

namespace {
struct SettingsListener : TNServer::Requests::GameSettingsServer::IDelegate {
    std::vector<std::string> calls;
    void GetGameSettingsSuccess(const TNServer::ResponseObjectHandler& a) override {
        // Looks the document up by id and type, so a success without usable settings is logged
        // differently.
        calls.push_back(a.GetHit<TNGameSettings::GameSettings>("settings")
                            ? "success"
                            : "success without settings");
    }
    void GetGameSettingsCache(const TNServer::ResponseObjectHandler&) override {
        calls.push_back("cache");
    }
    void GetGameSettingsFail() override { calls.push_back("fail"); }
};
}  // namespace

TEST_F(RequestQueueTest, TheSettingsRequestIsAnsweredByTheCachedSettingsDocument) {
    auto doc = std::make_shared<TNGameSettings::GameSettings>();
    ASSERT_TRUE(doc->ParseResponse(
        Parse(R"({"object_id": "settings", "object_type": "game", "updated_on": 100})"), true));
    server->GetServerCache().SetObject("settings", doc);
    // The document was updated at 100, so its age is now exactly 1000.
    clock.now = 100 + 1000;
    SettingsListener listener;
    TNServer::Requests::GameSettingsServer settings(&listener, server.get());
    // An age of 1000 is below the limit of 1001, so the cached document answers at once and
    // nothing is queued.
    settings.GetGameSettings(1001);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"success"}))
        << "fresh: before the call returns";
    EXPECT_EQ(server->GetRequestQueue().Size(), 0u);
    // The limit is exclusive: at 1000 the document counts as stale. It is still handed over as a
    // cached answer, and a request goes into the queue.
    settings.GetGameSettings(1000);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"success", "cache"}));
    ASSERT_EQ(server->GetRequestQueue().Size(), 1u);
    const std::string key = server->GetRequestQueue().Keys().front();
    EXPECT_EQ(server->GetRequestQueue().Find(key)->uri, server->GetBaseURI() + "games-settings");
    // The request fails after the cached settings were delivered, and the listener must still be
    // told.
    server->HandleError(key, TNServer::Server::MakeError(503, std::string("down")),
                        TNServer::QueueStatus::ERROR);
    EXPECT_EQ(listener.calls.back(), "fail");
}
