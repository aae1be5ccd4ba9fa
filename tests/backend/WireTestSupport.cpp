/*
 * Runs the backend client against a loopback HTTPS server over real sockets, so that a test can
 * queue requests and read their outcomes. SetUp starts that server and points the shared settings
 * at it, after which StartServer creates the client that the queueing helpers dereference. Queued
 * work moves on while the world ticks, in Pump until a condition holds or in Advance for a set
 * time. Outcomes queued through Queue end up as strings in the log.
 */
#include "WireTestSupport.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "BackendTestSupport.h"
#include "backend/ResponseObjectHandler.h"
#include "backend/ServerObjectFactory.h"
#include "engine/scene/Time.h"
#include "engine/web/WebClient.h"
#include "platform/Services.h"

namespace BackendTest {

void WireFixture::SetUp() {
    credentials = std::make_shared<PlatformFakes::FakeCredentialStore>();
    Platform::Services::Install<Platform::ICredentialStore>(credentials);
    TNServer::ServerObjectFactory::RegisterType<Token>("player");
    TNServer::ServerObjectFactory::RegisterType<Purse>("purse");
    TNServer::ServerObjectFactory::RegisterType<Token>("token");
    world = std::make_unique<Engine::World>();
    // The certificates are static, so the first test makes them and later tests in the same
    // process reuse them; world and backend are new for each test.
    if (!s_certs) s_certs = std::make_unique<WebTest::TestCertificates>();
    Engine::WebClient::Of(*world).SetExtraCaFile(s_certs->CaFile());
    backend =
        std::make_unique<TestBackend::LoopbackBackend>(s_certs->ServerCert(), s_certs->ServerKey());
    // A failed start leaves SetUp here, with the shared settings still holding their earlier
    // addresses. TearDown runs even then.
    ASSERT_TRUE(backend->Start());
    TNServer::ServerSettings::Current().liveBaseURI = backend->BaseUrl();
    TNServer::ServerSettings::Current().testBaseURI = backend->BaseUrl("test/");
    // Frames run much faster than real time here: only the time-out test uses a short limit.
    TNServer::ServerSettings::Current().transportTimeoutSeconds = 3600.f;
}

void WireFixture::TearDown() {
    // The client goes first, while the backend and the world it was working with still exist.
    server.reset();
    if (backend) backend->Stop();
    world.reset();
}

void WireFixture::StartServer() {
    // Without this reset the assignment below would build the new client while the old one was
    // still alive, and the two would overlap. A restart has to finish the old one first.
    server.reset();
    server = std::make_unique<TNServer::Server>();
    server->Initialise(nullptr);
}

bool WireFixture::Pump(const std::function<bool()>& done, int maxFrames, float delta) {
    // Bounded twice: by frames (game time) and by wall time, since the answer arrives from real
    // sockets and worker threads of a possibly busy machine.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < giveUp; ++i) {
        if (done()) return true;
        world->Tick(delta);
        Engine::WebClient& client = Engine::WebClient::Of(*world);
        if (client.PendingCount() > 0)
            client.WaitForActivity(1);
        else
            std::this_thread::yield();
    }
    // The last tick may have fulfilled the condition after the check at the top of the loop, so it
    // is asked once more.
    return done();
}

void WireFixture::Advance(float seconds, float delta) {
    // Rounds to the nearest frame: 1 s at 0.05 gives 20.5, cut to 20. Plain truncation would lose
    // a frame whenever the division lands just under a whole number.
    const int frames = static_cast<int>(seconds / delta + 0.5f);
    for (int i = 0; i < frames; ++i) world->Tick(delta);
}

std::string WireFixture::Queue(const TNServer::Request& request) {
    return server->QueueRequest(
        request, "group",
        [this](const TNCore::Utils::JsonTable& e) {
            const auto* code = e.Find("code");
            // An error without a code, or with one that is not an integer, is logged as
            // "error:999".
            log.push_back("error:" +
                          std::to_string(code && code->GetInt() ? *code->GetInt() : 999));
        },
        [this](const TNServer::ResponseObjectHandler& a) {
            log.push_back("finished:" + std::to_string(a.GetNumHits()));
        },
        nullptr, 0, -1.f);
}

TNServer::Request WireFixture::Get(const std::string& endpoint) {
    TNServer::Request r;
    r.endpoint = endpoint;
    r.requestData.args.Set("version", TNCore::Utils::JsonValue(std::string("1.0 beta/2")));
    return r;
}

TNServer::Request WireFixture::CreatePlayer() {
    TNServer::Request r;
    r.method = "POST";
    r.endpoint = "users";
    r.forceDoRequest = true;
    TNCore::Utils::JsonTable extra;
    extra.Set("device", TNCore::Utils::JsonValue(std::string("desktop")));
    r.unAuthPayload = extra;
    return r;
}

void WireFixture::CreatePlayerNow() {
    bool done = false;
    // Both callbacks set the flag, so an error ends the wait too. Only the success path stores the
    // player's details, which is why the player id is checked at the end.
    server->QueueRequest(
        CreatePlayer(), "player", [&](const TNCore::Utils::JsonTable&) { done = true; },
        [&](const TNServer::ResponseObjectHandler& a) {
            server->SaveNewPlayerCreatedAuthDetails(a);
            done = true;
        },
        nullptr, 0, -1.f);
    const bool ok = Pump([&] { return done; });
    // On a time-out, prints what is still queued and how many requests the backend received, which
    // shows on which side the exchange stopped.
    if (!ok) {
        for (const auto& k : server->GetRequestQueue().Keys())
            std::fprintf(stderr, "entry %s status %d uri %s\n", k.c_str(),
                         (int)server->GetRequestQueue().Find(k)->status,
                         server->GetRequestQueue().Find(k)->uri.c_str());
        std::fprintf(stderr, "backend saw %zu, time %f\n", backend->RequestCount(),
                     Engine::Time::RealtimeSinceStartup());
    }
    ASSERT_TRUE(ok);
    ASSERT_FALSE(server->GetAuthPlayerId().empty());
}

TNServer::QueueStatus WireFixture::StatusOf(const std::string& key) {
    const TNServer::QueueItem* item = server->GetRequestQueue().Find(key);
    // A key that is not in the queue reads as CANCELED, so this alone cannot tell a cancelled
    // entry from one that was removed.
    return item ? item->status : TNServer::QueueStatus::CANCELED;
}

}  // namespace BackendTest
