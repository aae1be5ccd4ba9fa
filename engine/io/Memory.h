#pragma once
// Process-wide settings of the C allocator, applied once at start-up before any thread starts.

namespace Engine::Memory {

/// Freed memory stays with the process for its next use instead of going back to the system at
/// once. By default the allocator hands back the free top of its heap as soon as it passes
/// 128 KB, so every large piece of work that frees what it built (a decoded document, a loaded
/// scene) pays a page fault for each 4 KB it touches the next time: about 1,800 faults for each
/// 1 MB backend answer decoded. With this, blocks below MMAP_THRESHOLD come from
/// the heap and are reused, and the heap shrinks only once more than TRIM_THRESHOLD of it is
/// free; bigger blocks are mapped on their own and returned when freed, as before.
/// Small blocks up to FAST_BLOCK_LIMIT bytes are freed to the allocator's fast lists, which
/// skip merging with neighbours: a decoded document's strings, lists and small tables are such
/// blocks, thousands of them freed and built again together, and merging each one on free and
/// splitting it again on the next allocation costs about a sixth of a 1 MB decode.
/// False where the allocator has no such settings (nothing changes then).
bool KeepFreedMemoryForReuse();

/// Blocks of this size and more are mapped on their own (the allocator's own default ceiling).
inline constexpr int MMAP_THRESHOLD = 32 * 1024 * 1024;
/// The heap gives memory back only when more than this is free at its top.
inline constexpr int TRIM_THRESHOLD = 64 * 1024 * 1024;
/// Requests of up to this many bytes use the fast lists (the allocator's largest such limit; its
/// default is 128).
inline constexpr int FAST_BLOCK_LIMIT = 160;

}  // namespace Engine::Memory
