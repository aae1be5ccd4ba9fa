#pragma once
// 64-bit sums of the economy: a balance or a sum of changes stops at the 64-bit limits instead
// of wrapping round.

#include <cstdint>
#include <limits>

namespace TNMarket {

inline std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

}  // namespace TNMarket
