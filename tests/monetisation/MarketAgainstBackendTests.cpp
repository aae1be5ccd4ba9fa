// The economy against the loopback backend: coins played in and out offline reach the backend's
// bank once the device is connected again, and a child process that earns, spends and uploads is
// killed at random moments fifty times: after each restart and re-sync the backend's bank, the
// local balance and the sum of every change the child made agree.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "LoopbackBackend.h"
#include "MarketBackendSupport.h"
#include "engine/WebTestServer.h"
#include "support/SourcePaths.h"
#include "support/TempFolder.h"

namespace {

using EconomyTests::MarketSession;

constexpr const char* CHILD_ENV = "VANTRO_MARKET_KILL_CHILD";
constexpr int KILLS = 50;

class MarketAgainstBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!s_certs) s_certs = std::make_unique<WebTest::TestCertificates>();
    }
    void SetUp() override {
        backend = std::make_unique<TestBackend::LoopbackBackend>(
            s_certs->ServerCert(), s_certs->ServerKey(),
            TestSupport::SourceRoot() / "tools/testbackend/fixtures");
        ASSERT_TRUE(backend->Start());
    }
    void TearDown() override {
        if (backend) backend->Stop();
        TestSupport::ResetGameState();
    }
    std::unique_ptr<MarketSession> Launch(std::function<bool()> connected = nullptr) {
        return std::make_unique<MarketSession>(data.Path(), backend->BaseUrl(), s_certs->CaFile(),
                                               std::move(connected));
    }
    std::int64_t BackendCoins(const std::string& player) {
        const auto bank = backend->BankOf(player);
        auto it = bank.find("coin");
        return it == bank.end() ? 0 : it->second;
    }

    static inline std::unique_ptr<WebTest::TestCertificates> s_certs;
    TestSupport::TempFolder data;
    std::unique_ptr<TestBackend::LoopbackBackend> backend;
};

TEST_F(MarketAgainstBackendTest, CoinsPlayedOfflineReachTheBackendBankAfterReconnecting) {
    bool online = true;
    std::string player;
    {
        auto session = Launch([&] { return online; });
        player = session->PlayerId();
        ASSERT_FALSE(player.empty());
        ASSERT_TRUE(session->Resync());
        const std::int64_t start = session->Coins();
        EXPECT_EQ(start, BackendCoins(player));
        online = false;
        const int amounts[] = {15, 5, -30, 40, 2, 2, -7, 1};
        std::int64_t expected = start;
        for (int a : amounts) {
            session->market->DoCurrencyTransaction("coin", a, "offline");
            expected += a;
            for (int i = 0; i < 3; ++i) session->Frame();
        }
        EXPECT_EQ(session->Coins(), expected);
        EXPECT_EQ(BackendCoins(player), start) << "nothing left the device while offline";
        // Back online: the next change sends every closed batch.
        online = true;
        session->market->DoCurrencyTransaction("coin", -1, "online");
        expected -= 1;
        ASSERT_TRUE(
            session->Pump([&] { return session->market->Journal().PendingEntries().empty(); }));
        EXPECT_EQ(session->Coins(), expected);
        EXPECT_EQ(BackendCoins(player), expected);
        // Offline again, then a restart online uploads what was left.
        online = false;
        session->market->DoCurrencyTransaction("coin", 9, "offline");
        session->market->DoCurrencyTransaction("coin", -4, "offline");
    }
    online = true;
    auto restarted = Launch([&] { return online; });
    ASSERT_TRUE(restarted->Resync());
    EXPECT_EQ(restarted->Coins(), BackendCoins(player));
    EXPECT_EQ(restarted->Coins(), 120 + 15 + 5 - 30 + 40 + 2 + 2 - 7 + 1 - 1 + 9 - 4);
}

// --- The kill test ---

/// What the child reports of each change: written before it is made, then once it is saved.
struct Report {
    std::int64_t amount;
    std::int64_t done;  ///< 0 before the change, 1 after
};

/// The child: a launch that earns and spends coins (never more than it has) frame after frame,
/// uploading as the journal's batches close, until it is killed. Runs only when the parent
/// starts this executable with the child's environment.
TEST(MarketKillChild, EarnsSpendsAndUploadsUntilKilled) {
    const char* fd = std::getenv(CHILD_ENV);
    if (!fd) GTEST_SKIP() << "the kill test starts this in a child process";
    const int report = std::atoi(fd);
    MarketSession session(std::getenv("VANTRO_MARKET_DATA"), std::getenv("VANTRO_MARKET_URL"),
                          std::getenv("VANTRO_MARKET_CA"));
    std::mt19937 random(static_cast<unsigned>(std::atoi(std::getenv("VANTRO_MARKET_SEED"))));
    for (;;) {
        const std::int64_t balance = session.Coins();
        std::int32_t amount = std::uniform_int_distribution<std::int32_t>(1, 25)(random);
        if (random() % 2 && balance > 0)
            amount = -std::int32_t(std::min<std::int64_t>(amount, balance));
        Report r{amount, 0};
        if (write(report, &r, sizeof(r)) != sizeof(r)) _exit(0);
        session.market->DoCurrencyTransaction("coin", amount, amount > 0 ? "earn" : "spend");
        r.done = 1;
        if (write(report, &r, sizeof(r)) != sizeof(r)) _exit(0);
        const int frames = int(random() % 4);
        for (int i = 0; i < frames; ++i) session.Frame();
    }
}

TEST_F(MarketAgainstBackendTest, FiftyKillsNeverCountAChangeTwiceNorLoseOne) {
    std::string player;
    std::int64_t expected = 0;
    {
        auto first = Launch();
        player = first->PlayerId();
        ASSERT_TRUE(first->Resync());
        expected = first->Coins();
    }
    std::mt19937 random(28);
    std::int64_t ambiguousRounds = 0;
    int roundsWithUploadsApplied = 0;
    for (int round = 0; round < KILLS; ++round) {
        const std::int64_t indexAtStart = backend->MutationIndexOf(player);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // The child's environment is made before the fork: between fork and exec it only execs.
        std::vector<std::string> env = {
            std::string(CHILD_ENV) + "=" + std::to_string(ends[1]),
            "VANTRO_MARKET_DATA=" + data.Path().string(), "VANTRO_MARKET_URL=" + backend->BaseUrl(),
            "VANTRO_MARKET_CA=" + s_certs->CaFile(), "VANTRO_MARKET_SEED=" + std::to_string(round)};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ends[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execle("/proc/self/exe", "market-kill-child",
                   "--gtest_filter=MarketKillChild.EarnsSpendsAndUploadsUntilKilled",
                   static_cast<char*>(nullptr), envp.data());
            _exit(127);
        }
        close(ends[1]);
        // Kill it after a random number of finished changes, wherever it then is.
        const int changesBeforeKill = 1 + int(random() % 120);
        std::int64_t made = 0, pendingAmount = 0;
        bool pending = false;
        int finished = 0;
        Report r{};
        while (finished < changesBeforeKill && read(ends[0], &r, sizeof(r)) == sizeof(r)) {
            if (r.done) {
                made += r.amount;
                pending = false;
                ++finished;
            } else {
                pending = true;
                pendingAmount = r.amount;
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // What it wrote before it died.
        while (read(ends[0], &r, sizeof(r)) == sizeof(r)) {
            if (r.done) {
                made += r.amount;
                pending = false;
            } else {
                pending = true;
                pendingAmount = r.amount;
            }
        }
        close(ends[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself";
        ASSERT_GT(finished, 0) << "round " << round << ": the child never started";

        const std::int64_t indexAtKill = backend->MutationIndexOf(player);
        if (indexAtKill > indexAtStart) ++roundsWithUploadsApplied;
        auto session = Launch();
        ASSERT_TRUE(session->Resync()) << "round " << round;
        const std::int64_t local = session->Coins();
        EXPECT_EQ(local, BackendCoins(player)) << "round " << round;
        // A change the child was making when killed counts when its save reached the disk.
        const bool withPending = pending && local == expected + made + pendingAmount;
        if (withPending) ++ambiguousRounds;
        EXPECT_TRUE(local == expected + made || withPending)
            << "round " << round << ": local " << local << ", changes made sum to "
            << expected + made << (pending ? " (one more in progress)" : "");
        if (HasFailure()) return;
        expected = local;
    }
    // The children's own uploads reached the backend before they were killed in most rounds,
    // so kills fell among uploads and acknowledgements, not only among local changes.
    EXPECT_GT(roundsWithUploadsApplied, KILLS / 2);
    RecordProperty("rounds_with_uploads_applied", roundsWithUploadsApplied);
    RecordProperty("rounds_killed_inside_a_change_that_was_saved", int(ambiguousRounds));
}

}  // namespace
