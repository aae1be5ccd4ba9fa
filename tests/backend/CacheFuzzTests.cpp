// Damaged cache files of every shape: a fixed number of seeded random mutations of a sound
// copy, fed to the reader both below the compression (the serialised root) and as whole files.
// The reader must refuse or read each one without crashing, reading out of bounds or
// allocating what a length field claims; the sanitizer build checks the memory side.
#include <random>

#include "CacheTestSupport.h"

using namespace BackendTest;
using TNServer::Request;
using TNServer::ServerCache;
using TNServer::Cache::PrefixedGZip;

namespace {

constexpr int ROOT_MUTATIONS = 4000;
constexpr int FILE_MUTATIONS = 400;

std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> bytes, std::mt19937& rng) {
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = rng() % bytes.size();
        switch (rng() % 7) {
            case 0:  // flip one bit
                bytes[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                break;
            case 1:  // any byte
                bytes[at] = static_cast<std::uint8_t>(rng());
                break;
            case 2:  // cut
                bytes.resize(at);
                break;
            case 3: {  // a length or count field claiming a lot
                const std::uint32_t big =
                    rng() % 2 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(rng());
                for (int i = 0; i < 4 && at + static_cast<std::size_t>(i) < bytes.size(); ++i)
                    bytes[at + static_cast<std::size_t>(i)] =
                        static_cast<std::uint8_t>(big >> (8 * i));
                break;
            }
            case 4:  // insert bytes
                bytes.insert(bytes.begin() + static_cast<long>(at), 1 + rng() % 8,
                             static_cast<std::uint8_t>(rng()));
                break;
            case 5: {  // repeat a slice (nested tags, duplicate keys)
                const std::size_t len = std::min<std::size_t>(1 + rng() % 64, bytes.size() - at);
                std::vector<std::uint8_t> slice(bytes.begin() + static_cast<long>(at),
                                                bytes.begin() + static_cast<long>(at + len));
                bytes.insert(bytes.begin() + static_cast<long>(rng() % bytes.size()), slice.begin(),
                             slice.end());
                break;
            }
            default:  // a tag byte
                bytes[at] = static_cast<std::uint8_t>(rng() % 12);
                break;
        }
    }
    return bytes;
}

}  // namespace

class CacheFuzzTest : public CacheFixture {
protected:
    void FillCache() {
        Store(Doc("bank", "b", 5, "\"balance\": 7, \"note\": \"n\""));
        Store(Doc("purse", "p", 6, "\"amount\": 3"));
        Store(Doc("token", "t", 7, "\"label\": \"x\""));
        Request answered;
        answered.endpoint = "purses";
        answered.cacheToDisk = true;
        EXPECT_TRUE(server->HandleAnswer(
            Queue(answered, 0),
            Parse("{\"hits\": {\"q\": " + Doc("purse", "q", 9) + "}, \"order\": [\"q\"]}")));
        Request retry;
        retry.method = "POST";
        retry.endpoint = "analytics_events";
        retry.retryRequestFromDisk = true;
        retry.requestData.args.Set(
            "events",
            TNCore::Utils::JsonValue(TNCore::Utils::JsonList{TNCore::Utils::JsonValue(1)}));
        Queue(retry, 0);
    }
};

TEST_F(CacheFuzzTest, MutatedRootsAreReadOrRefusedNeverFollowedPastTheirEnd) {
    FillCache();
    const std::vector<std::uint8_t> sound = server->GetServerCache().SerializeSnapshot();
    std::mt19937 rng(1234567);
    int refused = 0;
    for (int i = 0; i < ROOT_MUTATIONS; ++i) {
        const auto bytes = Mutate(sound, rng);
        NewServer();
        if (!server->GetServerCache().RestoreSerialized(bytes)) {
            ++refused;
            EXPECT_TRUE(server->GetServerCache().Objects().Empty())
                << "a refused root restores nothing";
            EXPECT_TRUE(server->GetRequestQueue().Empty());
        }
    }
    // Most mutations break the root; the zero tail absorbs the rest.
    EXPECT_GT(refused, ROOT_MUTATIONS / 4);
}

TEST_F(CacheFuzzTest, MutatedFilesLeaveTheNextStartWithAWholeCopy) {
    FillCache();
    ASSERT_TRUE(Write());
    ASSERT_TRUE(Write());
    const auto sound = Bytes(ServerCache::CURRENT_GENERATION);
    const auto previous = Bytes(ServerCache::PREVIOUS_GENERATION);
    std::mt19937 rng(7654321);
    for (int i = 0; i < FILE_MUTATIONS; ++i) {
        SCOPED_TRACE("mutation " + std::to_string(i));
        ASSERT_TRUE(Engine::Files::WriteAllBytes(File(ServerCache::CURRENT_GENERATION),
                                                 Mutate(sound, rng)));
        ASSERT_TRUE(Engine::Files::WriteAllBytes(File(ServerCache::PREVIOUS_GENERATION), previous));
        Restart();
        // Whichever generation was taken (the checksum of the member guards the current one), it
        // came whole: every document and the saved request of the sound copy.
        for (const char* id : {"b", "p", "t", "q"}) {
            EXPECT_TRUE(server->GetServerCache().GetObject(std::string(id))) << id;
        }
        EXPECT_EQ(server->GetRequestQueue().Size(), 1u);
    }
}
