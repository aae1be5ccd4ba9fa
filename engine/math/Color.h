/*
 * Holds a colour as four floats or as four bytes, both opaque white by default; the float form
 * converts to and from glm::vec4 component by component.
 */
#pragma once
// Linear RGBA colour with components in [0, 1] (not clamped), and its byte form.

#include <cstdint>
#include <glm/glm.hpp>

namespace Engine {

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// Linear interpolation with t clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
};

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};

inline Color Color::Lerp(const Color& a, const Color& b, float t) {
    // Clamping first keeps the result between a and b: t = 1.5 gives b, and t = 0.25 from Black to
    // White gives 0.25 in r, g and b. A NaN t passes both tests and turns the result into NaN.
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace Engine
