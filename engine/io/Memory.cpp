#include "engine/io/Memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine::Memory {

bool KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Setting either value also stops glibc from moving both on its own as blocks come and go.
    const bool mapped = mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD) == 1;
    const bool fast = mallopt(M_MXFAST, FAST_BLOCK_LIMIT) == 1;
    return mapped && trimmed && fast;
#else
    return false;
#endif
}

}  // namespace Engine::Memory
