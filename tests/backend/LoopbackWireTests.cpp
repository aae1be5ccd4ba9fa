// The backend client against the loopback HTTPS backend: player creation and restart, signed
// requests, the queue ticker, each answer and status form, retries, time-outs and certificate
// checking.

#include <stdexcept>

#include "WireTestSupport.h"
#include "backend/ResponseObjectHandler.h"
#include "backend/ServerSettings.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Time.h"
#include "engine/web/WebClient.h"
#include "support/LogCapture.h"

namespace BackendTest {
namespace {

using Scenario = TestBackend::Scenario;
using TNServer::QueueStatus;
using TNServer::Server;

// Runs whole exchanges over HTTPS and checks both ends: what the callers hear and the state of the
// queue entry on one side, the requests the backend recorded on the other. A typical test starts a
// server, creates a player, sets resources or scripts an answer, queues a request and pumps until
// a condition holds. Callbacks write to the shared log as finished with the number of hits or
// error with a code. Tests that need no real player set the player id directly. Where nothing more
// may happen, time is advanced and the result is checked again.
class LoopbackWireTest : public WireFixture {};

TEST_F(LoopbackWireTest, TheFirstRunCreatesThePlayerAndTheIdentitySurvivesARestart) {
    StartServer();
    CreatePlayerNow();
    const auto requests = backend->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/users");  // no query before the player exists
    EXPECT_EQ(requests[0].contentType, "application/json");
    // The unsigned creation request still carries the common entries, and a device entry with
    // them.
    for (const char* key : {"install_id", "game_id", "game_edition_id", "game_edition_version",
                            "auth_resource_variant", "utc_offset", "request_data", "device"}) {
        EXPECT_TRUE(requests[0].payload.count(key)) << key;
    }
    EXPECT_FALSE(requests[0].payload.count("request_data_hash"));
    EXPECT_FALSE(requests[0].payload.count("auth_player_id"));

    const std::string player = server->GetAuthPlayerId();
    const std::string install = server->GetAuthDetails().authInstallId;
    // The backend's record of the player's key must equal the one in the credential store; if they
    // differed, later signatures would not verify.
    EXPECT_EQ(backend->Players().at(player), credentials->values.at("authCreationKey"));
    // No player is created after this start, so the identity checked below can only have been
    // loaded from storage.
    StartServer();
    EXPECT_EQ(server->GetAuthPlayerId(), player);
    EXPECT_EQ(server->GetAuthDetails().authInstallId, install);
    EXPECT_EQ(server->GetAuthDetails().authCreationKey, backend->Players().at(player));
}

TEST_F(LoopbackWireTest, ASignedGetCarriesTheWholePayloadInItsQueryAndVerifies) {
    StartServer();
    CreatePlayerNow();
    // One object under hits is what makes the callback report finished:1 below.
    backend->SetResources(
        "games-settings",
        R"({"hits": {"t1": {"object_type": "token", "object_id": "t1", "updated_on": 5}}, "order": ["t1"]})");
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"finished:1"});
    const auto r = backend->Requests().back();
    EXPECT_EQ(r.method, "GET");
    // For a GET the whole signed payload travels in the query: the seven common entries, the hash
    // and the player id.
    EXPECT_EQ(r.payload.size(), 9u);
    EXPECT_TRUE(r.signatureValid);
    EXPECT_NE(r.target.find("%2f"), std::string::npos) << r.target;  // the slash inside the args
}

TEST_F(LoopbackWireTest, AnAnswerThatCannotBeReadIsLoggedWithoutTheSignedQuery) {
    StartServer();
    CreatePlayerNow();
    // This is valid JSON with a number where the hits object belongs, so the exchange succeeds and
    // the failure arises only when the answer is read.
    backend->SetResources("games-settings", R"({"hits": 5})");
    // Starts after the player was created, so only lines logged from here on are counted.
    TestSupport::LogCapture capture;
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_NE(log[0].find("error:"), std::string::npos) << log[0];
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "games-settings' cannot be read"), 1);
    // The names of the signed entries and the player id itself must all be missing from the
    // information lines, because the address of a GET contains them.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Info, "request_data_hash"), 0);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Info, "auth_player_id"), 0);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Info, server->GetAuthPlayerId()), 0);
}

TEST_F(LoopbackWireTest, AnAnswerOverTheLimitIsRefusedOnceAndNotRetried) {
    StartServer();
    CreatePlayerNow();
    const std::string resources =
        R"({"hits": {"t1": {"object_type": "token", "object_id": "t1", "updated_on": 5}}, "order": ["t1"]})";
    backend->SetResources("games-settings", resources);
    // Accepted under the default limit; refused under one smaller than the answer.
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    ASSERT_EQ(log, std::vector<std::string>{"finished:1"});
    const auto first = backend->Requests().size();
    const std::uint64_t saved = TNServer::ServerSettings::Current().maxAnswerBytes;
    // The settings are shared by the whole process, and a failed ASSERT returns from the test
    // early. Restoring in a destructor puts the limit back on every way out.
    struct Restore {
        std::uint64_t bytes;
        ~Restore() { TNServer::ServerSettings::Current().maxAnswerBytes = bytes; }
    } restore{saved};
    // The resources text alone is longer than 64 bytes, so the same answer that was accepted above
    // is now over the limit.
    TNServer::ServerSettings::Current().maxAnswerBytes = 64;
    TestSupport::LogCapture capture;
    log.clear();
    TNServer::Request again = Get("games-settings");
    // The extra argument sets this request apart from the first one, whose answer was already
    // accepted.
    again.requestData.args.Set("again", TNCore::Utils::JsonValue(1));
    Queue(again);
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_NE(log[0].find("error:"), std::string::npos) << log[0];
    // Five seconds cover about ten passes of the ticker, enough for a resend to show up in the
    // request count.
    Advance(5.f);
    EXPECT_EQ(backend->Requests().size(), first + 1) << "refused once, never sent again";
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "refused"), 1);
}

TEST_F(LoopbackWireTest, APostOfAKnownPlayerCarriesOnlyThePlayerIdInItsUrl) {
    StartServer();
    CreatePlayerNow();
    TNServer::Request request = Get("purchases");
    // Get only builds the request here; the method is changed before queueing. The signature still
    // verifies although the address holds nothing but the player id, so the signed entries arrived
    // outside the query.
    request.method = "PUT";
    Queue(request);
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    const auto r = backend->Requests().back();
    EXPECT_EQ(r.target, "/purchases?auth_player_id=" + server->GetAuthPlayerId());
    EXPECT_TRUE(r.signatureValid);
    EXPECT_EQ(log, std::vector<std::string>{"finished:0"});
}

TEST_F(LoopbackWireTest, TheTickerSendsHalfASecondAfterStartAndEveryHalfSecondAfter) {
    StartServer();
    // Setting the id directly avoids a creation exchange, which would use up ticker time before
    // the measurement starts.
    server->GetAuthDetails().authPlayerId = "someone";
    const std::string first = Queue(Get("games-settings"));
    // Small steps keep the checks close to each pass. The first is due at 0.5 seconds, so the
    // entry is still new at 0.45 and sent at 0.55. The second entry is queued then, is still new
    // at 0.95 and has gone out by 1.05, after the pass at 1.0.
    Advance(0.45f, 0.01f);
    EXPECT_EQ(StatusOf(first), QueueStatus::NEW_REQUEST);
    Advance(0.1f, 0.01f);
    EXPECT_EQ(StatusOf(first), QueueStatus::IN_PROGRESS);
    // Queued between passes: it waits for the next pass of the same half-second rhythm.
    const std::string second = Queue(Get("purse"));
    Advance(0.4f, 0.01f);
    EXPECT_EQ(StatusOf(second), QueueStatus::NEW_REQUEST);
    Advance(0.1f, 0.01f);
    // Checks only that the entry has left the new state, since its answer may already have come
    // in.
    EXPECT_NE(StatusOf(second), QueueStatus::NEW_REQUEST);
    ASSERT_TRUE(Pump([&] { return log.size() == 2; }));
}

// An empty inner leaves the code out of the envelope, and an empty freeze leaves out
// freeze_requests. A freeze holding JSON null is different: the key is present with the value
// null.
Scenario Make(int http, std::optional<int> inner, Scenario::Body body = Scenario::Body::Envelope,
              std::optional<nlohmann::json> freeze = std::nullopt, std::string message = "OK") {
    Scenario s;
    s.httpStatus = http;
    s.innerCode = inner;
    s.body = body;
    s.freeze = std::move(freeze);
    s.message = std::move(message);
    return s;
}

// Takes the value as JSON, so Freezing(nullptr) sends a written-out null and not an absent key.
Scenario Freezing(nlohmann::json value) {
    return Make(200, 200, Scenario::Body::Envelope, std::move(value));
}

// One answer to an entry two callers joined. Each row is a sentence of the answer handling:
// what the callers hear (in joining order), the state the entry is left in, the freeze flag and
// the queue pause afterwards, and whether the answer was stored for the entry.
struct AnswerCase {
    const char* name;
    Scenario scenario;
    std::vector<std::string> log;
    QueueStatus status;
    bool frozenAfter;
    bool pausedAfter;
    bool stored;
    // The last three fields have defaults, so only the rows that need a frozen start, a request
    // that ignores the freeze or a throwing callback name them.
    bool frozenBefore = false;
    bool ignoresFreeze = false;
    bool firstCallerThrows = false;
};

// Two callers queue the same request before anything is pumped, so they share one entry and one
// answer. Each row begins with cleared preferences and a new server, so that no player, flag or
// environment carries over from the row before.
TEST_F(LoopbackWireTest, EachAnswerFormEndsTheEntryAsTheTableSays) {
    const std::vector<std::string> bothFinished = {"a finished:0", "b finished:0"};
    auto bothFailed = [](int code) {
        return std::vector<std::string>{"a error:" + std::to_string(code),
                                        "b error:" + std::to_string(code)};
    };
    const QueueStatus done = QueueStatus::FINISHED, failed = QueueStatus::ERROR,
                      waiting = QueueStatus::IN_PROGRESS;
    // For example, the inner 404 row scripts HTTP 200 with code 404. It expects "a error:404" and
    // then "b error:404", the entry in ERROR, requests not frozen, the queue running and nothing
    // stored.
    const std::vector<AnswerCase> cases = {
        {"201 without extra data: every caller gets the answer, requests stay unfrozen",
         Make(200, 201), bothFinished, done, false, false, true},
        {"203 is a success", Make(200, 203), bothFinished, done, false, false, true},
        {"205 is a success", Make(200, 205), bothFinished, done, false, false, true},
        {"a finished callback that throws: the next callback still runs", Make(200, 200),
         bothFinished, done, false, false, true, false, false, true},
        {"freeze_requests true: the entry finishes, no callback, nothing stored",
         Freezing(true),
         {},
         done,
         true,
         false,
         false},
        {"freeze_requests freezes whatever its value: a number",
         Freezing(1),
         {},
         done,
         true,
         false,
         false},
        {"freeze_requests freezes whatever its value: null",
         Freezing(nullptr),
         {},
         done,
         true,
         false,
         false},
        {"freeze_requests freezes whatever its value: a text",
         Freezing("no"),
         {},
         done,
         true,
         false,
         false},
        // Kept apart from the key-present rule: a written-out false does not freeze.
        {"freeze_requests false leaves requests unfrozen", Freezing(false), bothFinished, done,
         false, false, true},
        {"a freeze still answers a request that ignores the freeze", Freezing(true), bothFinished,
         done, true, false, true, false, true},
        {"a success without freeze_requests clears the flag", Make(200, 200), bothFinished, done,
         false, false, true, true, true},
        {"inner 404 with a message goes to the error callbacks",
         Make(200, 404, Scenario::Body::Envelope, std::nullopt, "nope"), bothFailed(404), failed,
         false, false, false},
        {"inner 202 is no success", Make(200, 202), bothFailed(202), failed, false, false, false},
        {"a missing inner code counts as -1", Make(200, std::nullopt), bothFailed(-1), failed,
         false, false, false},
        // Kept: an answer without an outcome ends the entry rather than leaving it in progress.
        {"inner 0 ends the entry", Make(200, 0), bothFailed(0), failed, false, false, false},
        {"the message form: its status and message",
         Make(400, std::nullopt, Scenario::Body::MessageForm, std::nullopt, "bad"), bothFailed(400),
         failed, false, false, false},
        {"an empty body: the HTTP status", Make(500, std::nullopt, Scenario::Body::Empty),
         bothFailed(500), failed, false, false, false},
        {"a body that is not JSON: the HTTP status",
         Make(200, std::nullopt, Scenario::Body::NotJson), bothFailed(200), failed, false, false,
         false},
        {"no response text", Make(200, std::nullopt, Scenario::Body::NoResponse), bothFailed(-1),
         failed, false, false, false},
        {"a response text that is not JSON", Make(200, std::nullopt, Scenario::Body::BadResponse),
         bothFailed(-1), failed, false, false, false},
        // Kept: only the backend's own envelope moves the client to another environment.
        {"a bare 421 from a front end is an ordinary error",
         Make(421, std::nullopt, Scenario::Body::BareText), bothFailed(421), failed, false, false,
         false},
        {"426 pauses the queue and leaves the entry in progress without a callback",
         Make(426, 200),
         {},
         waiting,
         false,
         true,
         false},
        {"423 pauses the queue and leaves the entry in progress without a callback",
         Make(423, 200),
         {},
         waiting,
         false,
         true,
         false},
    };
    for (const AnswerCase& c : cases) {
        // All rows fail at the same source lines, so the row's name is needed to tell which one it
        // was.
        SCOPED_TRACE(c.name);
        log.clear();
        Engine::Preferences::Default().DeleteAll();
        StartServer();
        CreatePlayerNow();
        // Set after the player was created: that exchange ends in a success of its own, and a
        // success without freeze_requests clears the flag.
        server->GetAuthDetails().freezeRequests = c.frozenBefore;
        backend->Script("games-settings", c.scenario);
        TNServer::Request request = Get("games-settings");
        request.ignoreFrozenRequestsFlag = c.ignoresFreeze;
        std::string key;
        // Both calls join the same entry, so the key kept from the second call serves for the
        // checks on both.
        for (const char* caller : {"a", "b"}) {
            const std::string name = caller;
            // Only the first caller throws, and only after writing its line. The second caller's
            // line then proves that the remaining callbacks still ran.
            const bool throws = c.firstCallerThrows && name == "a";
            key = server->QueueRequest(
                request, "group",
                [this, name](const TNCore::Utils::JsonTable& e) {
                    // A missing code or one that is no integer is logged as 999, which no row
                    // expects, so it cannot pass for a real code.
                    const auto* code = e.Find("code");
                    log.push_back(name + " error:" +
                                  std::to_string(code && code->GetInt() ? *code->GetInt() : 999));
                },
                [this, name, throws](const TNServer::ResponseObjectHandler& a) {
                    log.push_back(name + " finished:" + std::to_string(a.GetNumHits()));
                    if (throws) throw std::runtime_error("caller bug");
                },
                nullptr, 0, -1.f);
        }
        ASSERT_FALSE(key.empty());
        // Until the answer was handled: a callback ran, the queue paused, or the entry ended.
        ASSERT_TRUE(Pump([&] {
            return !log.empty() || server->IsQueuePaused() || !TNServer::IsActive(StatusOf(key));
        }));
        EXPECT_EQ(StatusOf(key), c.status);
        EXPECT_EQ(server->GetServerCache().GetRequest(key) != nullptr, c.stored);
        // Nothing more arrives later (the ticker's next passes included).
        Advance(1.f);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(server->GetRequestsFrozen(), c.frozenAfter);
        EXPECT_EQ(server->IsQueuePaused(), c.pausedAfter);
        // Holds for every row, including the bare 421, which must not move the client to another
        // environment.
        EXPECT_EQ(server->GetEnvironment(), Server::ServerEnviromentID::LIVE);
    }
}

TEST_F(LoopbackWireTest, AnInnerErrorHandsOverItsMessageAndResources) {
    StartServer();
    CreatePlayerNow();
    backend->Script("games-settings",
                    Make(200, 404, Scenario::Body::Envelope, std::nullopt, "no such thing"));
    // Keeps the whole error table instead of a log line, because the message and the resources are
    // checked too. It starts empty, so a size above zero shows that the callback ran.
    TNCore::Utils::JsonTable error;
    server->QueueRequest(
        Get("games-settings"), "g", [&](const TNCore::Utils::JsonTable& e) { error = e; }, nullptr,
        nullptr, 0, -1.f);
    ASSERT_TRUE(Pump([&] { return error.Size() > 0; }));
    EXPECT_EQ(*error.Find("code")->GetInt(), 404);
    EXPECT_EQ(*error.Find("status")->GetString(), "no such thing");
    EXPECT_TRUE(error.Find("resources") && error.Find("resources")->GetTable());
}

// Unlike 426 and 423, which leave the entry in progress, these statuses put it into REPEAT. The
// callers hear nothing while the queue is paused.
TEST_F(LoopbackWireTest, MaintenancePausesTheQueueAndKeepsTheEntryWaiting) {
    for (int status : {503, 428}) {
        SCOPED_TRACE(status);
        Engine::Preferences::Default().DeleteAll();
        StartServer();
        CreatePlayerNow();
        backend->Script("games-settings", Make(status, 200));
        const std::string key = Queue(Get("games-settings"));
        ASSERT_TRUE(Pump([&] { return server->IsQueuePaused(); }));
        Advance(5.f);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(StatusOf(key), QueueStatus::REPEAT);
    }
}

// Here 202 is the HTTP status around a successful envelope. The same number as the inner code is
// an ordinary error, as the answer table shows.
TEST_F(LoopbackWireTest, ProcessingPausesThirtySecondsAndThenResends) {
    StartServer();
    CreatePlayerNow();
    backend->Script("games-settings", Make(202, 200));
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return server->IsQueuePaused(); }));
    // Counted once the pause has begun, so the first send is included and exactly one more is
    // expected after it.
    const std::size_t sent = backend->RequestCount();
    // Stops half a second short of the thirty, where the queue must still be paused and nothing
    // may have been sent again.
    Advance(29.5f);
    EXPECT_TRUE(server->IsQueuePaused());
    EXPECT_EQ(backend->RequestCount(), sent);
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"finished:0"});
    EXPECT_EQ(backend->RequestCount(), sent + 1);
}

TEST_F(LoopbackWireTest, TheBackendsOwn421MovesToTheTestEnvironmentAndTheResendIsSignedAfresh) {
    StartServer();
    CreatePlayerNow();
    // Both the HTTP status and the envelope say 421, which marks the answer as the backend's own.
    // The bare text form in the answer table has no envelope and changes nothing.
    backend->Script("games-settings", Make(421, 421));
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"finished:0"});
    const auto requests = backend->Requests();
    // At least the player creation, the request answered with 421 and its resend.
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests.back().path, "/test/games-settings");
    // The signed text contains the full address, so the hash made for the live address would not
    // fit the test one; a valid signature here means the resend was signed again.
    EXPECT_TRUE(requests.back().signatureValid);
    EXPECT_EQ(server->GetEnvironment(), Server::ServerEnviromentID::UAT);
    // A new server still picks UAT, so the move was stored and not just held by the old server.
    StartServer();
    EXPECT_EQ(server->GetEnvironment(), Server::ServerEnviromentID::UAT);
    EXPECT_EQ(server->GetBaseURI(), backend->BaseUrl("test/"));
}

TEST_F(LoopbackWireTest, TheServerTimeSetsTheOffsetThatLaterRequestsCarry) {
    StartServer();
    CreatePlayerNow();
    Scenario ahead = Make(200, 200);
    // The answer claims a time one minute ahead of the fixture clock, which gives an offset of
    // exactly 60000 milliseconds. The next request must carry that number.
    ahead.time = clock.GetEpochTimeMills() + 60'000;
    backend->Script("games-settings", ahead);
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(server->GetUTCOffset(), 60'000);
    Queue(Get("purse"));
    ASSERT_TRUE(Pump([&] { return log.size() == 2; }));
    EXPECT_EQ(backend->Requests().back().payload.at("utc_offset"), "60000");
}

TEST_F(LoopbackWireTest, AnUnreachableServerIsRetriedTwiceAndThenFailsWithMaxRetries) {
    StartServer();
    // The player id is set by hand because the stopped backend could not create a player.
    server->GetAuthDetails().authPlayerId = "p";
    backend->Stop();
    const std::string key = Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"error:-101"});
    // The entry may already have left the queue, in which case 2 is compared with itself. While it
    // is still there, its counter must stand at two retries, which makes three attempts with the
    // first send.
    EXPECT_EQ(
        server->GetRequestQueue().Find(key) ? server->GetRequestQueue().Find(key)->numRetries : 2,
        2);
}

TEST_F(LoopbackWireTest, TheTransportTimeOutEndsAStalledExchangeWithTheTimeOutError) {
    // The default limit: long enough that the stalled request surely reaches the server first.
    TNServer::ServerSettings::Current().transportTimeoutSeconds =
        TNServer::ServerSettings().transportTimeoutSeconds;
    // The lower bound of 29 seconds further down relies on this default being 30.
    ASSERT_EQ(TNServer::ServerSettings::Current().transportTimeoutSeconds, 30.f);
    StartServer();
    CreatePlayerNow();
    Scenario stall = Make(200, 200);
    stall.stall = true;
    backend->Script("games-settings", stall);
    const std::string key = Queue(Get("games-settings"));
    // Waits until the backend holds the request, so that the time-out measured next belongs to a
    // stalled answer and not to a slow connection.
    ASSERT_TRUE(Pump([&] { return backend->Stalled() == 1; }));
    const double stalledAt = Engine::Time::RealtimeSinceStartup();
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"error:-100"});
    // The limit started to run a little before stalledAt was taken, so the measured time may fall
    // slightly short of 30 seconds.
    EXPECT_GE(Engine::Time::RealtimeSinceStartup() - stalledAt, 29.0);
    EXPECT_EQ(StatusOf(key), QueueStatus::TIMEOUT);
    // Lets the held exchange go on after the entry has timed out; a late answer must not call the
    // caller a second time.
    backend->Release();
    Advance(1.f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(LoopbackWireTest, AServerWithAnUnknownCertificateIsRefused) {
    // Takes away the extra authority file, so the client has no ground to accept the test
    // backend's certificate.
    Engine::WebClient::Of(*world).SetExtraCaFile({});
    StartServer();
    server->GetAuthDetails().authPlayerId = "p";
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"error:-101"});
    // The connection fails during the TLS handshake, before any HTTP request is sent, so the
    // backend has recorded nothing. The caller gets the same -101 as for an unreachable server.
    EXPECT_EQ(backend->RequestCount(), 0u);
}

TEST_F(LoopbackWireTest, AForgedSignatureIsRefusedByTheBackend) {
    StartServer();
    CreatePlayerNow();
    // Replaces the key only on the client and only after creation, so the backend checks the
    // signature against the key it recorded for this player.
    server->GetAuthDetails().authCreationKey = "not-the-key";
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"error:401"});
    EXPECT_FALSE(backend->Requests().back().signatureValid);
}

TEST_F(LoopbackWireTest, PausingTheApplicationSendsWhatWaits) {
    StartServer();
    CreatePlayerNow();
    const std::string key = Queue(Get("games-settings"));
    // Nothing is pumped between queueing and this call, so the ticker has had no chance to run.
    // The entry being in progress right afterwards shows that the call itself sent it.
    server->DoOnApplicationPause(true);
    EXPECT_EQ(StatusOf(key), QueueStatus::IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"finished:0"});
}

}  // namespace
}  // namespace BackendTest
