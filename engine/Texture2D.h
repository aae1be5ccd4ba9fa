#pragma once
// A texture's pixels in memory: 8-bit RGBA, rows top first, no padding. The renderer uploads it
// when it draws it and watches Version() to know when to upload again; until then it is plain
// data that any thread may build (hand it to the main thread before the scene uses it).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace Engine {

class Texture2D {
public:
    /// Bytes per pixel (R, G, B, A).
    static constexpr int CHANNELS = 4;
    /// Largest width or height accepted; larger sizes are refused rather than allocated.
    static constexpr int MAX_SIZE = 16384;

    /// A width x height texture of transparent black. Sizes outside 0..MAX_SIZE give an empty
    /// texture (0 x 0), so a bad size never allocates gigabytes.
    Texture2D(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

    /// Width * Height * 4 bytes, row after row from the top.
    std::span<const std::uint8_t> Pixels() const { return m_pixels; }
    /// Writable pixels; call MarkChanged() after editing them.
    std::span<std::uint8_t> MutablePixels() { return m_pixels; }
    /// Replaces every pixel. False (and nothing changes) when the size does not match.
    bool SetPixels(std::span<const std::uint8_t> rgba);

    /// The pixel at column x, row y (row 0 is the top); transparent black outside the texture.
    Color GetPixel(int x, int y) const;
    /// Sets one pixel (components clamped to 0..1); nothing outside the texture.
    void SetPixel(int x, int y, const Color& color);

    /// Counts edits so an uploader can tell that its copy is stale.
    std::uint64_t Version() const { return m_version; }
    void MarkChanged() { ++m_version; }

    /// A label for logs (for example the URL an image came from).
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::uint64_t m_version = 1;
    std::string m_name;
};

}  // namespace Engine
