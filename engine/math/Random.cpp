/*
 * All draws share one Mersenne Twister, seeded from the system's random device on first use until
 * InitState reseeds it, so each draw shifts the sequence for later callers.
 */
#include "engine/math/Random.h"

#include <random>

namespace Engine {

namespace {
std::mt19937& Generator() {
    static std::mt19937 s_generator(std::random_device{}());
    return s_generator;
}
}  // namespace

void Random::InitState(std::int32_t seed) {
    Generator().seed(static_cast<std::uint32_t>(seed));
}

float Random::Value() {
    return std::uniform_real_distribution<float>(0.f, 1.f)(Generator());
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    // Returning here draws nothing, and the distribution below requires its lower bound not to
    // exceed its upper one.
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<std::int32_t>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

glm::vec3 Random::InsideUnitSphere() {
    // Points of the cube outside the sphere are rejected, so the number of draws used varies.
    for (;;) {
        const glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace Engine
