#pragma once
// Process-wide slice ids: one new id per slicing attempt, the first being 1. Main thread only.

#include <cstdint>

class SliceIdProvider {
public:
    /// The next id (1, 2, 3, ...).
    static std::int32_t GetNewSliceId();
    /// Back to the start, so the next id is 1 (tests).
    static void Reset() { _sliceId = 0; }

private:
    static inline std::int32_t _sliceId = 0;
};
