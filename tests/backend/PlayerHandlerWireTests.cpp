// The player handler against the loopback backend: the first run creates the player (with its
// A/B groups), keeps the identity, announces the new player once and uploads the advertising id;
// a restart fetches the player instead and hands on its consent record.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "WireTestSupport.h"
#include "backend/ClientAB/ClientABTestSystem.h"
#include "backend/Documents/GDPRConsentRecord.h"
#include "backend/Player/PlayerHandler.h"
#include "backend/ServerEvents.h"
#include "backend/ServerObjectFactory.h"
#include "core/Device/AppDelegateLoudspeaker.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Utils/Encryption.h"
#include "engine/io/Preferences.h"
#include "platform/Services.h"
#include "support/ServiceDoubles.h"
#include "support/platform/FakeAdvertisingId.h"

namespace BackendTest {
namespace {

// Another process holding the preferences database locked (as a backup or sync tool may) until
// Release.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        m_child = fork();
        if (m_child == 0) {
            sqlite3* db = nullptr;
            const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                            sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE",
                                         nullptr, nullptr, nullptr) == SQLITE_OK;
            char c = ok ? 'y' : 'n';
            (void)!write(ready[1], &c, 1);
            (void)!read(release[0], &c, 1);
            _exit(0);  // the system drops the lock with the process
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char c = 0;
        m_locked = read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
    }
    ~LockHolder() { Release(); }
    bool Locked() const { return m_locked; }
    void Release() {
        if (m_child <= 0) return;
        char c = 'x';
        (void)!write(m_release, &c, 1);
        close(m_release);
        waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_locked = false;
};

class PlayerHandlerWireTest : public WireFixture {
protected:
    void SetUp() override {
        WireFixture::SetUp();
        // The real document types: the handler reads the player as its own class.
        TNServer::ServerObjectFactory::ResetForTesting();
        advertising = std::make_shared<PlatformFakes::FakeAdvertisingId>();
        Platform::Services::Install<Platform::IAdvertisingId>(advertising);
        TNServer::ServerEvents::NewPlayer.Add(
            Engine::HandlerKey(this), [this](const std::shared_ptr<TNServer::Requests::Player>& p) {
                journal.push_back(std::string("NewPlayer(") + (p ? "player" : "none") + ")");
            });
    }
    void TearDown() override {
        handler.reset();
        TNServer::ServerEvents::NewPlayer.Remove(Engine::HandlerKey(this));
        TNCore::Revovavo::Instance().Reset();
        store.reset();
        WireFixture::TearDown();
    }

    /// One start of the game's backend side: save store, client, locator, handler.
    void Start(std::shared_ptr<TNServer::ClientAB::ClientABTestScriptable> tests = nullptr) {
        handler.reset();
        TNCore::Revovavo::Instance().Reset();
        if (store) store->Save();
        store = std::make_unique<TNCore::SaveData::SaveDataManager>(
            "1.2.1.1101", &Engine::Preferences::Default());
        store->Initialise(nullptr);
        TNCore::Revovavo::Instance().InitialiseCoreRevovavo(store.get(), nullptr, nullptr, nullptr,
                                                            nullptr, nullptr);
        ab = std::make_unique<TNServer::ClientAB::ClientABTestSystem>();
        ab->SetClientAB(std::move(tests));
        ab->SetRandom([] { return 0.9f; });
        StartServer();
        TNCore::Revovavo::Instance().InitialiseServerRevovavo(server.get(), ab.get());
        TNCore::Revovavo::Instance().InitialiseAnalyticsRevovavo(&analytics, nullptr);
        handler = std::make_unique<TNServer::Player::PlayerHandler>();
        handler->SetGDPRManager(&gdpr);
        handler->Initialise(server.get(), nullptr, ab.get());
    }

    std::vector<TestBackend::Received> Seen(const std::string& method,
                                            const std::string& path) const {
        std::vector<TestBackend::Received> out;
        for (const auto& r : backend->Requests()) {
            if (r.method == method && r.path == path) out.push_back(r);
        }
        return out;
    }
    static nlohmann::json ArgsOf(const TestBackend::Received& r) {
        auto data = nlohmann::json::parse(r.payload.at("request_data"), nullptr, false);
        return data.is_object() ? data["args"] : nlohmann::json();
    }
    bool HasPlayer() const { return handler && handler->GetPlayer(); }
    /// Ends this run without saving anything more and closes the preferences file.
    void Stop() {
        handler.reset();
        TNCore::Revovavo::Instance().Reset();
        store.reset();
        server.reset();
        Engine::Preferences::ResetDefaultForTesting(folder.Path());
    }
    std::filesystem::path PrefsFile() const {
        return folder.Path() / Engine::Preferences::FILE_NAME;
    }
    /// Creates the player, then stops.
    std::string FirstRun() {
        Start();
        EXPECT_TRUE(Pump([&] { return HasPlayer(); }));
        const std::string id = server->GetAuthPlayerId();
        store->Save();
        Stop();
        return id;
    }

    TestSupport::CallJournal journal;
    TestSupport::AnalyticsHandlerDouble analytics{&journal};
    TestSupport::GDPRManagerDouble gdpr{&journal};
    std::shared_ptr<PlatformFakes::FakeAdvertisingId> advertising;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> store;
    std::unique_ptr<TNServer::ClientAB::ClientABTestSystem> ab;
    std::unique_ptr<TNServer::Player::PlayerHandler> handler;
};

TEST_F(PlayerHandlerWireTest, TheFirstRunCreatesThePlayerAndARestartFetchesIt) {
    auto tests = std::make_shared<TNServer::ClientAB::ClientABTestScriptable>();
    tests->clientABTests.push_back({true, "shop_layout", {{"grid", 1.f}, {"list", 3.f}}});
    Start(tests);
    ASSERT_TRUE(Pump([&] { return HasPlayer(); }));

    // One creation, sent before any player existed, carrying the drawn groups.
    const auto creations = Seen("POST", "/users");
    ASSERT_EQ(creations.size(), 1u);
    EXPECT_FALSE(creations[0].signaturePresent);
    EXPECT_EQ(creations[0].target, "/users") << "no query before the player exists";
    EXPECT_EQ(nlohmann::json::parse(creations[0].payload.at("client_ab_groups")),
              nlohmann::json({{"shop_layout", "B"}}));
    EXPECT_FALSE(creations[0].payload.at("vendor_id").empty());
    EXPECT_EQ(ab->GetGroupIDFromTestID("shop_layout"), "list");

    // The identity is kept and stored; the analytics id is set before the announcement, which
    // comes once; the consent record is not handed on at creation.
    const std::string id = server->GetAuthPlayerId();
    ASSERT_EQ(backend->Players().count(id), 1u);
    EXPECT_EQ(credentials->values["authPlayerId"], id);
    EXPECT_EQ(journal, (TestSupport::CallJournal{"AnalyticsHandler.SetUserId(" + id + ")",
                                                 "NewPlayer(player)"}));

    // The advertising id is asked for once and uploaded hashed, signed.
    ASSERT_EQ(advertising->PendingCount(), 1u);
    advertising->AnswerPending();
    ASSERT_TRUE(Pump(
        [&] { return !Seen("PUT", "/users/" + id).empty() && server->GetRequestQueue().Empty(); }));
    const auto updates = Seen("PUT", "/users/" + id);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].signatureValid);
    std::string upper = advertising->id;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string hashed = TNCore::Utils::Encryption::CalculateMD5Hash(upper);
    EXPECT_EQ(ArgsOf(updates[0]),
              nlohmann::json({{"limit", 1000}, {"sort_by", "new"}, {"advertising_id", hashed}}));
    EXPECT_EQ(handler->GetPlayer()->advertisingID, hashed)
        << "the update's answer replaces the player";

    // Restart: the stored player is fetched, nobody hears of a new player, the consent record of
    // the answer reaches the consent manager, and the unchanged advertising id is not sent again.
    backend->SetResources("users_helpers",
                          R"({"helper_objects": {"c1": {"object_type": "gdpr_consent_record",
        "object_id": "c1", "updated_on": 5, "consents": [{"consent_id": "1.0", "status": "consented", "device_time": 4}]}}})");
    journal.clear();
    Start(tests);
    EXPECT_EQ(server->GetAuthPlayerId(), id);
    ASSERT_TRUE(Pump([&] { return HasPlayer(); }));
    const auto fetches = Seen("GET", "/users/" + id);
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_TRUE(fetches[0].signatureValid);
    EXPECT_EQ(ArgsOf(fetches[0]),
              nlohmann::json({{"limit", 1000}, {"sort_by", "new"}, {"player_ids", {id}}}));
    EXPECT_EQ(Seen("POST", "/users").size(), 1u);
    EXPECT_EQ(journal, (TestSupport::CallJournal{"GDPRManager.SetConsentRecord(record)"}));
    advertising->AnswerPending();
    Advance(2.f);
    // Whatever was queued has been answered once the queue has emptied.
    ASSERT_TRUE(Pump([&] { return server->GetRequestQueue().Empty(); }));
    EXPECT_EQ(Seen("PUT", "/users/" + id).size(), 1u);
    EXPECT_EQ(ab->AssignGroups(), std::nullopt) << "the group stays assigned";
}

TEST_F(PlayerHandlerWireTest, ADamagedPreferencesFileKeepsThePlayerOfTheCredentialStore) {
    const std::string id = FirstRun();
    const std::string key = credentials->values["authCreationKey"];
    std::filesystem::remove(PrefsFile().string() + "-wal");
    std::filesystem::remove(PrefsFile().string() + "-shm");
    std::ofstream(PrefsFile(), std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');

    Start();
    EXPECT_EQ(server->GetAuthPlayerId(), id);
    ASSERT_TRUE(Pump([&] { return HasPlayer(); }));
    EXPECT_EQ(Seen("POST", "/users").size(), 1u) << "no second player";
    const auto fetches = Seen("GET", "/users/" + id);
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_TRUE(fetches[0].signatureValid);
    EXPECT_EQ(credentials->values["authCreationKey"], key);
}

TEST_F(PlayerHandlerWireTest, ALockedPreferencesStoreLosesNoProgressAndMakesNoNewPlayer) {
    Start();
    ASSERT_TRUE(Pump([&] { return HasPlayer(); }));
    const std::string id = server->GetAuthPlayerId();
    store->SetLong("stats_install_time", "", 1577836800000);
    store->SetInt("stats_boot_count", "", 12);
    store->Save();
    Stop();
    const std::string key = credentials->values["authCreationKey"];
    // An older build kept the player id in the preferences store.
    credentials->values.erase("authPlayerId");
    Engine::Preferences::Default().SetString("authPlayerId", id);
    ASSERT_TRUE(Engine::Preferences::Default().Save());
    Engine::Preferences::ResetDefaultForTesting(folder.Path());

    {
        LockHolder lock(PrefsFile());
        ASSERT_TRUE(lock.Locked());
        Start();
        ASSERT_TRUE(Engine::Preferences::Default().IsDiskUnavailable());
        Advance(3.f);
        EXPECT_FALSE(HasPlayer());
        EXPECT_EQ(Seen("POST", "/users").size(), 1u) << "no player made while the old is unknown";
        EXPECT_EQ(credentials->values["authCreationKey"], key);
        EXPECT_EQ(credentials->values.count("authPlayerId"), 0u);
        // This run starts from defaults: its own start-up values, and one of a player's.
        store->SetLong("stats_install_time", "", 1700000000000);
        store->SetInt("stats_boot_count", "", 1);
        store->SetInt("total_number_of_plays", "", 3);
        store->Save();
        EXPECT_TRUE(Engine::Preferences::Default().IsDiskUnavailable());

        // The lock goes while the game runs: the next save reads the file first.
        lock.Release();
        Engine::Preferences::Default().RetryNowForTesting();
        store->Save();
        EXPECT_FALSE(Engine::Preferences::Default().IsDiskUnavailable());
        Stop();
    }

    // The lock is gone: the stored player is found, moved beside its key, and its requests verify.
    Start();
    EXPECT_EQ(server->GetAuthPlayerId(), id);
    ASSERT_TRUE(Pump([&] { return HasPlayer(); }));
    EXPECT_EQ(Seen("POST", "/users").size(), 1u);
    const auto fetches = Seen("GET", "/users/" + id);
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_TRUE(fetches[0].signatureValid);
    EXPECT_EQ(credentials->values["authPlayerId"], id);
    EXPECT_EQ(store->GetLong("stats_install_time", "", 0), 1577836800000);
    EXPECT_EQ(store->GetInt("stats_boot_count", "", 0), 12);
    EXPECT_EQ(store->GetInt("total_number_of_plays", "", 0), 3) << "kept where nothing was stored";
}

TEST_F(PlayerHandlerWireTest, APushTokenIsSentOnceAPlayerExistsAndOnlyWhenItChanged) {
    Start();
    auto& tokens = TNCore::Utils::AppDelegateLoudspeaker::RegisteredForRemoteNotifications();
    tokens.Invoke("early-token");  // before the player document: dropped
    ASSERT_TRUE(Pump([&] { return HasPlayer(); }));
    const std::string path = "/users/" + server->GetAuthPlayerId();
    tokens.Invoke("token-1");
    ASSERT_TRUE(Pump(
        [&] { return handler->GetPlayer()->pushNotificationToken == std::string("token-1"); }));
    tokens.Invoke("token-1");
    Advance(2.f);
    // Whatever was queued has been answered once the queue has emptied.
    ASSERT_TRUE(Pump([&] { return server->GetRequestQueue().Empty(); }));
    const auto updates = Seen("PUT", path);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(ArgsOf(updates[0]),
              nlohmann::json(
                  {{"limit", 1000}, {"sort_by", "new"}, {"push_notification_token", "token-1"}}));
}

TEST_F(PlayerHandlerWireTest, AnAdvertisingIdWithTrackingDisabledIsNeverSent) {
    advertising->trackingEnabled = false;
    Start();
    ASSERT_TRUE(Pump([&] { return HasPlayer(); }));
    advertising->AnswerPending();
    Advance(2.f);
    // Whatever was queued has been answered once the queue has emptied.
    ASSERT_TRUE(Pump([&] { return server->GetRequestQueue().Empty(); }));
    EXPECT_TRUE(Seen("PUT", "/users/" + server->GetAuthPlayerId()).empty());
}

TEST_F(PlayerHandlerWireTest, AFailedAdvertisingIdLookupSendsNothing) {
    advertising->error = "no advertising id on this device";
    Start();
    ASSERT_TRUE(Pump([&] { return HasPlayer(); }));
    advertising->AnswerPending();
    Advance(2.f);
    ASSERT_TRUE(Pump([&] { return server->GetRequestQueue().Empty(); }));
    EXPECT_TRUE(Seen("PUT", "/users/" + server->GetAuthPlayerId()).empty());
}

TEST_F(PlayerHandlerWireTest, AFailedCreationLeavesNoPlayerUntilTheNextStart) {
    TestBackend::Scenario refused;
    refused.innerCode = 500;
    refused.message = "Down";
    backend->Script("users", refused);
    Start();
    ASSERT_TRUE(
        Pump([&] { return !Seen("POST", "/users").empty() && server->GetRequestQueue().Empty(); }));
    EXPECT_FALSE(HasPlayer());
    EXPECT_TRUE(server->GetAuthPlayerId().empty());
    EXPECT_TRUE(journal.empty()) << "no new player was announced";
    Start();
    ASSERT_TRUE(Pump([&] { return HasPlayer(); }));
    EXPECT_EQ(Seen("POST", "/users").size(), 2u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "NewPlayer(player)"), 1);
}

}  // namespace
}  // namespace BackendTest
