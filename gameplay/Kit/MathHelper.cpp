/*
 * Linear range mapping and wrapping integer powers, all computed from the arguments alone with no
 * stored state.
 */
#include "gameplay/Kit/MathHelper.h"

#include <algorithm>

namespace TNGameplay {

float MathHelper::MapFloatUnclamped(float v, float inMin, float inMax, float outMin, float outMax) {
    // Only exactly equal ends are caught here, ahead of the division below.
    if (inMax == inMin) return outMin;
    return (v - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
}

float MathHelper::MapFloatClamped(float v, float inMin, float inMax, float outMin, float outMax) {
    // With outMin 10 and outMax 0, a mapped 5 is raised to 10, then cut to 0.
    return std::min(std::max(MapFloatUnclamped(v, inMin, inMax, outMin, outMax), outMin), outMax);
}

std::int64_t MathHelper::LongPower(std::int64_t a, std::int32_t n) {
    // Unsigned arithmetic wraps by definition; signed overflow would be undefined.
    std::uint64_t result = 1;
    const auto base = static_cast<std::uint64_t>(a);
    for (std::int32_t i = 0; i < n; ++i) result *= base;
    return static_cast<std::int64_t>(result);
}

}  // namespace TNGameplay
