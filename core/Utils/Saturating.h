#pragma once
// Integer sums that stop at the type's limits instead of wrapping round: for counters and totals
// read from the save, which may hold any value.

#include <limits>

namespace TNCore::Utils {

template <typename T>
T SaturatingAdd(T a, T b) {
    T sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace TNCore::Utils
