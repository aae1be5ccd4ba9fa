// A process killed at a random point while it saves the store never leaves a bucket half
// written: after each kill every bucket loads, and every value of every bucket holds one
// generation, the last finished save or a later one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/SaveData/SaveDataManager.h"
#include "engine/io/Preferences.h"
#include "support/TempFolder.h"

using TNCore::SaveData::BucketBase;
using TNCore::SaveData::SaveDataManager;

namespace {

constexpr const char* VERSION = "1.2.1.1101";
constexpr int ROUNDS = 50;
const char* SUB_KEYS[] = {"a", "b", "c"};

// One value key of each framework bucket, written with every sub-key.
const char* BUCKET_KEYS[] = {
    "vendor_id",         "stats_boot_count",   "ads_watched",    "agreed_",
    "VIDEO_REWARD_KEY_", "repeat_shown_count", "banner_counter", "MUSIC_ENABLED",
    "RATING_SHOWN",      "haptic_enabled",     "AB_TEST_GROUP",  "item_count",
};

std::int64_t GenerationOf(const SaveDataManager& store, const char* key, const char* sub) {
    return store.GetLong(key, sub, -1);
}

// Saves every bucket with a rising generation and reports each finished save's generation on
// the pipe. Never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int reportFd, unsigned seed) {
    Engine::Preferences prefs(file);
    SaveDataManager store(VERSION, &prefs);
    store.Initialise(nullptr);
    std::int64_t generation = GenerationOf(store, BUCKET_KEYS[0], SUB_KEYS[0]);
    std::mt19937 rng(seed);
    // A large value in one bucket makes each save long enough to be hit mid-way.
    std::string padding(20000 + rng() % 20000, 'x');
    for (int i = 0; i < 1000000; ++i) {
        ++generation;
        for (const char* key : BUCKET_KEYS) {
            for (const char* sub : SUB_KEYS) store.SetLong(key, sub, generation);
        }
        padding[rng() % padding.size()] = static_cast<char>('a' + rng() % 26);
        store.SetString("item_json", "0", padding);
        store.Save();
        if (write(reportFd, &generation, sizeof generation) != sizeof generation) break;
    }
    _exit(0);
}

}  // namespace

TEST(SaveStoreKill, EveryBucketReadsOneWholeGenerationAfterAKillMidSave) {
    TestSupport::TempFolder dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    std::mt19937 rng(20240601);
    std::int64_t lastFinished = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        unsigned childSeed = static_cast<unsigned>(rng());
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            SaveForever(file, report[1], childSeed);
        }
        close(report[1]);
        // Wait for 1 to 4 finished saves, then let the kill land anywhere in the ones after.
        int saves = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < saves; ++i) {
            std::int64_t generation = 0;
            ASSERT_EQ(read(report[0], &generation, sizeof generation),
                      static_cast<ssize_t>(sizeof generation));
            lastFinished = generation;
        }
        volatile unsigned spin = 0;
        for (unsigned i = 0, n = rng() % 200000; i < n; ++i) spin = spin + 1;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        close(report[0]);

        Engine::Preferences prefs(file);
        SaveDataManager store(VERSION, &prefs);
        store.Initialise(nullptr);
        for (const auto& bucket : store.GetBuckets()) {
            EXPECT_NE(bucket->GetLoadState(), BucketBase::LoadState::Unreadable)
                << bucket->GetBucketKey();
        }
        std::int64_t generation = GenerationOf(store, BUCKET_KEYS[0], SUB_KEYS[0]);
        EXPECT_GE(generation, lastFinished);
        for (const char* key : BUCKET_KEYS) {
            for (const char* sub : SUB_KEYS) {
                EXPECT_EQ(GenerationOf(store, key, sub), generation) << key << sub;
            }
        }
        EXPECT_GE(store.GetString("item_json", "0", "").size(), 20000u);
        lastFinished = generation;
    }
}
