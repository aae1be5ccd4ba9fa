/*
 * Keeps pixels in one flat byte array and converts to and from float colours at the edges.
 * SetPixels and SetPixel raise the version only when they write, so a refused call does not make
 * an uploaded copy stale.
 */
#include "engine/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {
// Rounds to the nearest step: 0.5 becomes 127.5 and is stored as 128.
std::uint8_t ToByte(float v) {
    if (!(v > 0.f)) return 0;  // also NaN
    if (v >= 1.f) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.f));
}
}  // namespace

Texture2D::Texture2D(int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_SIZE || height > MAX_SIZE) return;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * height * CHANNELS, 0);
}

bool Texture2D::SetPixels(std::span<const std::uint8_t> rgba) {
    if (rgba.size() != m_pixels.size()) return false;
    std::copy(rgba.begin(), rgba.end(), m_pixels.begin());
    MarkChanged();
    return true;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    // Byte offset of the pixel: at width 4, column 1 of row 2 starts at (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * CHANNELS];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * CHANNELS];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    MarkChanged();
}

}  // namespace Engine
