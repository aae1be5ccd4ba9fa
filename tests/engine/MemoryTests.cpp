#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/io/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

long MinorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// 16 MB in blocks the size of a decoded document's tables, each written once, then all freed.
void FillAndFree() {
    constexpr std::size_t BLOCK = 1000;
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(16 * 1024);
    for (int i = 0; i < 16 * 1024; ++i) {
        blocks.emplace_back(new char[BLOCK]);
        std::memset(blocks.back().get(), i & 0xFF, BLOCK);
    }
}

}  // namespace

TEST(Memory, FreedMemoryIsReusedWithoutTouchingTheSystemAgain) {
    if (!Engine::Memory::KeepFreedMemoryForReuse()) {
        GTEST_SKIP() << "this allocator has no such settings";
    }
    FillAndFree();
    const long before = MinorPageFaults();
    FillAndFree();
    // Handed back, the 16 MB would fault again page by page (about 4,000 faults).
    EXPECT_LT(MinorPageFaults() - before, 200);
}

#if defined(__GLIBC__)
TEST(Memory, SmallFreedBlocksGoToTheFastListsUpToTheLimit) {
    if (!Engine::Memory::KeepFreedMemoryForReuse()) {
        GTEST_SKIP() << "this allocator has no such settings";
    }
    // Blocks above the default limit of 128 bytes but within ours; the first few freed go to the
    // per-thread cache, the rest to the fast lists, where the default would merge them.
    constexpr int COUNT = 256;
    constexpr std::size_t SIZE = Engine::Memory::FAST_BLOCK_LIMIT - 8;
    static_assert(SIZE > 128);
    std::vector<void*> blocks;
    for (int i = 0; i < COUNT; ++i) blocks.push_back(std::malloc(SIZE));
    const std::size_t before = mallinfo2().fsmblks;
    for (void* block : blocks) std::free(block);
    EXPECT_GE(mallinfo2().fsmblks - before, SIZE * COUNT / 2);
}
#endif
