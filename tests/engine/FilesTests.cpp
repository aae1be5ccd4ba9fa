// Whole-file helpers: exact round trips, atomic replacement (also under SIGKILL), failures
// reported as false/none and never leaving temporaries behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "FilesTestSupport.h"
#include "engine/io/Files.h"

using Engine::Files;
using EngineTests::LogCapture;
using EngineTests::TempFolder;

namespace {
// Since 7 is odd, 256 consecutive bytes hold every value once. The i / 256 term shifts the pattern
// from one block to the next, so a swapped or repeated neighbour block would show: index 0 gives
// 0, while index 256 gives 1793, which narrows to 1.
std::vector<std::uint8_t> AllByteValues(size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

// The mask drops the file type bits of st_mode, so the result compares directly with a mode such
// as 0600.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}
}  // namespace

TEST(FilesReadWrite, BytesReadBackExactly) {
    TempFolder folder;
    for (size_t size : {size_t{0}, size_t{1}, size_t{256}, size_t{65536}, size_t{1} << 20}) {
        SCOPED_TRACE(size);
        const auto bytes = AllByteValues(size);
        ASSERT_TRUE(Files::WriteAllBytes(folder / "data.bin", bytes));
        EXPECT_EQ(Files::ReadAllBytes(folder / "data.bin"), bytes);
        EXPECT_EQ(Files::FileSize(folder / "data.bin"), size);
    }
}

TEST(FilesReadWrite, TextReadsBackAsStoredWithALeadingByteOrderMarkRemoved) {
    TempFolder folder;
    struct Case {
        std::string stored, read;
    };
    // Only a mark at the very start is dropped; the fourth case keeps the same three bytes because
    // they stand in the middle.
    for (const Case& c :
         {Case{"plain", "plain"}, Case{"\xEF\xBB\xBFmarked", "marked"}, Case{"a\0b", "a\0b"},
          Case{"mid\xEF\xBB\xBFmark", "mid\xEF\xBB\xBFmark"}, Case{"", ""}}) {
        ASSERT_TRUE(Files::WriteAllText(folder / "t.txt", c.stored));
        EXPECT_EQ(Files::ReadAllText(folder / "t.txt"), c.read);
    }
}

TEST(FilesReadWrite, AMissingFileReadsAsNoneWithoutAnError) {
    TempFolder folder;
    LogCapture log;
    // None is not the same as empty: a file of size 0 still gives a value, as the round trip of
    // zero bytes above shows.
    EXPECT_FALSE(Files::ReadAllBytes(folder / "missing"));
    EXPECT_FALSE(Files::ReadAllText(folder / "missing"));
    EXPECT_FALSE(Files::FileSize(folder / "missing"));
    EXPECT_FALSE(Files::ModificationTime(folder / "missing"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST(FilesReadWrite, AFolderReadsAsNoneWithAnError) {
    TempFolder folder;
    LogCapture log;
    EXPECT_FALSE(Files::ReadAllBytes(folder.Path()));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(FilesReadWrite, AReplacingWriteLeavesOnlyTheTarget) {
    TempFolder folder;
    ASSERT_TRUE(Files::WriteAllText(folder / "a.txt", "first"));
    // The middle text is the longest, so a write that reused the old file without shortening it
    // would leave a tail after the "3".
    ASSERT_TRUE(Files::WriteAllText(folder / "a.txt", "second, longer"));
    ASSERT_TRUE(Files::WriteAllText(folder / "a.txt", "3"));
    EXPECT_EQ(Files::ReadAllText(folder / "a.txt"), "3");
    EXPECT_EQ(Files::ListFiles(folder.Path()), std::vector{folder / "a.txt"});
}

TEST(FilesReadWrite, AFailedWriteReportsFalseAndLeavesNoTemporary) {
    TempFolder folder;
    ASSERT_TRUE(Files::CreateDirectories(folder / "a folder" / "inside"));
    // The capture starts after the setup, so its count below covers just the three failing writes,
    // one error each.
    LogCapture log;
    // Missing folder, and a target that is a (non-empty) folder: the rename cannot replace it.
    EXPECT_FALSE(Files::WriteAllText(folder / "no such folder" / "x.txt", "x"));
    EXPECT_FALSE(Files::WriteAllText(folder / "a folder", "x"));
    EXPECT_FALSE(Files::WriteAllText(folder / "", "x"));
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(Files::ListFiles(folder.Path()).empty());
    EXPECT_TRUE(Files::Exists(folder / "a folder" / "inside"));
}

TEST(FilesReadWrite, PermissionsAreChosenForNewFilesAndKeptForReplacedOnes) {
    TempFolder folder;
    ASSERT_TRUE(Files::WriteAllText(folder / "secret", "s", Files::FileMode::OwnerOnly));
    EXPECT_EQ(ModeOf(folder / "secret"), 0600u);
    // The default mode does not widen an existing file: the replacement takes over the 0600 chosen
    // by the first write.
    ASSERT_TRUE(Files::WriteAllText(folder / "secret", "s2"));
    EXPECT_EQ(ModeOf(folder / "secret"), 0600u);

    ASSERT_TRUE(Files::WriteAllText(folder / "shared", "x"));
    // A mode set from outside must survive as well, which shows that it is read from the file
    // being replaced and not remembered from an earlier write.
    ASSERT_EQ(chmod((folder / "shared").c_str(), 0640), 0);
    ASSERT_TRUE(Files::WriteAllText(folder / "shared", "y"));
    EXPECT_EQ(ModeOf(folder / "shared"), 0640u);
    // An explicit OwnerOnly wins over the mode of the replaced file and narrows 0640 to 0600.
    ASSERT_TRUE(Files::WriteAllText(folder / "shared", "z", Files::FileMode::OwnerOnly));
    EXPECT_EQ(ModeOf(folder / "shared"), 0600u);
}

TEST(FilesReadWrite, AWriteRemovesTheTemporariesAKilledWriterLeftOfTheSameFile) {
    TempFolder folder;
    // A process that has ended: its pid names no living process once it is reaped.
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    // _exit ends the child without running the exit handlers or flushing the output buffers that
    // fork copied from the test process.
    if (dead == 0) _exit(0);
    // Until it is waited for, the ended child stays a zombie whose pid still exists, so this must
    // come before the write that looks for dead writers.
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string deadPid = std::to_string(dead);
    // The parent process is certainly not this one and is still running, so its pid plays the part
    // of a second live writer.
    const std::string livePid = std::to_string(getppid());
    const std::string ownPid = std::to_string(getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    // A leftover goes only if its name is a dot, the target's name, ".tmp.", a dead pid and a
    // counter, with nothing else. The last four names each break that form: no counter, an extra
    // suffix, an extra part before the pid, and no leading dot.
    const std::vector<Case> cases = {
        {".save.json.tmp." + deadPid + ".0", true},
        {".save.json.tmp." + deadPid + ".17", true},
        {".save.json.tmp." + livePid + ".0", false},   // another writer still at work
        {".save.json.tmp." + ownPid + ".900", false},  // perhaps another thread of ours
        {".other.json.tmp." + deadPid + ".0", false},  // another file's
        {".save.json.tmp." + deadPid, false},
        {".save.json.tmp." + deadPid + ".0.bak", false},
        {".save.json.tmp.x." + deadPid + ".0", false},
        {"save.json.tmp." + deadPid + ".0", false},
    };
    for (const auto& c : cases) ASSERT_TRUE(Files::WriteAllText(folder / c.name, "partial"));

    ASSERT_TRUE(Files::WriteAllText(folder / "save.json", "whole"));
    EXPECT_EQ(Files::ReadAllText(folder / "save.json"), "whole");
    for (const auto& c : cases) EXPECT_EQ(Files::Exists(folder / c.name), !c.removed) << c.name;
}

TEST(FilesFolders, ExistsDeleteAndCreateDirectories) {
    TempFolder folder;
    LogCapture log;
    EXPECT_TRUE(Files::CreateDirectories(folder / "a" / "b" / "c"));
    EXPECT_TRUE(Files::CreateDirectories(folder / "a" / "b" / "c"));  // already there
    EXPECT_TRUE(Files::Exists(folder / "a" / "b"));
    ASSERT_TRUE(Files::WriteAllText(folder / "file", "x"));
    EXPECT_FALSE(Files::CreateDirectories(folder / "file"));  // a file is in the way
    EXPECT_FALSE(Files::CreateDirectories(folder / "file" / "below"));

    EXPECT_TRUE(Files::Delete(folder / "file"));
    EXPECT_FALSE(Files::Exists(folder / "file"));
    EXPECT_TRUE(Files::Delete(folder / "file"));  // a missing path counts as deleted
    EXPECT_FALSE(Files::Delete(folder / "a"));    // not empty
    EXPECT_TRUE(Files::Exists(folder / "a" / "b" / "c"));
    EXPECT_TRUE(Files::Delete(folder / "a" / "b" / "c"));
    // The three errors are the two folders blocked by a file and the deletion of the non-empty
    // folder. Deleting a missing path logs nothing.
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST(FilesFolders, ListFilesGivesTheRegularFilesSortedByName) {
    TempFolder folder;
    // The names are created out of order, so the sorted result cannot simply be the order of
    // creation.
    for (const char* name : {"b.txt", "a.txt", "c"})
        ASSERT_TRUE(Files::WriteAllText(folder / name, ""));
    ASSERT_TRUE(Files::CreateDirectories(folder / "a folder"));
    ASSERT_TRUE(Files::WriteAllText(folder / "a folder" / "nested.txt", ""));
    // Neither the subfolder nor the file inside it appears: folders are left out and not searched.
    EXPECT_EQ(Files::ListFiles(folder.Path()),
              (std::vector{folder / "a.txt", folder / "b.txt", folder / "c"}));
    LogCapture log;
    EXPECT_TRUE(Files::ListFiles(folder / "missing").empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST(FilesFolders, ModificationTimeIsTheFilesWallClockTime) {
    TempFolder folder;
    ASSERT_TRUE(Files::WriteAllText(folder / "f", "x"));
    // 2021-03-05 12:00:00.250 UTC
    timespec times[2] = {{1614945600, 250000000}, {1614945600, 250000000}};
    // Sets both the access and the modification time. The quarter second shows that fractions
    // survive, and the full count, 1614945600 s becoming 1614945600250 ms, shows that the time is
    // measured from the Unix epoch.
    ASSERT_EQ(utimensat(AT_FDCWD, (folder / "f").c_str(), times, 0), 0);
    auto time = Files::ModificationTime(folder / "f");
    ASSERT_TRUE(time);
    EXPECT_EQ(
        std::chrono::duration_cast<std::chrono::milliseconds>(time->time_since_epoch()).count(),
        1614945600250);
}

// Each round forks a child that replaces the file over and over, kills it after a random delay and
// checks that the file holds a single generation. The rounds share one file, so a later round
// starts from whatever whole generation the earlier one left.
TEST(FilesKill, AWriteKilledAtRandomPointsLeavesTheOldOrTheNewFileWhole) {
    TempFolder folder;
    const auto file = folder / "big.bin";
    constexpr size_t SIZE = 1 << 19;
    // The seed is put in the failure trace so that the same waits and spins can be chosen again,
    // although process scheduling still varies.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Generation 0 is in place before the first fork, so a child killed before it finishes any
    // write still leaves a whole file to read.
    ASSERT_TRUE(Files::WriteAllBytes(file, std::vector<std::uint8_t>(SIZE, 0)));

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            // Every byte of a generation's file holds the generation number.
            for (std::uint8_t generation = 1;; ++generation) {
                if (!Files::WriteAllBytes(file, std::vector<std::uint8_t>(SIZE, generation)))
                    _exit(3);
                // One byte is sent after each finished replacement, which lets the parent count
                // completed writes without looking at the file.
                if (write(report[1], &generation, 1) != 1) _exit(4);
            }
        }
        // With the parent's copy of the write end closed, a child that exits early makes the read
        // below return 0 and fail the test instead of blocking it.
        close(report[1]);
        // Waits for 0, 1 or 2 finished writes. With 0 the kill may land before the first
        // replacement; otherwise the spin moves it to some point in a later one.
        const int writes = static_cast<int>(random() % 3);
        for (int i = 0; i < writes; ++i) {
            char byte;
            ASSERT_EQ(read(report[0], &byte, 1), 1);
        }
        const unsigned spins = random() % 2000000;
        EngineTests::Spin(spins);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(report[0]);
        // A child that left through _exit(3) or _exit(4) was not ended by a signal, so a failed
        // write in the child is caught here.
        ASSERT_TRUE(WIFSIGNALED(status));

        auto bytes = Files::ReadAllBytes(file);
        ASSERT_TRUE(bytes);
        ASSERT_EQ(bytes->size(), SIZE);
        // Counting the bytes equal to the first one must give the full size; a mix of two
        // generations would give less.
        EXPECT_EQ(std::count(bytes->begin(), bytes->end(), (*bytes)[0]),
                  static_cast<std::ptrdiff_t>(SIZE));
        // The killed child's temporary may remain (hidden, unique name), never the target torn.
        for (const auto& path : Files::ListFiles(folder.Path())) {
            if (path != file) Files::Delete(path);
        }
    }
}
