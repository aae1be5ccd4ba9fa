// The document cache's disk copy: what is written, the generation files, the fallbacks when a
// copy is damaged, and the requests kept for retry.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "CacheTestSupport.h"
#include "backend/Cache/CacheRoot.h"
#include "backend/Cache/ObjectGraphSerializer.h"
#include "engine/scene/World.h"
#include "support/LogCapture.h"

using namespace BackendTest;
using TNServer::QueueStatus;
using TNServer::Request;
using TNServer::ServerCache;
using TNServer::Cache::PrefixedGZip;

namespace {

// Builds a cache image from a length and a gzip member without checking that they agree, so tests
// can pair a member with a wrong length. The prefix is little-endian: 8 becomes 08 00 00 00, and
// -1 becomes FF FF FF FF through the unsigned cast.
std::vector<std::uint8_t> Prefixed(std::int32_t n, const std::vector<std::uint8_t>& member) {
    // Sized once and filled in place: g++ 12 warns falsely about an insert after the prefix.
    std::vector<std::uint8_t> out(4 + member.size());
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(n) >> (8 * i));
    std::copy(member.begin(), member.end(), out.begin() + 4);
    return out;
}

// Packs the content and cuts off the four-byte prefix, leaving the bare member for Prefixed to
// join to a length of the test's choice.
std::vector<std::uint8_t> GzipMember(const std::vector<std::uint8_t>& content) {
    auto packed = PrefixedGZip::Pack(content);
    EXPECT_TRUE(packed);
    return std::vector<std::uint8_t>(packed->begin() + 4, packed->end());
}

// A POST marked to be kept on disk until it is sent. The endpoint doubles as the "page" argument.
Request RetryRequest(const std::string& endpoint) {
    Request r;
    r.method = "POST";
    r.endpoint = endpoint;
    r.retryRequestFromDisk = true;
    r.requestData.args.Set("page", TNCore::Utils::JsonValue(endpoint));
    return r;
}

}  // namespace

class CacheFileTest : public CacheFixture {};

TEST_F(CacheFileTest, AWrittenCopyComesBackAfterARestartWithOnlyRegisteredDocumentsMarkedForDisk) {
    Store(Doc("bank", "b", 5, "\"balance\": 7, \"note\": \"kept\""));
    Store(Doc("token", "not-marked", 5, "\"label\": \"x\""), false);
    // Marked for disk like the bank, yet it must be missing after the restart: the mark alone is
    // not enough to bring a document back.
    auto stray = std::make_shared<StrayDocument>();
    stray->objectID = "stray";
    stray->SetWriteToDisk(true);
    server->GetServerCache().SetObject("stray", stray);
    // A network answer of a request kept on disk: written with its document.
    Request r;
    r.endpoint = "purses";
    r.cacheToDisk = true;
    const std::string key = Queue(r, 0);
    // "p" reaches the cache through this answer and is not marked by the test itself, so its
    // return after the restart rests on the request's cacheToDisk flag.
    ASSERT_TRUE(server->HandleAnswer(
        key, Parse("{\"hits\": {\"p\": " + Doc("purse", "p", 9, "\"amount\": 3") +
                   "}, \"order\": [\"p\"]}")));
    ASSERT_TRUE(Write());

    Restart();
    ServerCache& cache = server->GetServerCache();
    ASSERT_TRUE(cache.GetObject(std::string("b")));
    auto bank = std::dynamic_pointer_cast<TestBank>(cache.GetObject(std::string("b"))->objectData);
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->balance, 7);
    EXPECT_EQ(bank->note, "kept");
    EXPECT_EQ(bank->updatedOn, 5);
    EXPECT_TRUE(bank->ShouldWriteToDisk());
    EXPECT_FALSE(cache.GetObject(std::string("not-marked")));
    EXPECT_FALSE(cache.GetObject(std::string("stray")));
    auto answer = cache.GetRequest(key);
    ASSERT_TRUE(answer);
    // The restored answer must carry the disk mark again; otherwise it could drop out of the next
    // write.
    EXPECT_TRUE(answer->ShouldWriteToDisk());
    auto purse = answer->GetHit<Purse>("p");
    ASSERT_TRUE(purse);
    EXPECT_EQ(purse->amount, 3);
    EXPECT_TRUE(cache.GetObject(std::string("p"))->isImportant);
}

TEST_F(CacheFileTest, TheFileIsALengthPrefixedGzipMemberOfTheSerialisedRootAndAZeroTail) {
    Store(Doc("bank", "b", 5, "\"balance\": 7"));
    ASSERT_TRUE(Write());
    const auto file = Bytes(ServerCache::CURRENT_GENERATION);
    ASSERT_GE(file.size(), 4u);
    // Reassembles the little-endian prefix, so 10 00 00 00 gives 16. The top byte is widened to
    // unsigned first, because a value of 0x80 or more shifted by 24 would not fit a signed int.
    const std::uint32_t n =
        file[0] | (file[1] << 8) | (file[2] << 16) | (static_cast<std::uint32_t>(file[3]) << 24);
    auto content = PrefixedGZip::Unpack(file);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->size(), n);
    // Serialises the cache a second time and expects the same bytes, so the snapshot must come out
    // the same for an unchanged cache. A change to the cache between Write and this line would
    // break the comparison.
    EXPECT_EQ(*content, server->GetServerCache().SerializeSnapshot());
    EXPECT_EQ(content->back(), 0);
    TNServer::Cache::GraphReader reader(*content);
    std::string rootClass;
    ASSERT_TRUE(reader.ReadHeader(rootClass));
    EXPECT_EQ(rootClass, ServerCache::ROOT_CLASS);
}

// After balances 1, 2 and 3 the current file holds 3 and the previous one 2, while 1 is gone. The
// first write has nothing to move, so no previous file appears, and the ".new" file must not
// remain after a finished write.
TEST_F(CacheFileTest, EachWriteMovesTheCurrentGenerationToThePreviousOne) {
    WriteBalance(1);
    EXPECT_FALSE(Engine::Files::Exists(File(ServerCache::PREVIOUS_GENERATION)));
    WriteBalance(2);
    EXPECT_EQ(BalanceIn(ServerCache::CURRENT_GENERATION), 2);
    EXPECT_EQ(BalanceIn(ServerCache::PREVIOUS_GENERATION), 1);
    WriteBalance(3);
    EXPECT_EQ(BalanceIn(ServerCache::CURRENT_GENERATION), 3);
    EXPECT_EQ(BalanceIn(ServerCache::PREVIOUS_GENERATION), 2);
    EXPECT_FALSE(Engine::Files::Exists(File("pelto_cache.dat.gz1.new")));
}

// Each case writes balances 1 and 2, damages the current file (2) and expects the restart to
// restore 1 from the previous file. The cases stop the load at different depths: the prefix, the
// gzip member, or the object graph inside a member that unpacks well.
TEST_F(CacheFileTest, ADamagedCurrentGenerationFallsBackToThePreviousOneWhichTheNextWriteKeeps) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> (*damage)(std::vector<std::uint8_t>);
    };
    const Case cases[] = {
        {"cut short",
         [](std::vector<std::uint8_t> b) {
             b.resize(b.size() / 2);
             return b;
         }},
        {"zero length", [](std::vector<std::uint8_t>) { return std::vector<std::uint8_t>{}; }},
        {"only the prefix",
         [](std::vector<std::uint8_t> b) {
             b.resize(4);
             return b;
         }},
        {"a flipped byte in the member",
         [](std::vector<std::uint8_t> b) {
             // The length stays right here, so the damage has to be noticed while unpacking or
             // through the gzip checksum.
             b[b.size() / 2] ^= 0x5A;
             return b;
         }},
        {"a negative prefix",
         [](std::vector<std::uint8_t> b) {
             // Byte 3 is the top byte of the little-endian prefix, so 0x80 sets the sign bit and
             // the length reads as negative.
             b[3] = 0x80;
             return b;
         }},
        {"a prefix far beyond the member",
         [](std::vector<std::uint8_t> b) {
             // With 0x7F on top the length is positive but at least 2,130,706,432 bytes, far more
             // than this small member can hold.
             b[3] = 0x7F;
             return b;
         }},
        {"a prefix one byte short",
         [](std::vector<std::uint8_t> b) {
             const std::uint32_t n =
                 b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
             // The member is untouched and unpacks to n bytes, one more than the prefix now
             // allows. A prefix that is too short is refused, while one that is moderately too
             // long is padded with zeros.
             return Prefixed(static_cast<std::int32_t>(n - 1),
                             std::vector<std::uint8_t>(b.begin() + 4, b.end()));
         }},
        {"a sound member of bytes that do not decode",
         [](std::vector<std::uint8_t>) {
             // Prefix and member agree on 64 bytes, so unpacking succeeds and only the decoding of
             // the graph can refuse the file.
             return Prefixed(64, GzipMember(std::vector<std::uint8_t>(64, 0xEE)));
         }},
        {"a sound member of a root cut short",
         [](std::vector<std::uint8_t> b) {
             // Packed again after the cut, so the prefix matches the 20 bytes left and the gzip
             // layer finds nothing wrong. The graph reader has to notice that its input ends
             // early.
             auto content = *PrefixedGZip::Unpack(b);
             content.resize(20);
             return *PrefixedGZip::Pack(content);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each starts by clearing the cache that the case before
        // it filled.
        server->GetServerCache().NukeLocalCache();
        WriteBalance(1);
        WriteBalance(2);
        const auto previous = Bytes(ServerCache::PREVIOUS_GENERATION);
        ASSERT_TRUE(Engine::Files::WriteAllBytes(File(ServerCache::CURRENT_GENERATION),
                                                 c.damage(Bytes(ServerCache::CURRENT_GENERATION))));

        Restart();
        EXPECT_EQ(Balance(), 1);
        // 2 stands for the previous generation, the same number that the preference test sets to
        // load that file first.
        EXPECT_EQ(server->GetServerCache().FileToLoad(), 2);
        EXPECT_EQ(Bytes(ServerCache::PREVIOUS_GENERATION), previous)
            << "the sound generation is left in place";
        // The damaged copy is replaced; it never rotates over the sound one.
        WriteBalance(3);
        EXPECT_EQ(BalanceIn(ServerCache::CURRENT_GENERATION), 3);
        EXPECT_EQ(BalanceIn(ServerCache::PREVIOUS_GENERATION), 1);
    }
}

// The last resort after both files is the copy shipped with the game. Cutting three bytes reaches
// into the eight-byte gzip trailer and leaves the compressed data whole, so a reader that did not
// insist on a complete trailer would accept these files.
TEST_F(CacheFileTest, WithBothGenerationsDamagedThePackagedCopyIsLoaded) {
    Package(
        "Configs/pelto_cache.json",
        R"({"cached_objects": {"pkg": {"object_type": "bank", "object_id": "pkg", "balance": 42}}})");
    WriteBalance(1);
    WriteBalance(2);
    for (const char* name : {ServerCache::CURRENT_GENERATION, ServerCache::PREVIOUS_GENERATION}) {
        auto b = Bytes(name);
        b.resize(b.size() - 3);
        ASSERT_TRUE(Engine::Files::WriteAllBytes(File(name), b));
    }
    Restart();
    // No bank came back from either generation; a 1 or 2 here would mean that a cut file had been
    // accepted.
    EXPECT_EQ(Balance(), -1);
    auto pkg = server->GetServerCache().GetObject(std::string("pkg"));
    ASSERT_TRUE(pkg);
    EXPECT_EQ(std::dynamic_pointer_cast<TestBank>(pkg->objectData)->balance, 42);
}

// This file is sound in every layer but names another root class, and it is treated differently
// from a damaged one: the load does not fall back to the previous generation, although that still
// holds balance 1, and both files stay as they are.
TEST_F(CacheFileTest, ARootOfAnotherClassRestoresNothingAndDeletesNothing) {
    WriteBalance(1);
    WriteBalance(2);
    TNServer::Cache::GraphWriter w;
    w.WriteHeader("Some.Other.Root");
    w.WriteValue(TNCore::Utils::JsonValue(TNCore::Utils::JsonTable()));
    const auto other = *PrefixedGZip::Pack(w.Buffer());
    ASSERT_TRUE(Engine::Files::WriteAllBytes(File(ServerCache::CURRENT_GENERATION), other));
    Restart();
    EXPECT_EQ(Balance(), -1);
    EXPECT_TRUE(server->GetServerCache().Objects().Empty());
    EXPECT_EQ(Bytes(ServerCache::CURRENT_GENERATION), other);
    EXPECT_EQ(BalanceIn(ServerCache::PREVIOUS_GENERATION), 1);
}

// A preference of 2 makes the load begin with the previous file, which gives balance 1. It is set
// to -1 once used, so the second restart, with no write in between, returns to the current file
// and gives 2.
TEST_F(CacheFileTest, TheFileToLoadPreferenceChoosesTheFirstGenerationOnce) {
    WriteBalance(1);
    WriteBalance(2);
    Engine::Preferences::Default().SetInt(ServerCache::FILE_TO_LOAD_PREFERENCE, 2);
    Restart();
    EXPECT_EQ(Balance(), 1);
    EXPECT_EQ(Engine::Preferences::Default().GetInt(ServerCache::FILE_TO_LOAD_PREFERENCE, 0), -1);
    Restart();
    EXPECT_EQ(Balance(), 2);
}

// The new copy is written beside the two generations under the ".new" name, so a failure at that
// step must come before either file is moved. The write has to return false and log the error as
// well as keep both files byte for byte.
TEST_F(CacheFileTest, AFailedWriteLeavesBothGenerationsAsTheyWere) {
    WriteBalance(1);
    WriteBalance(2);
    const auto current = Bytes(ServerCache::CURRENT_GENERATION);
    const auto previous = Bytes(ServerCache::PREVIOUS_GENERATION);
    // The new copy cannot be written: its place is taken by a folder that is not empty.
    ASSERT_TRUE(Engine::Files::CreateDirectories(File("pelto_cache.dat.gz1.new") / "blocker"));
    TestSupport::LogCapture log;
    Store(Doc("bank", "b", 500, "\"balance\": 3"));
    EXPECT_FALSE(Write());
    EXPECT_GE(log.Count(Engine::LogLevel::Error, "Failed to serialize"), 1);
    EXPECT_EQ(Bytes(ServerCache::CURRENT_GENERATION), current);
    EXPECT_EQ(Bytes(ServerCache::PREVIOUS_GENERATION), previous);
}

// Four requests are queued: one unsent, one answered, one failed with code 500, and one unsent
// without the retry flag. Just the first may be saved, since sending an answered or failed one
// again after a restart would repeat a finished request.
TEST_F(CacheFileTest, OnlyUnsentRetryRequestsAreSavedAndComeBackWithTheirFlags) {
    Request waiting = RetryRequest("analytics_events");
    waiting.ignoreFrozenRequestsFlag = true;
    waiting.forceDoRequest = true;
    const std::string waitingKey = Queue(waiting, 0, "waiting");
    const std::string answeredKey = Queue(RetryRequest("gdpr"), 0, "answered");
    ASSERT_TRUE(server->HandleAnswer(answeredKey, Parse(R"({"hits": {}, "order": []})")));
    const std::string failedKey = Queue(RetryRequest("failed"), 0, "failed");
    ASSERT_TRUE(server->HandleError(failedKey, TNServer::Server::MakeError(500, std::string("no")),
                                    QueueStatus::ERROR));
    Request plain = RetryRequest("plain");
    plain.retryRequestFromDisk = false;
    Queue(plain, 0, "plain");
    ASSERT_TRUE(Write());

    Restart();
    auto& queue = server->GetRequestQueue();
    ASSERT_EQ(queue.Size(), 1u);
    const TNServer::QueueItem* item = queue.Find(waitingKey);
    ASSERT_TRUE(item) << "the restored request has the key it was queued under";
    // It comes back as a new request, ready to be sent, with the flags it was queued with.
    EXPECT_EQ(item->status, QueueStatus::NEW_REQUEST);
    EXPECT_EQ(item->request.method, "POST");
    EXPECT_EQ(item->request.endpoint, "analytics_events");
    EXPECT_TRUE(item->request.retryRequestFromDisk);
    EXPECT_TRUE(item->request.ignoreFrozenRequestsFlag);
    EXPECT_TRUE(item->request.forceDoRequest);
    // The time is the one the request was made with, not the time of the restart.
    EXPECT_EQ(item->request.requestData.time, waiting.requestData.time);
}

TEST_F(CacheFileTest, ARestoredRequestTheQueueRefusesIsKeptForALaterStart) {
    Queue(RetryRequest("gdpr"), 0);
    ASSERT_TRUE(Write());
    // Frozen at the next start: the request is not sent, and not lost either.
    NewServer();
    // Must be set between NewServer and LoadCache, because loading is what offers the saved
    // requests to the queue. Set any later, the request would already be queued.
    server->GetAuthDetails().freezeRequests = true;
    server->GetServerCache().LoadCache();
    EXPECT_TRUE(server->GetRequestQueue().Empty());
    EXPECT_EQ(server->GetServerCache().HeldRequests().size(), 1u);
    // This write has to include the held request, which is in no queue at this point; without it
    // the request would be lost at the next start.
    ASSERT_TRUE(Write());
    Restart();
    EXPECT_EQ(server->GetRequestQueue().Size(), 1u);
    EXPECT_TRUE(server->GetServerCache().HeldRequests().empty());
}

// The serialised copy being damaged does not stop the JSON copy from being tried, as the first
// case shows. The last case is valid JSON, but its top level is a list where a table is needed.
// Each case must log at least one error.
TEST_F(CacheFileTest, ADamagedPackagedCopyIsReportedAndSkipped) {
    struct Case {
        const char* name;
        const char* serialized;  // none: absent
        const char* json;
        bool loadsJson;
    };
    const Case cases[] = {
        {"damaged serialised copy, sound JSON copy", "\x10\x00\x00\x00garbage",
         R"({"cached_objects": {"pkg": {"object_type": "bank", "object_id": "pkg"}}})", true},
        {"damaged serialised copy, damaged JSON copy", "\xff\xff\xff\x7f", "{not json", false},
        {"no serialised copy, JSON of the wrong kind", nullptr, "[1, 2]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third case needs this file to be absent, so the one left by the case before it has
        // to go.
        Engine::Files::Delete(assets / "Resources/Configs/pelto_cache_serialized.bytes");
        if (c.serialized) Package("Configs/pelto_cache_serialized.bytes", c.serialized);
        Package("Configs/pelto_cache.json", c.json);
        TestSupport::LogCapture log;
        Restart();
        EXPECT_GE(log.Count(Engine::LogLevel::Error, "packaged cache"), 1);
        EXPECT_EQ(static_cast<bool>(server->GetServerCache().GetObject(std::string("pkg"))),
                  c.loadsJson);
    }
}

// Unpack compares the prefix with what the member can hold. For eight bytes of content, a prefix
// of 8 is exact, 100 gives the content and 92 zeros, and 7 is refused because the content would
// not fit.
TEST(PrefixedGZipTest, ThePrefixIsBoundedBeforeAnythingIsAllocated) {
    const std::vector<std::uint8_t> content = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto member = GzipMember(content);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> image;
        std::optional<std::size_t> size;
    };
    // Deflate reaches a ratio of roughly 1000 to 1, so 2000 times the member's size cannot be
    // genuine. The cut member lacks the last four bytes of its gzip trailer, and three bytes are
    // too few even for the prefix.
    const Case cases[] = {
        {"exact", Prefixed(8, member), 8},
        {"a prefix larger than the content pads with zeros", Prefixed(100, member), 100},
        {"a prefix smaller than the content", Prefixed(7, member), std::nullopt},
        {"negative", Prefixed(-1, member), std::nullopt},
        {"the largest prefix over a tiny member", Prefixed(INT32_MAX, member), std::nullopt},
        {"a prefix over the ratio deflate can reach",
         Prefixed(static_cast<std::int32_t>(member.size() * 2000), member), std::nullopt},
        {"no member", Prefixed(8, {}), std::nullopt},
        {"a cut member", Prefixed(8, std::vector<std::uint8_t>(member.begin(), member.end() - 4)),
         std::nullopt},
        {"three bytes", {1, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = PrefixedGZip::Unpack(c.image);
        ASSERT_EQ(out.has_value(), c.size.has_value());
        if (!out) continue;
        EXPECT_EQ(out->size(), *c.size);
        EXPECT_TRUE(std::equal(content.begin(), content.end(), out->begin()));
        // The bytes beyond the content must be zero, not whatever the buffer held before.
        for (std::size_t i = content.size(); i < out->size(); ++i) ASSERT_EQ((*out)[i], 0);
    }
}

TEST_F(CacheFileTest, APauseWritesTheUnsentRetryRequestUnderTheFirstSavedRequestKey) {
    server->PauseQueue();  // the pass after the write sends nothing here
    Queue(RetryRequest("gdpr"), 0);
    // Nothing else here asks for a write, so the file read next exists only if the pause wrote it.
    server->DoOnApplicationPause(true);
    auto content = PrefixedGZip::Unpack(Bytes(ServerCache::CURRENT_GENERATION));
    ASSERT_TRUE(content);
    TNServer::Cache::DecodedCacheRoot root;
    // Decodes the file without a server, which shows the key and class name as stored, before a
    // load turns the entry back into a queued request.
    ASSERT_TRUE(TNServer::Cache::DecodeCacheRoot(*content, ServerCache::ROOT_CLASS, root));
    ASSERT_EQ(root.localCache.size(), 1u);
    EXPECT_EQ(root.localCache[0].key, "saved_request_0");
    EXPECT_EQ(root.localCache[0].className, ServerCache::REQUEST_CLASS);
}

// Builds a root by hand so that it can hold class names the game does not know. Each table header
// states how many key and value pairs follow (3, then 2, 1 and 1), and a record is its key, its
// class name and its body in that order. Adding an entry means raising the count of its table.
TEST_F(CacheFileTest, OnlyRegisteredDocumentClassesAndTheKnownRecordClassesAreRestored) {
    using TNCore::Utils::JsonTable;
    using TNCore::Utils::JsonValue;
    // A document's members sit one level down in the body, under "fields"; the answer and the
    // request below are written without that wrapper.
    auto body = [](const std::string& json) {
        JsonTable t;
        t.Set("fields", JsonValue(Parse(json)));
        return JsonValue(std::move(t));
    };
    TNServer::Cache::GraphWriter w;
    w.WriteHeader(ServerCache::ROOT_CLASS);
    w.WriteTableHeader(3);
    w.WriteString("cacheObjects");
    w.WriteTableHeader(2);
    w.WriteString("x");
    w.WriteRecordHeader("not_registered");
    w.WriteValue(body(Doc("not_registered", "x", 1)));
    w.WriteString("b");
    w.WriteRecordHeader("bank");
    w.WriteValue(body(Doc("bank", "b", 1, "\"balance\": 4")));
    w.WriteString("cacheRequests");
    w.WriteTableHeader(1);
    w.WriteString("k");
    w.WriteRecordHeader("Some.Other.Answer");
    w.WriteValue(JsonValue(Parse(R"({"hit_ids": ["b"]})")));
    w.WriteString("localCache");
    w.WriteTableHeader(1);
    w.WriteString("saved_request_0");
    w.WriteRecordHeader("Some.Other.Request");
    w.WriteValue(JsonValue(Parse(R"({"method": "POST", "endpoint": "gdpr"})")));
    ASSERT_TRUE(Engine::Files::WriteAllBytes(File(ServerCache::CURRENT_GENERATION),
                                             *PrefixedGZip::Pack(w.Buffer())));

    Restart();
    // The bank is restored although its neighbour "x" is dropped, so an unknown record costs only
    // itself and not the whole file.
    EXPECT_EQ(Balance(), 4);
    EXPECT_FALSE(server->GetServerCache().GetObject(std::string("x")));
    EXPECT_TRUE(server->GetServerCache().Requests().Empty());
    EXPECT_TRUE(server->GetRequestQueue().Empty());
}

// The call has to copy the state before it returns. If the worker read the live cache instead, the
// 99 set below could reach the file and the loop would wait for a 2 that does not come.
TEST_F(CacheFileTest, AThreadedWriteTakesItsSnapshotAtOnceAndWritesOnAWorker) {
    auto world = std::make_unique<Engine::World>();
    WriteBalance(1);
    Store(Doc("bank", "b", 900, "\"balance\": 2"));
    ASSERT_TRUE(server->GetServerCache().WriteOutSerializeCache(true));
    // Changed after the call: the file holds the state of the call.
    std::dynamic_pointer_cast<TestBank>(
        server->GetServerCache().GetObject(std::string("b"))->objectData)
        ->balance = 99;
    // The worker finishes at a time the test cannot know, so it polls for up to 20 seconds.
    // Running out of time is not a failure in itself; the check after the loop reports it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (BalanceIn(ServerCache::CURRENT_GENERATION) != 2 &&
           std::chrono::steady_clock::now() < giveUp) {
        // Keeps the engine's frames running while the worker writes; the short sleep leaves the
        // worker time to run.
        world->Tick(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(BalanceIn(ServerCache::CURRENT_GENERATION), 2);
    EXPECT_EQ(BalanceIn(ServerCache::PREVIOUS_GENERATION), 1);
}
