// The backend identity's storage, the install id, the signed payload, the query escaping and the
// environment choice at start-up.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "WireTestSupport.h"
#include "backend/AuthDetails.h"
#include "core/Utils/URLEscape.h"
#include "engine/io/Preferences.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopCredentialStore.h"

namespace BackendTest {
namespace {

using TNServer::AuthDetails;
using TNServer::Server;

// Checks what the client stores about its player and what it puts into a request, without waiting
// for an answer from the backend. The storage tests save or plant values, load them into a fresh
// AuthDetails and look at both places involved, the preferences and the credential store. The
// later tests start a server and inspect its identity, the payload its signer builds and its base
// address. Both stores outlive a single server within a test, which is how a second StartServer
// sees what was stored before it.
struct EscapeCase {
    std::string text;
    std::string escaped;
};

// The comparison is exact, so the form matters as well as the meaning: a space becomes a plus
// sign, hex digits are lower case (a slash gives %2f, not %2F), and escaping works byte by byte,
// so the two-byte UTF-8 character of the last row gives two escapes. The first row holds the
// punctuation that passes unchanged.
TEST(QueryEscaping, FollowsTheBackendsTable) {
    const std::vector<EscapeCase> cases = {
        {"plain-text_1.2~*()", "plain-text_1.2~*()"},
        {"a b", "a+b"},
        {"a/b", "a%2fb"},
        {"@&;:<>=?", "%40%26%3b%3a%3c%3e%3d%3f"},
        {"\"'/\\!#%+", "%22%27%2f%5c%21%23%25%2b"},
        {"$,{}|^[]`", "%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"line\nbreak\t\x7f", "line%0abreak%09%7f"},
        {"\xc3\xa9", "%c3%a9"},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(TNCore::Utils::EscapeURL(c.text), c.escaped) << c.text;
}

// Entries come out in the order they were set, not sorted, and keys are escaped like values: "a
// key" with "x/y z" gives a+key=x%2fy+z. A null value is written as the word null, and an empty
// table gives an empty text without a stray ampersand.
TEST(QueryEscaping, SerializesEveryEntryAsKeyEqualsValueJoinedByAmpersands) {
    TNCore::Utils::JsonTable payload;
    payload.Set("a key", TNCore::Utils::JsonValue(std::string("x/y z")));
    payload.Set("none", TNCore::Utils::JsonValue());
    payload.Set("n", TNCore::Utils::JsonValue(static_cast<std::int64_t>(-42)));
    EXPECT_EQ(TNServer::RequestSigner::SerializePayload(payload), "a+key=x%2fy+z&none=null&n=-42");
    EXPECT_EQ(TNServer::RequestSigner::SerializePayload({}), "");
}

class IdentityTest : public WireFixture {};

TEST_F(IdentityTest, SecretsGoToTheCredentialStoreAndTheRestToPreferences) {
    AuthDetails auth;
    auth.authCreationKey = "signing-secret";
    auth.facebookAccessToken = "social-secret";
    auth.authPlayerId = "p-7";
    auth.authInstallId = "install";
    auth.authGameEditionId = "android";
    auth.authGameEditionVersion = "1.2.3";
    auth.freezeRequests = true;
    ASSERT_TRUE(auth.SaveToPlayerPreferences());

    // Looking at the preferences as well as the credential store shows that a secret was not
    // written to both.
    Engine::Preferences& prefs = Engine::Preferences::Default();
    EXPECT_FALSE(prefs.HasKey(AuthDetails::KEY_CREATION_KEY));
    EXPECT_FALSE(prefs.HasKey(AuthDetails::KEY_FACEBOOK_TOKEN));
    EXPECT_EQ(credentials->values[AuthDetails::KEY_CREATION_KEY], "signing-secret");
    EXPECT_EQ(credentials->values[AuthDetails::KEY_FACEBOOK_TOKEN], "social-secret");
    // The player id stays with the creation key that signs for it.
    EXPECT_FALSE(prefs.HasKey(AuthDetails::KEY_PLAYER_ID));
    EXPECT_EQ(credentials->values[AuthDetails::KEY_PLAYER_ID], "p-7");
    EXPECT_EQ(prefs.GetInt(AuthDetails::KEY_FREEZE), 1);

    // A second object starts without the values set above, so whatever it holds must have come
    // from storage.
    AuthDetails loaded;
    loaded.LoadFromPlayerPreferences();
    EXPECT_EQ(loaded.authCreationKey, "signing-secret");
    EXPECT_EQ(loaded.facebookAccessToken, "social-secret");
    EXPECT_EQ(loaded.authPlayerId, "p-7");
    EXPECT_EQ(loaded.authInstallId, "install");
    EXPECT_EQ(loaded.authGameEditionVersion, "1.2.3");
    EXPECT_TRUE(loaded.freezeRequests);
}

// The move happens during loading: one load returns the value, removes it from the preferences and
// writes it to the credential store.
TEST_F(IdentityTest, ASecretLeftInPreferencesMovesIntoTheCredentialStore) {
    Engine::Preferences& prefs = Engine::Preferences::Default();
    prefs.SetString(AuthDetails::KEY_CREATION_KEY, "old-secret");
    prefs.Save();
    AuthDetails loaded;
    loaded.LoadFromPlayerPreferences();
    EXPECT_EQ(loaded.authCreationKey, "old-secret");
    EXPECT_FALSE(prefs.HasKey(AuthDetails::KEY_CREATION_KEY));
    EXPECT_EQ(credentials->values[AuthDetails::KEY_CREATION_KEY], "old-secret");
}

// The two halves of the identity start in different places, the key in the credential store and
// the player id in the preferences. One load must join them, report the identity as known and
// leave the key as it was.
TEST_F(IdentityTest, ThePlayerIdLeftInPreferencesMovesBesideTheCreationKey) {
    credentials->values[AuthDetails::KEY_CREATION_KEY] = "kept-secret";
    Engine::Preferences& prefs = Engine::Preferences::Default();
    prefs.SetString(AuthDetails::KEY_PLAYER_ID, "p-old");
    prefs.Save();
    AuthDetails loaded;
    loaded.LoadFromPlayerPreferences();
    EXPECT_EQ(loaded.authPlayerId, "p-old");
    EXPECT_TRUE(loaded.identityKnown);
    EXPECT_FALSE(prefs.HasKey(AuthDetails::KEY_PLAYER_ID));
    EXPECT_EQ(credentials->values[AuthDetails::KEY_PLAYER_ID], "p-old");
    EXPECT_EQ(credentials->values[AuthDetails::KEY_CREATION_KEY], "kept-secret");
}

// Separates "there is no player yet" from "it is not certain whether there is one". Four states
// are tried in turn: nothing stored is known, a key without a player id is not, an empty
// credential store with unreadable preferences is not, and a complete credential store is known
// even when the preferences cannot be read.
TEST_F(IdentityTest, TheIdentityIsKnownOnlyWhenFoundOrKnownToBeAbsent) {
    // Nothing stored and a readable store: a fresh install.
    AuthDetails fresh;
    fresh.LoadFromPlayerPreferences();
    EXPECT_TRUE(fresh.identityKnown);
    // A creation key without its player id (an older build's player id lost with its file).
    credentials->values[AuthDetails::KEY_CREATION_KEY] = "kept-secret";
    AuthDetails half;
    half.LoadFromPlayerPreferences();
    EXPECT_FALSE(half.identityKnown);
    // A store that cannot be opened may hold the player id of an older build.
    credentials->values.clear();
    const std::filesystem::path blocked = folder.Path() / "blocked";
    // The temporary stream closes at the end of this statement, so a regular file already stands
    // where the preferences need a folder and the database below it cannot be created.
    std::ofstream(blocked) << "a file where a folder should be";
    Engine::Preferences unavailable(blocked / "prefs.sqlite");
    ASSERT_TRUE(unavailable.IsDiskUnavailable());
    // The credential store was emptied above, so the doubt can come only from the unreadable
    // preferences and not from the lone key of the previous step.
    AuthDetails unknown;
    unknown.LoadFromPlayerPreferences(&unavailable);
    EXPECT_FALSE(unknown.identityKnown);
    // The credential store alone is enough once it holds the player.
    credentials->values[AuthDetails::KEY_CREATION_KEY] = "kept-secret";
    credentials->values[AuthDetails::KEY_PLAYER_ID] = "p-1";
    AuthDetails known;
    known.LoadFromPlayerPreferences(&unavailable);
    EXPECT_TRUE(known.identityKnown);
    EXPECT_EQ(known.authPlayerId, "p-1");
}

// The flag is compared with 1, not tested for being non-zero: 2 and -1 both read as not frozen.
TEST_F(IdentityTest, FreezeReadsAsSetOnlyForTheStoredOne) {
    Engine::Preferences& prefs = Engine::Preferences::Default();
    for (const auto& [stored, frozen] :
         std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}, {-1, false}}) {
        prefs.SetInt(AuthDetails::KEY_FREEZE, stored);
        AuthDetails loaded;
        loaded.LoadFromPlayerPreferences();
        EXPECT_EQ(loaded.freezeRequests, frozen) << stored;
    }
}

// Uses the desktop store on real files in place of the fixture's double, searches every file under
// the folder for the secret's bytes, then reads the secret back through a new store.
TEST_F(IdentityTest, TheDesktopCredentialFileHoldsNoPlainSecret) {
    const std::string secret = "creation-key-0123456789-ABCDEF";
    {
        auto store = std::make_shared<Platform::DesktopCredentialStore>(folder.Path());
        Platform::Services::Install<Platform::ICredentialStore>(store);
        AuthDetails auth;
        auth.authCreationKey = secret;
        auth.authPlayerId = "p";
        ASSERT_TRUE(auth.SaveToPlayerPreferences());
        // Drops the registry's reference, and the end of the block drops the local one, so the
        // store opened later cannot simply be this object with its values in memory.
        Platform::Services::Install<Platform::ICredentialStore>(nullptr);
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // Binary mode keeps the bytes as they are on disk, with no line-end translation before the
        // search.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str().find(secret), std::string::npos) << entry.path();
    }
    // Guards the loop above, which would also pass if it had found no files to search.
    EXPECT_GE(files, 2u);
    auto reopened = std::make_shared<Platform::DesktopCredentialStore>(folder.Path());
    Platform::Services::Install<Platform::ICredentialStore>(reopened);
    AuthDetails loaded;
    loaded.LoadFromPlayerPreferences();
    EXPECT_EQ(loaded.authCreationKey, secret);
}

TEST_F(IdentityTest, AFreshInstallMakesANewInstallIdAtEveryStartUntilThePlayerExists) {
    StartServer();
    const std::string first = server->GetAuthDetails().authInstallId;
    EXPECT_EQ(first.size(), 44u);
    EXPECT_EQ(server->GetAuthDetails().authGameEditionId, "android");
    // The install id depends on the clock, as the next test shows, so time has to move for the
    // second start to differ for that reason.
    clock.Advance(1);
    StartServer();
    EXPECT_NE(server->GetAuthDetails().authInstallId, first);

    AuthDetails stored;
    // A stored player id is what makes the next start keep the stored install id instead of making
    // a new one.
    stored.authPlayerId = "p-1";
    stored.authInstallId = "kept";
    stored.SaveToPlayerPreferences();
    StartServer();
    EXPECT_EQ(server->GetAuthDetails().authInstallId, "kept");
}

// The clock's milliseconds are the key and the seed's decimal text is the message. The expected
// value reads the clock again after the call, so the fixture clock must not move between the two.
TEST_F(IdentityTest, TheInstallIdIsTheHmacOfTheSeedKeyedByTheClock) {
    AuthDetails auth;
    auth.initAuthInstallId(12345);
    EXPECT_EQ(auth.authInstallId, TestBackend::LoopbackBackend::Sign(
                                      std::to_string(clock.GetEpochTimeMills()), "12345"));
}

// The identity is set straight on the server, so no creation exchange is needed. The keys are
// compared as a list, which fixes their order as well as their number.
TEST_F(IdentityTest, AKnownPlayersPayloadHasNineSignedEntries) {
    StartServer();
    server->GetAuthDetails().authPlayerId = "p-9";
    server->GetAuthDetails().authCreationKey = "key-9";
    TNServer::Request request = Get("games-settings");
    request.utcOffset = 1500;
    const TNCore::Utils::JsonTable payload =
        server->Signer().CreateAuthPayload(request, server->GetBaseURI() + "games-settings");
    std::vector<std::string> keys;
    for (const auto& m : payload) keys.push_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"install_id", "game_id", "game_edition_id",
                                              "game_edition_version", "auth_resource_variant",
                                              "utc_offset", "request_data", "request_data_hash",
                                              "auth_player_id"}));
    // The hash covers the exact text of request_data, so the expected signature is made from the
    // text found in the payload and not from a rebuilt one.
    const std::string data = *payload.Find("request_data")->GetString();
    EXPECT_EQ(*payload.Find("request_data_hash")->GetString(),
              TestBackend::LoopbackBackend::Sign("key-9", data));
    // The full address is part of the signed text, with its slashes written plainly. A request
    // sent to another address therefore needs a new signature.
    EXPECT_NE(data.find("\"uri\":\"" + server->GetBaseURI() + "games-settings\""),
              std::string::npos)
        << data;
    // The value comes from the request's own utcOffset, set to 1500 above.
    EXPECT_EQ(*payload.Find("utc_offset")->GetLong(), 1500);
    EXPECT_EQ(*payload.Find("game_id")->GetString(), "vantro");
}

// The seven entries are the nine of a known player less the hash and the player id, which cannot
// exist before the backend has created the player.
TEST_F(IdentityTest, BeforeThePlayerExistsThePayloadIsUnsigned) {
    StartServer();
    TNServer::Request request = CreatePlayer();
    const TNCore::Utils::JsonTable payload =
        server->Signer().CreateAuthPayload(request, server->GetBaseURI() + "users");
    EXPECT_FALSE(payload.Contains("request_data_hash"));
    EXPECT_FALSE(payload.Contains("auth_player_id"));
    EXPECT_EQ(payload.Size(), 7u);
}

// A stored value of 0 stands for a missing preference: the test deletes the key instead of writing
// zero.
struct EnvironmentCase {
    int stored;
    Server::ServerEnviromentID environment;
    bool testUri;
    int storedAfter;
};

// Start-up both reads the preference and writes it back. A missing value or one outside the known
// range, such as 7 or -4, selects LIVE and is stored as 3, while 1 and 2 keep their number and
// share the test address.
TEST_F(IdentityTest, TheStoredEnvironmentChoosesTheBaseUri) {
    const std::vector<EnvironmentCase> cases = {
        {0, Server::ServerEnviromentID::LIVE, false, 3},
        {3, Server::ServerEnviromentID::LIVE, false, 3},
        {2, Server::ServerEnviromentID::UAT, true, 2},
        {1, Server::ServerEnviromentID::STAGING, true, 1},
        {7, Server::ServerEnviromentID::LIVE, false, 3},
        {-4, Server::ServerEnviromentID::LIVE, false, 3},
    };
    Engine::Preferences& prefs = Engine::Preferences::Default();
    for (const EnvironmentCase& c : cases) {
        if (c.stored == 0)
            prefs.DeleteKey(Server::ENVIRONMENT_PREFERENCE);
        else
            prefs.SetInt(Server::ENVIRONMENT_PREFERENCE, c.stored);
        StartServer();
        EXPECT_EQ(server->GetEnvironment(), c.environment) << c.stored;
        EXPECT_EQ(server->IsCurrentEnvironmentLive(), !c.testUri) << c.stored;
        EXPECT_EQ(server->GetBaseURI(), c.testUri ? backend->BaseUrl("test/") : backend->BaseUrl())
            << c.stored;
        EXPECT_EQ(prefs.GetInt(Server::ENVIRONMENT_PREFERENCE), c.storedAfter) << c.stored;
    }
}

}  // namespace
}  // namespace BackendTest
