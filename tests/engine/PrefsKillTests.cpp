// A process killed at a random point of a save never leaves the preferences store unreadable or
// half-written: after each kill every key holds the same generation, old or new.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "FilesTestSupport.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"

using Engine::Preferences;
using EngineTests::LogCapture;
using EngineTests::TempFolder;

namespace {
constexpr int KILLS = 24;
constexpr int KEYS = 300;

std::string Key(char kind, int index) {
    return std::string(1, kind) + std::to_string(index);
}
std::string Text(int generation, int index) {
    return "generation " + std::to_string(generation) + " key " + std::to_string(index);
}

// The child: saves generation after generation, each one rewriting every key, and reports each
// finished save with one byte on the pipe. Never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int reportFd) {
    Preferences store(file);
    int generation = store.GetInt("generation", 0);
    for (;;) {
        ++generation;
        for (int i = 0; i < KEYS; ++i) {
            store.SetString(Key('s', i), Text(generation, i));
            store.SetInt(Key('i', i), generation);
            store.SetFloat(Key('f', i), static_cast<float>(generation) + 0.5f);
        }
        // A key that exists only in odd generations: a deletion must be as atomic as a write.
        if (generation % 2 == 1) {
            store.SetInt("odd", generation);
        } else {
            store.DeleteKey("odd");
        }
        store.SetInt("generation", generation);
        if (!store.Save()) _exit(3);
        char done = 'x';
        if (write(reportFd, &done, 1) != 1) _exit(4);
    }
}

// Checks the store holds one whole generation; returns it (0 for a store never saved).
int ExpectOneWholeGeneration(const std::filesystem::path& file) {
    Preferences store(file);
    int generation = store.GetInt("generation", 0);
    if (generation == 0) {
        EXPECT_FALSE(store.HasKey(Key('s', 0)));
        return 0;
    }
    int mixed = 0;
    std::string first;
    for (int i = 0; i < KEYS; ++i) {
        const bool whole =
            store.GetString(Key('s', i)) == Text(generation, i) &&
            store.GetInt(Key('i', i), -1) == generation &&
            store.GetFloat(Key('f', i), -1.f) == static_cast<float>(generation) + 0.5f;
        if (!whole && mixed++ == 0) first = store.GetString(Key('s', i), "(absent)");
    }
    EXPECT_EQ(mixed, 0) << "generation " << generation << " mixed with another, first: " << first;
    EXPECT_EQ(store.HasKey("odd"), generation % 2 == 1);
    if (generation % 2 == 1) {
        EXPECT_EQ(store.GetInt("odd"), generation);
    }
    return generation;
}
}  // namespace

TEST(PrefsKill, AStoreKilledAtRandomPointsAlwaysReopensWithOneWholeGeneration) {
    TempFolder folder;
    const std::filesystem::path file = folder / Preferences::FILE_NAME;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    int lastGeneration = 0;
    int killedAfterASave = 0;
    for (int round = 0; round < KILLS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            SaveForever(file, report[1]);
        }
        close(report[1]);

        // Wait for 0 to 3 finished saves (0 kills it while opening or in its first save), then
        // let it run on for a random stretch so the kill lands anywhere inside the next save.
        const int saves = static_cast<int>(random() % 4);
        bool childAlive = true;
        for (int i = 0; i < saves && childAlive; ++i) {
            char byte;
            childAlive = read(report[0], &byte, 1) == 1;
        }
        const unsigned spins = random() % 1500000;
        EngineTests::Spin(spins);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(report[0]);
        ASSERT_TRUE(childAlive && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving child failed on its own (exit status "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        if (saves > 0) ++killedAfterASave;

        LogCapture log;
        const int generation = ExpectOneWholeGeneration(file);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        EXPECT_TRUE(log.Warnings().empty());
        EXPECT_GE(generation, lastGeneration) << "a finished save was lost";
        if (saves > 0) {
            EXPECT_GT(generation, lastGeneration) << "a reported save is missing";
        }
        EXPECT_FALSE(Engine::Files::Exists(folder / "prefs.sqlite.corrupt"));
        lastGeneration = generation;
        if (HasFailure()) break;
    }
    EXPECT_GT(killedAfterASave, 0);
}
