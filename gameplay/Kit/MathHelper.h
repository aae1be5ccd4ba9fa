#pragma once
// Small maths of the gameplay kit.

#include <cstdint>

namespace TNGameplay {

class MathHelper {
public:
    /// v mapped from [inMin, inMax] onto [outMin, outMax], not clamped. An input range whose two
    /// ends are equal has no width to divide by: it maps to outMin.
    static float MapFloatUnclamped(float v, float inMin, float inMax, float outMin, float outMax);
    /// The same, kept at least outMin and at most outMax (in that order: outMax wins when the
    /// output range is reversed).
    static float MapFloatClamped(float v, float inMin, float inMax, float outMin, float outMax);
    /// a to the power n in 64-bit integers that wrap on overflow; 1 for n of 0 or less.
    static std::int64_t LongPower(std::int64_t a, std::int32_t n);
};

}  // namespace TNGameplay
