// An exchange that gets no answer at all (nothing listens) puts the client into its network-loss
// state: the queue ticker slows to its 5 s rate until an exchange is answered again.

#include <chrono>
#include <thread>

#include "WireTestSupport.h"
#include "engine/web/WebClient.h"

namespace BackendTest {
namespace {

class NetworkLossWireTest : public WireFixture {
protected:
    /// Runs frames of 10 ms until `done` holds; the simulated seconds it took, or -1.
    float TimeUntil(const std::function<bool()>& done, float limitSeconds) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        float t = 0.f;
        while (t < limitSeconds && std::chrono::steady_clock::now() < giveUp) {
            if (done()) return t;
            world->Tick(0.01f);
            t += 0.01f;
            Engine::WebClient& client = Engine::WebClient::Of(*world);
            // Give the socket real time each frame, so the simulated clock does not run far ahead
            // of a refused connection.
            if (client.PendingCount() > 0) client.WaitForActivity(50);
        }
        return done() ? t : -1.f;
    }
};

TEST_F(NetworkLossWireTest, AnUnansweredExchangeSlowsTheTickerUntilAnAnswerArrives) {
    StartServer();
    CreatePlayerNow();
    const std::string id = server->GetAuthPlayerId();
    const std::string creationKey = server->GetAuthDetails().authCreationKey;
    EXPECT_FALSE(server->IsNetworkLoss());
    backend->Stop();

    Queue(Get("games-settings"));
    const float ended = TimeUntil([&] { return !log.empty(); }, 30.f);
    ASSERT_GT(ended, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"error:-101"}));
    EXPECT_TRUE(server->IsNetworkLoss());
    // Three tries: at the 0.5 s rate they would all be over by 1.5 s; once the loss is known the
    // next pass waits 5 s.
    EXPECT_GT(ended, 5.f);

    // A backend answers again: the next exchange gets its answer and the loss state ends.
    TestBackend::LoopbackBackend revived(s_certs->ServerCert(), s_certs->ServerKey());
    ASSERT_TRUE(revived.Start());
    revived.AddPlayer(id, creationKey);
    server->SetBaseURI(revived.BaseUrl());
    log.clear();
    Queue(Get("games-settings"));
    // Bounded by wall time as well: the new server's handshake takes real time.
    ASSERT_TRUE(Pump([&] { return !log.empty(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"finished:0"}));
    EXPECT_FALSE(server->IsNetworkLoss());
    revived.Stop();
}

}  // namespace
}  // namespace BackendTest
