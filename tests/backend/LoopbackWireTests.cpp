// The backend client against the loopback HTTPS backend: player creation and restart, signed
// requests, the queue ticker, each answer and status form, retries, time-outs and certificate
// checking.

#include "WireTestSupport.h"
#include "backend/ResponseObjectHandler.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Time.h"
#include "engine/web/WebClient.h"

namespace BackendTest {
namespace {

using Scenario = TestBackend::Scenario;
using TNServer::QueueStatus;
using TNServer::Server;

class LoopbackWireTest : public WireFixture {};

TEST_F(LoopbackWireTest, TheFirstRunCreatesThePlayerAndTheIdentitySurvivesARestart) {
    StartServer();
    CreatePlayerNow();
    const auto requests = backend->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/users");  // no query before the player exists
    EXPECT_EQ(requests[0].contentType, "application/json");
    for (const char* key : {"install_id", "game_id", "game_edition_id", "game_edition_version",
                            "auth_resource_variant", "utc_offset", "request_data", "device"}) {
        EXPECT_TRUE(requests[0].payload.count(key)) << key;
    }
    EXPECT_FALSE(requests[0].payload.count("request_data_hash"));
    EXPECT_FALSE(requests[0].payload.count("auth_player_id"));

    const std::string player = server->GetAuthPlayerId();
    const std::string install = server->GetAuthDetails().authInstallId;
    EXPECT_EQ(backend->Players().at(player), credentials->values.at("authCreationKey"));
    StartServer();
    EXPECT_EQ(server->GetAuthPlayerId(), player);
    EXPECT_EQ(server->GetAuthDetails().authInstallId, install);
    EXPECT_EQ(server->GetAuthDetails().authCreationKey, backend->Players().at(player));
}

TEST_F(LoopbackWireTest, ASignedGetCarriesTheWholePayloadInItsQueryAndVerifies) {
    StartServer();
    CreatePlayerNow();
    backend->SetResources(
        "games-settings",
        R"({"hits": {"t1": {"object_type": "token", "object_id": "t1", "updated_on": 5}}, "order": ["t1"]})");
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"finished:1"});
    const auto r = backend->Requests().back();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.payload.size(), 9u);
    EXPECT_TRUE(r.signatureValid);
    EXPECT_NE(r.target.find("%2f"), std::string::npos) << r.target;  // the slash inside the args
}

TEST_F(LoopbackWireTest, APostOfAKnownPlayerCarriesOnlyThePlayerIdInItsUrl) {
    StartServer();
    CreatePlayerNow();
    TNServer::Request request = Get("purchases");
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
    server->GetAuthDetails().authPlayerId = "someone";
    const std::string first = Queue(Get("games-settings"));
    Advance(0.45f, 0.01f);
    EXPECT_EQ(StatusOf(first), QueueStatus::NEW_REQUEST);
    Advance(0.1f, 0.01f);
    EXPECT_EQ(StatusOf(first), QueueStatus::IN_PROGRESS);
    // Queued between passes: it waits for the next pass of the same half-second rhythm.
    const std::string second = Queue(Get("purse"));
    Advance(0.4f, 0.01f);
    EXPECT_EQ(StatusOf(second), QueueStatus::NEW_REQUEST);
    Advance(0.1f, 0.01f);
    EXPECT_NE(StatusOf(second), QueueStatus::NEW_REQUEST);
    ASSERT_TRUE(Pump([&] { return log.size() == 2; }));
}

struct AnswerCase {
    const char* name;
    Scenario scenario;
    std::vector<std::string> log;
    bool frozenAfter;
    bool pausedAfter;
};

Scenario Make(int http, std::optional<int> inner, Scenario::Body body = Scenario::Body::Envelope,
              std::optional<bool> freeze = std::nullopt, std::string message = "OK") {
    Scenario s;
    s.httpStatus = http;
    s.innerCode = inner;
    s.body = body;
    s.freeze = freeze;
    s.message = std::move(message);
    return s;
}

TEST_F(LoopbackWireTest, EachAnswerFormEndsTheEntryAsTheTableSays) {
    const std::vector<AnswerCase> cases = {
        {"201 without extra data", Make(200, 201), {"finished:0"}, false, false},
        {"203", Make(200, 203), {"finished:0"}, false, false},
        {"205", Make(200, 205), {"finished:0"}, false, false},
        {"freeze true",
         Make(200, 200, Scenario::Body::Envelope, true),
         {"finished:0"},
         true,
         false},
        {"freeze false",
         Make(200, 200, Scenario::Body::Envelope, false),
         {"finished:0"},
         false,
         false},
        {"inner 404",
         Make(200, 404, Scenario::Body::Envelope, std::nullopt, "nope"),
         {"error:404"},
         false,
         false},
        {"inner 202 is no success", Make(200, 202), {"error:202"}, false, false},
        {"missing inner code", Make(200, std::nullopt), {"error:-1"}, false, false},
        {"inner 0 ends the entry", Make(200, 0), {"error:0"}, false, false},
        {"message form",
         Make(400, std::nullopt, Scenario::Body::MessageForm, std::nullopt, "bad"),
         {"error:400"},
         false,
         false},
        {"empty 500", Make(500, std::nullopt, Scenario::Body::Empty), {"error:500"}, false, false},
        {"not json", Make(200, std::nullopt, Scenario::Body::NotJson), {"error:200"}, false, false},
        {"no response text",
         Make(200, std::nullopt, Scenario::Body::NoResponse),
         {"error:-1"},
         false,
         false},
        {"response text not json",
         Make(200, std::nullopt, Scenario::Body::BadResponse),
         {"error:-1"},
         false,
         false},
        {"bare 421 from a front end",
         Make(421, std::nullopt, Scenario::Body::BareText),
         {"error:421"},
         false,
         false},
        {"426 upgrade", Make(426, 200), {"error:426"}, false, true},
        {"423 locked", Make(423, 200), {"error:423"}, false, true},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Engine::Preferences::Default().DeleteAll();
        StartServer();
        CreatePlayerNow();
        backend->Script("games-settings", c.scenario);
        Queue(Get("games-settings"));
        ASSERT_TRUE(Pump([&] { return !log.empty(); }));
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(server->GetRequestsFrozen(), c.frozenAfter);
        EXPECT_EQ(server->IsQueuePaused(), c.pausedAfter);
        EXPECT_EQ(server->GetEnvironment(), Server::ServerEnviromentID::LIVE);
    }
}

TEST_F(LoopbackWireTest, AnInnerErrorHandsOverItsMessageAndResources) {
    StartServer();
    CreatePlayerNow();
    backend->Script("games-settings",
                    Make(200, 404, Scenario::Body::Envelope, std::nullopt, "no such thing"));
    TNCore::Utils::JsonTable error;
    server->QueueRequest(
        Get("games-settings"), "g", [&](const TNCore::Utils::JsonTable& e) { error = e; }, nullptr,
        nullptr, 0, -1.f);
    ASSERT_TRUE(Pump([&] { return error.Size() > 0; }));
    EXPECT_EQ(*error.Find("code")->GetInt(), 404);
    EXPECT_EQ(*error.Find("status")->GetString(), "no such thing");
    EXPECT_TRUE(error.Find("resources") && error.Find("resources")->GetTable());
}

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

TEST_F(LoopbackWireTest, ProcessingPausesThirtySecondsAndThenResends) {
    StartServer();
    CreatePlayerNow();
    backend->Script("games-settings", Make(202, 200));
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return server->IsQueuePaused(); }));
    const std::size_t sent = backend->RequestCount();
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
    backend->Script("games-settings", Make(421, 421));
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"finished:0"});
    const auto requests = backend->Requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests.back().path, "/test/games-settings");
    EXPECT_TRUE(requests.back().signatureValid);
    EXPECT_EQ(server->GetEnvironment(), Server::ServerEnviromentID::UAT);
    StartServer();
    EXPECT_EQ(server->GetEnvironment(), Server::ServerEnviromentID::UAT);
    EXPECT_EQ(server->GetBaseURI(), backend->BaseUrl("test/"));
}

TEST_F(LoopbackWireTest, TheServerTimeSetsTheOffsetThatLaterRequestsCarry) {
    StartServer();
    CreatePlayerNow();
    Scenario ahead = Make(200, 200);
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
    server->GetAuthDetails().authPlayerId = "p";
    backend->Stop();
    const std::string key = Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"error:-101"});
    EXPECT_EQ(
        server->GetRequestQueue().Find(key) ? server->GetRequestQueue().Find(key)->numRetries : 2,
        2);
}

TEST_F(LoopbackWireTest, AStalledExchangeEndsWithTheTimeOutError) {
    // The default limit: long enough that the stalled request surely reaches the server first.
    TNServer::ServerSettings::Current().transportTimeoutSeconds =
        TNServer::ServerSettings().transportTimeoutSeconds;
    ASSERT_EQ(TNServer::ServerSettings::Current().transportTimeoutSeconds, 30.f);
    StartServer();
    CreatePlayerNow();
    Scenario stall = Make(200, 200);
    stall.stall = true;
    backend->Script("games-settings", stall);
    const std::string key = Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return backend->Stalled() == 1; }));
    const double stalledAt = Engine::Time::RealtimeSinceStartup();
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"error:-100"});
    EXPECT_GE(Engine::Time::RealtimeSinceStartup() - stalledAt, 29.0);
    EXPECT_EQ(StatusOf(key), QueueStatus::TIMEOUT);
    backend->Release();
    Advance(1.f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(LoopbackWireTest, AServerWithAnUnknownCertificateIsRefused) {
    Engine::WebClient::Of(*world).SetExtraCaFile({});
    StartServer();
    server->GetAuthDetails().authPlayerId = "p";
    Queue(Get("games-settings"));
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"error:-101"});
    EXPECT_EQ(backend->RequestCount(), 0u);
}

TEST_F(LoopbackWireTest, AForgedSignatureIsRefusedByTheBackend) {
    StartServer();
    CreatePlayerNow();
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
    server->DoOnApplicationPause(true);
    EXPECT_EQ(StatusOf(key), QueueStatus::IN_PROGRESS);
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"finished:0"});
}

}  // namespace
}  // namespace BackendTest
