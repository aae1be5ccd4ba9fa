// A process killed at a random point while it writes the cache file never costs the next start
// its cache: after each kill the load finds one whole generation, the last finished write or
// the one after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "BackendTestSupport.h"
#include "backend/ServerCache.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "support/TempFolder.h"
#include "support/TestContext.h"

using BackendTest::Token;
using TNServer::ServerCache;

namespace {

constexpr int ROUNDS = 50;
constexpr int DOCUMENTS = 12;

std::string IdOf(int i) {
    return "doc" + std::to_string(i);
}

// Writes every document with a rising generation and reports each finished write's generation
// on the pipe. Never returns.
[[noreturn]] void WriteForever(const std::filesystem::path& folder, int reportFd, unsigned seed,
                               std::int64_t generation) {
    ServerCache cache([] { return std::int64_t{0}; });
    cache.SetFolder(folder);
    std::mt19937 rng(seed);
    // Varied text makes each write long enough to be hit mid-way.
    std::string padding(4000 + rng() % 4000, 'x');
    for (char& c : padding) c = static_cast<char>('a' + rng() % 26);
    for (int round = 0; round < 100000; ++round) {
        ++generation;
        for (int i = 0; i < DOCUMENTS; ++i) {
            auto doc = std::make_shared<Token>();
            doc->objectID = IdOf(i);
            doc->objectType = "token";
            doc->updatedOn = generation;
            padding[rng() % padding.size()] = static_cast<char>('a' + rng() % 26);
            doc->label = std::to_string(generation) + ":" + padding;
            doc->SetWriteToDisk(true);
            auto item = std::make_shared<TNServer::CacheItem>();
            item->objectData = doc;
            // Replaced whatever the generation before left.
            cache.RemoveObject(IdOf(i));
            cache.SetCacheItem(IdOf(i), item);
        }
        if (!cache.WriteOutSerializeCache(false)) break;
        if (write(reportFd, &generation, sizeof generation) != sizeof generation) break;
    }
    _exit(0);
}

// The generation every document of the loaded cache holds; -1 when the cache is incomplete or
// mixes generations.
std::int64_t LoadedGeneration(const std::filesystem::path& folder) {
    ServerCache cache([] { return std::int64_t{0}; });
    cache.SetFolder(folder);
    cache.LoadCache();
    std::int64_t generation = -1;
    for (int i = 0; i < DOCUMENTS; ++i) {
        auto item = cache.GetObject(IdOf(i));
        auto token = item ? std::dynamic_pointer_cast<Token>(item->objectData) : nullptr;
        if (!token || !token->label) return -1;
        const std::int64_t g = std::stoll(token->label->substr(0, token->label->find(':')));
        if (g != token->updatedOn || (generation != -1 && g != generation)) return -1;
        generation = g;
    }
    return generation;
}

}  // namespace

TEST(CacheKill, TheNextStartLoadsOneWholeGenerationAfterAKillMidWrite) {
    TestSupport::DataFolder data;
    TestSupport::TempFolder assets;
    // No packaged copy: only the disk copy can fill the cache.
    Engine::Files::WriteAllText(assets / "manifest.json", "{}");
    Engine::Assets::SetRoot(assets.Path());
    TNServer::ServerObjectFactory::RegisterType<Token>("token");

    std::mt19937 rng(20261229);
    std::int64_t lastFinished = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const unsigned childSeed = static_cast<unsigned>(rng());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            WriteForever(data.Path(), report[1], childSeed, lastFinished);
        }
        close(report[1]);
        // Wait for 1 to 3 finished writes, then let the kill land anywhere in the ones after.
        const int writes = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < writes; ++i) {
            std::int64_t generation = 0;
            ASSERT_EQ(read(report[0], &generation, sizeof generation),
                      static_cast<ssize_t>(sizeof generation));
            lastFinished = generation;
        }
        volatile unsigned spin = 0;
        for (unsigned i = 0, n = rng() % 3000000; i < n; ++i) spin = spin + 1;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Writes the child finished and reported before the kill count as finished too.
        std::int64_t generation = 0;
        while (read(report[0], &generation, sizeof generation) ==
               static_cast<ssize_t>(sizeof generation))
            lastFinished = generation;
        close(report[0]);

        const std::int64_t loaded = LoadedGeneration(data.Path());
        ASSERT_GE(loaded, lastFinished) << "a finished write was lost or the loaded copy is torn";
        ASSERT_LE(loaded, lastFinished + 1);
        lastFinished = loaded;
    }
}
