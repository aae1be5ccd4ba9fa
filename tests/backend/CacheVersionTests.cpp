// The document cache across app versions: the version comparison, the diff list, and what a
// fresh install, a plain update and an update while requests are frozen leave in the cache.
#include "CacheTestSupport.h"
#include "backend/Cache/VersionNumber.h"
#include "core/Utils/Application.h"

using namespace BackendTest;
using TNServer::Request;
using TNServer::Server;
using TNServer::ServerCache;
using TNServer::Cache::VersionNumber;

// Compare promises only the sign of its result, so each case is reduced to -1, 0 or 1 and checked
// in both directions. Swapping the arguments must flip the sign.
TEST(VersionNumberTest, VersionsCompareComponentByComponentAndAMissingOneIsLower) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Components compare as numbers, not text, so 1.10 is above 1.9. A missing component ranks
    // below an explicit zero, which puts 1.2 under 1.2.0 and 0.0 under 0.0.0.0.
    const Case cases[] = {
        {"1.2", "1.2.0", -1},       {"1.2.0", "1.2.1", -1},   {"1.10", "1.9", 1},
        {"1.2.1.1101", "1.2.1", 1}, {"2.0", "1.99.99.99", 1}, {"1.2.3", "1.2.3", 0},
        {"0.0", "0.0.0.0", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        auto a = VersionNumber::Parse(c.a);
        auto b = VersionNumber::Parse(c.b);
        ASSERT_TRUE(a && b);
        const int got = VersionNumber::Compare(*a, *b);
        // Turns any int into its sign: a result of 5 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
        EXPECT_EQ((got > 0) - (got < 0), c.expected);
        EXPECT_EQ(-((VersionNumber::Compare(*b, *a) > 0) - (VersionNumber::Compare(*b, *a) < 0)),
                  c.expected);
    }
    // A version needs two to four components made of digits alone, so empty parts, spaces and
    // signs are refused. 4294967296 is 2 to the power 32, one more than an unsigned 32-bit
    // component can hold.
    for (const char* bad : {"", "1", "1.2.3.4.5", "1..2", "a.b", "1.2 ", " 1.2", "-1.2", "+1.2",
                            "1.2.", "99999999999.1", "4294967296.0"}) {
        EXPECT_FALSE(VersionNumber::Parse(bad)) << "'" << bad << "'";
    }
}

TEST(VersionNumberTest, TheDiffListKeepsLaterVersionsInFileOrderAndSkipsWhatIsNotAVersion) {
    // The bound is exclusive: 1.1.0 itself is left out because its diff is already part of that
    // version.
    EXPECT_EQ(TNServer::CacheVersioning::DiffVersionsAfter("1.1.0\n1.1.5\n1.2.1\n", "1.1.0"),
              (std::vector<std::string>{"1.1.5", "1.2.1"}));
    EXPECT_EQ(
        TNServer::CacheVersioning::DiffVersionsAfter("1.3\r\n\n\nbeta\n1.2.0.7\n1.0\n", "1.2"),
        (std::vector<std::string>{"1.3", "1.2.0.7"}));
    // With no valid version to compare against, the result is an empty list, not the whole file.
    EXPECT_TRUE(TNServer::CacheVersioning::DiffVersionsAfter("1.1.5\n", "not a version").empty());
    EXPECT_TRUE(TNServer::CacheVersioning::DiffVersionsAfter("", "1.0").empty());
}

class CacheVersionTest : public CacheFixture {
protected:
    /// The backend client of a later start whose stored edition version is `stored`.
    void StartWithStoredVersion(const std::string& stored, bool frozen = false) {
        // Has to come first: it replaces the server object, so anything set on the old one would
        // be lost.
        NewServer();
        server->GetAuthDetails().authGameEditionVersion = stored;
        server->GetAuthDetails().freezeRequests = frozen;
        server->CacheVersions().AddObjectsTypesToKeepInCache();
    }
    /// The disk copy an older version left: bank "b", inventory "inv", token "t", a cached
    /// answer and an unsent request kept for retry.
    std::string WriteOldCopy() {
        // The values here (balance 7, update stamp 10) differ from those in the packaged copies
        // and diffs, so a later check can tell which source won.
        Store(Doc("bank", "b", 10, "\"balance\": 7, \"note\": \"old\""));
        Store(Doc("base_inventory", "inv", 10, "\"slots\": 4"));
        Store(Doc("token", "t", 10, "\"label\": \"old\""));
        Request answered;
        answered.endpoint = "tokens";
        answered.cacheToDisk = true;
        EXPECT_TRUE(
            server->HandleAnswer(Queue(answered, 0), Parse(R"({"hits": {}, "order": []})")));
        Request retry;
        retry.method = "POST";
        retry.endpoint = "analytics_events";
        retry.retryRequestFromDisk = true;
        // The key is handed back so that a test can look for this same request after a restart.
        const std::string key = Queue(retry, 0);
        EXPECT_TRUE(Write());
        return key;
    }
    // Gives null for an id that is not cached, so callers assert on the result before they use its
    // fields.
    std::shared_ptr<TNServer::ServerObjectDocument> Cached(const char* id) {
        auto item = server->GetServerCache().GetObject(std::string(id));
        return item ? item->objectData : nullptr;
    }
    // These values live outside the server object, so they outlast NewServer and carry the stored
    // versions from one start to the next.
    Engine::Preferences& Prefs() { return Engine::Preferences::Default(); }
};

TEST_F(CacheVersionTest, AFreshInstallLoadsThePackagedCopyAndWritesTheFirstGeneration) {
    Package(
        "Configs/pelto_cache.json",
        R"({"cached_objects": {"pkg": {"object_type": "bank", "object_id": "pkg", "balance": 5}}})");
    // An empty stored version is what marks the start as a new installation and not an update.
    StartWithStoredVersion("");
    server->InitialiseCache("2.0.1");
    EXPECT_TRUE(server->IsNewVersion());
    EXPECT_TRUE(server->IsNewInstallation());
    ASSERT_TRUE(Cached("pkg"));
    EXPECT_EQ(std::dynamic_pointer_cast<TestBank>(Cached("pkg"))->balance, 5);
    // Only one write has happened, so there is a current generation but nothing yet to move into
    // the previous one.
    EXPECT_TRUE(Engine::Files::Exists(File(ServerCache::CURRENT_GENERATION)));
    EXPECT_FALSE(Engine::Files::Exists(File(ServerCache::PREVIOUS_GENERATION)));
    EXPECT_EQ(Prefs().GetString(Server::INSTALLED_ON_VERSION_KEY), "2.0.1");
    EXPECT_EQ(Prefs().GetString(TNServer::AuthDetails::KEY_EDITION_VERSION), "2.0.1");
}

TEST_F(CacheVersionTest, AnUpdateKeepsBankInventoryAndUnsentRequestsAndTakesTheRestFromThePackage) {
    const std::string retryKey = WriteOldCopy();
    Package(
        "Configs/pelto_cache.json",
        R"({"cached_objects": {"pkg": {"object_type": "token", "object_id": "pkg", "label": "new"},
                                            "b": {"object_type": "bank", "object_id": "b", "balance": 1000}}})");
    StartWithStoredVersion("1.2.0");
    server->InitialiseCache("1.2.1");
    EXPECT_TRUE(server->IsNewVersion());
    EXPECT_FALSE(server->IsNewInstallation());
    // The package offers the same id with balance 1000, so 7 proves that the kept document wins
    // over the packaged one. The cast gives null for a missing or differently typed document.
    auto bank = std::dynamic_pointer_cast<TestBank>(Cached("b"));
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->balance, 7) << "the player's bank survives the packaged copy";
    EXPECT_EQ(bank->note, "old");
    EXPECT_TRUE(bank->ShouldWriteToDisk());
    ASSERT_TRUE(Cached("inv"));
    // A token is not a kept type and the package has no "t", so it disappears, while "pkg" arrives
    // from the package.
    EXPECT_FALSE(Cached("t"));
    EXPECT_TRUE(Cached("pkg"));
    // Cached answers are dropped by the update, unlike the unsent request checked next.
    EXPECT_TRUE(server->GetServerCache().Requests().Empty());
    EXPECT_TRUE(server->KeyExistsAndIsActive(retryKey))
        << "an update must not drop a request that was never sent";
    // A leftover old copy could be loaded as the fallback generation and bring back the dropped
    // documents.
    EXPECT_FALSE(Engine::Files::Exists(File(ServerCache::PREVIOUS_GENERATION)));
    // No install version was recorded before this start, so the version being updated from is
    // stored, not the new one.
    EXPECT_EQ(Prefs().GetString(Server::INSTALLED_ON_VERSION_KEY), "1.2.0");
    EXPECT_EQ(Prefs().GetString(TNServer::AuthDetails::KEY_EDITION_VERSION), "1.2.1");

    // The written copy holds the same, so the next start needs no version change.
    NewServer();
    // The stored version now equals the running one, so this start takes the path without an
    // update and must find everything in the written file.
    server->GetAuthDetails().authGameEditionVersion = "1.2.1";
    server->InitialiseCache("1.2.1");
    EXPECT_FALSE(server->IsNewVersion());
    EXPECT_EQ(std::dynamic_pointer_cast<TestBank>(Cached("b"))->balance, 7);
    EXPECT_TRUE(server->KeyExistsAndIsActive(retryKey));
}

TEST_F(CacheVersionTest, AnUpdateWhoseNewCopyCannotBeWrittenKeepsTheOldCopyForTheNextStart) {
    const std::string retryKey = WriteOldCopy();
    Package(
        "Configs/pelto_cache.json",
        R"({"cached_objects": {"b": {"object_type": "bank", "object_id": "b", "balance": 1000}}})");
    StartWithStoredVersion("1.2.0");
    // The new copy cannot be written (a full or failing disk, or a kill before it is done): its
    // place is taken by a folder that is not empty.
    const std::filesystem::path blocker = File("pelto_cache.dat.gz1.new");
    // A folder with content can be neither opened as a file nor replaced by a rename, so the write
    // of the new copy fails.
    ASSERT_TRUE(Engine::Files::CreateDirectories(blocker / "blocker"));
    server->InitialiseCache("1.2.1");
    EXPECT_TRUE(Engine::Files::Exists(File(ServerCache::CURRENT_GENERATION)))
        << "the old copy stays until the new one is written";
    EXPECT_EQ(Prefs().GetString(TNServer::AuthDetails::KEY_EDITION_VERSION), "1.2.0")
        << "so the next start runs the update again";

    std::filesystem::remove_all(blocker);
    // Takes the version from the preferences as a real start would. It is still 1.2.0 there, which
    // makes the second attempt an update again.
    StartWithStoredVersion(Prefs().GetString(TNServer::AuthDetails::KEY_EDITION_VERSION));
    server->InitialiseCache("1.2.1");
    EXPECT_TRUE(server->IsNewVersion());
    auto bank = std::dynamic_pointer_cast<TestBank>(Cached("b"));
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->balance, 7) << "the player's bank survives the packaged copy";
    EXPECT_TRUE(Cached("inv"));
    EXPECT_TRUE(server->KeyExistsAndIsActive(retryKey));
    EXPECT_FALSE(Engine::Files::Exists(File(ServerCache::PREVIOUS_GENERATION)));
    EXPECT_EQ(Prefs().GetString(TNServer::AuthDetails::KEY_EDITION_VERSION), "1.2.1");
}

TEST_F(CacheVersionTest, AnUpdateWhileFrozenPatchesTheOldCacheWithTheLaterDiffsInOrder) {
    WriteOldCopy();
    // Taken before the update so that the rotated file can be compared byte for byte at the end.
    const auto beforeUpdate = Bytes(ServerCache::CURRENT_GENERATION);
    Package("Configs/Diffs/DiffVersions.txt", "1.1.0\n1.1.5\n1.2.1\n");
    Package("Configs/Diffs/1.1.0.json", R"({"cached_objects": {"b": {"balance": 100}}})");
    // "new1" names its type and can be created. "new2" has no type and no existing document to
    // patch, and the entry with an empty id must not stop the others from being applied.
    Package("Configs/Diffs/1.1.5.json", R"({"cached_objects": {"b": {"balance": 8, "note": "1.1.5"},
        "new1": {"object_type": "base_inventory", "object_id": "new1", "slots": 2},
        "new2": {"slots": 3}, "": {"object_type": "bank"}}})");
    Package("Configs/Diffs/1.2.1.json", R"({"cached_objects": {"b": {"balance": 9}}})");
    Prefs().SetString(Server::INSTALLED_ON_VERSION_KEY, "1.0.0");
    StartWithStoredVersion("1.1.0", true);
    server->InitialiseCache("1.2.1");
    auto bank = std::dynamic_pointer_cast<TestBank>(Cached("b"));
    ASSERT_TRUE(bank);
    // The balance goes from 7 to 8 with 1.1.5 and to 9 with 1.2.1. The 100 from 1.1.0 never shows,
    // since that is the stored version itself.
    EXPECT_EQ(bank->balance, 9) << "1.2.1 is applied after 1.1.5, and 1.1.0 not at all";
    EXPECT_EQ(bank->note, "1.1.5") << "fields a diff does not name keep their values";
    EXPECT_EQ(bank->updatedOn, 10);
    auto added = std::dynamic_pointer_cast<TestInventory>(Cached("new1"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->slots, 2);
    EXPECT_FALSE(Cached("new2"));
    EXPECT_TRUE(Cached("t")) << "nothing is dropped while frozen";
    // Unlike an update that is not frozen, this one keeps the old file as the previous generation.
    EXPECT_EQ(Bytes(ServerCache::PREVIOUS_GENERATION), beforeUpdate);
    // An install version that is already recorded stays as it is.
    EXPECT_EQ(Prefs().GetString(Server::INSTALLED_ON_VERSION_KEY), "1.0.0");
}

TEST_F(CacheVersionTest, AStartWithAnUnchangedVersionDoesNotRewriteTheDiskCopy) {
    WriteOldCopy();
    const auto before = Bytes(ServerCache::CURRENT_GENERATION);
    // The stored version has to match the one InitialiseCache uses when called without an
    // argument, or the start would count as an update.
    StartWithStoredVersion(TNCore::Utils::Application::GetApplicationVersion());
    server->InitialiseCache();
    EXPECT_FALSE(server->IsNewVersion());
    EXPECT_EQ(Bytes(ServerCache::CURRENT_GENERATION), before);
    // Equal bytes alone could also come from rewriting the same content, but a second write would
    // have left a previous generation behind.
    EXPECT_FALSE(Engine::Files::Exists(File(ServerCache::PREVIOUS_GENERATION)));
    EXPECT_TRUE(Cached("t"));
}
