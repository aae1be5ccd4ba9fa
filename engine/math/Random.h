#pragma once
// The engine's process-wide random generator: seedable, so that code that seeds it before a
// sequence of draws gets the same sequence every time. Main thread only.

#include <cstdint>
#include <glm/glm.hpp>

namespace Engine {

class Random {
public:
    /// Restarts the sequence from `seed`.
    static void InitState(std::int32_t seed);
    /// Uniform in [0, 1].
    static float Value();
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive] (the ends may come in either order).
    static float Range(float minInclusive, float maxInclusive);
    /// A point inside the unit sphere (length at most 1).
    static glm::vec3 InsideUnitSphere();
};

}  // namespace Engine
