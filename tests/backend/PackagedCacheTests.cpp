// The packaged copies of the document cache: what the cache packer accepts, that its two copies
// hold the same documents, and a first start without a network served from the shipped copy.
#include "BackendTestSupport.h"
#include "backend/Cache/PackagedCache.h"
#include "backend/Cache/PrefixedGZip.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "settings/GameSettings.h"
#include "support/TestContext.h"

using BackendTest::Parse;
using TNCore::Utils::JsonSerializer;
using TNCore::Utils::JsonTable;
using TNServer::ServerCache;
using TNServer::Cache::PackagedCache;

TEST(PackagedCacheTest, ThePackerTakesDocumentsListsAndTablesAndRefusesIncompleteOnes) {
    struct Case {
        const char* name;
        const char* json;
        bool ok;
        // Compared only when ok is true; the 0 in the refused rows is never checked.
        std::size_t documents;
    };
    const Case cases[] = {
        {"one document", R"({"object_type": "game", "object_id": "settings"})", true, 1},
        {"a list",
         R"([{"object_type": "level", "object_id": "a"}, {"object_type": "level", "object_id": "b"}])",
         true, 2},
        {"a table by id", R"({"a": {"object_type": "level", "object_id": "a"}})", true, 1},
        {"no id", R"({"object_type": "game"})", false, 0},
        {"an empty type", R"([{"object_type": "", "object_id": "a"}])", false, 0},
        {"a twice used id",
         R"([{"object_type": "x", "object_id": "a"}, {"object_type": "x", "object_id": "a"}])",
         false, 0},
        {"not a document", "42", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonTable documents;
        std::string error;
        EXPECT_EQ(
            PackagedCache::CollectDocuments(JsonSerializer::JsonDecode(c.json), documents, error),
            c.ok);
        // A refusal has to give a reason and a success must leave the text empty: for "no id", ok
        // is false, so error must not be empty.
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(documents.Size(), c.documents);
        }
    }
}

// The data folder belongs to the fixture and not to the server, so a second Start within one test
// acts as a restart over the files the first one left.
class ShippedCacheTest : public ::testing::Test {
protected:
    void SetUp() override { TNCore::Utils::TimeUtils::SetClock(&clock); }
    // Ends the server while the clock and the data folder, both fixture members, still exist.
    void TearDown() override { server.reset(); }
    void Start() {
        // The old server is destroyed first; assigning over it would build the new one while the
        // old one was still alive.
        server.reset();
        server = std::make_unique<TNServer::Server>();
        server->Initialise(nullptr);
    }

    BackendTest::FakeClock clock;
    TestSupport::DataFolder data;
    std::unique_ptr<TNServer::Server> server;
};

TEST_F(ShippedCacheTest, TheShippedSerialisedAndJsonCopiesHoldTheSameDocuments) {
    Start();
    auto text = Engine::Resources::LoadText(ServerCache::PACKAGED_JSON);
    auto image = Engine::Resources::LoadText(ServerCache::PACKAGED_SERIALIZED);
    ASSERT_TRUE(text && image);
    // Both caches get the same constant time source, so the clock cannot make them differ.
    ServerCache fromJson([] { return std::int64_t{0}; });
    ServerCache fromSerialized([] { return std::int64_t{0}; });
    ASSERT_TRUE(fromJson.RestoreJSON(*text));
    // The packed image is binary although it was loaded as text; the span only views its bytes, so
    // image must stay alive during the call.
    auto content = TNServer::Cache::PrefixedGZip::Unpack(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(image->data()), image->size()));
    ASSERT_TRUE(content);
    ASSERT_TRUE(fromSerialized.RestoreSerialized(*content));
    // Must stop the test on a mismatch, because the loop takes its ids from the JSON copy and
    // dereferences the lookup in both caches.
    ASSERT_EQ(fromJson.Objects().Keys(), fromSerialized.Objects().Keys());
    // Guards against a hollow pass: two empty caches would have equal key lists and the loop would
    // compare nothing.
    EXPECT_TRUE(fromJson.GetObject(std::string(TNGameSettings::GameSettings::OBJECT_ID)));
    for (const std::string& id : fromJson.Objects().Keys()) {
        SCOPED_TRACE(id);
        // Compares the contents as tables, since each cache holds its own objects.
        EXPECT_EQ(fromJson.GetObject(id)->objectData->GenerateHashTable(false),
                  fromSerialized.GetObject(id)->objectData->GenerateHashTable(false));
    }
}

TEST_F(ShippedCacheTest, AFirstStartWithoutANetworkIsServedFromTheShippedCopyAndARestartFromDisk) {
    Start();
    EXPECT_TRUE(server->IsNewInstallation());
    auto item =
        server->GetServerCache().GetObject(std::string(TNGameSettings::GameSettings::OBJECT_ID));
    ASSERT_TRUE(item);
    auto settings = std::dynamic_pointer_cast<TNGameSettings::GameSettings>(item->objectData);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->gameID, TNGameSettings::GameSettings::GAME_ID);
    EXPECT_TRUE(Engine::Files::Exists(data / ServerCache::CURRENT_GENERATION));

    // A settings request before the player exists is answered from the cache and not sent.
    TNServer::Request request;
    request.endpoint = "games-settings";
    // Names the document that can answer the request; the assertions above showed that it is in
    // the cache.
    request.cacheObjectIDs = {TNGameSettings::GameSettings::OBJECT_ID};
    int cached = 0;
    server->QueueRequest(
        request, "", nullptr, nullptr,
        [&](const TNServer::ResponseObjectHandler& a) { cached += a.GetNumHits(); }, 0, -1.f);
    // Checked without running a frame, so the cache callback must have run inside QueueRequest;
    // one call with one hit gives 1.
    EXPECT_EQ(cached, 1);
    EXPECT_TRUE(server->GetRequestQueue().Empty());

    // Same folder, new server: this start finds the cache file whose existence was checked above.
    Start();
    EXPECT_FALSE(server->IsNewVersion());
    EXPECT_TRUE(
        server->GetServerCache().GetObject(std::string(TNGameSettings::GameSettings::OBJECT_ID)));
}
