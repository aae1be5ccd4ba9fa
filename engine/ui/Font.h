#pragma once
// A TrueType font baked with stb_truetype into one glyph atlas (white, coverage in alpha), with
// metrics for laying out text at any size: glyphs are baked once at BAKE_SIZE pixels and scaled.
// The atlas holds Latin (with Latin-1 and Latin Extended-A), Greek and Cyrillic; characters it
// lacks draw as '?'. The default font is the bundled DejaVu Sans (assets/Fonts/DejaVuSans.ttf).

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"

namespace Engine {

class Font {
public:
    static constexpr float BAKE_SIZE = 40.f;

    /// One baked glyph, in pixels of the bake size; y up from the baseline.
    struct Glyph {
        glm::vec2 min{0.f}, max{0.f};      // quad relative to the pen position
        glm::vec2 uvMin{0.f}, uvMax{0.f};  // atlas coordinates (v up)
        float advance = 0.f;
        bool empty = true;  // nothing to draw (space)
    };

    /// Loads a font asset by path; null (with the reason logged) when missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& assetPath);
    /// Builds a font from TrueType bytes; null when they are not a font.
    static std::shared_ptr<Font> FromBytes(std::string bytes, const std::string& name,
                                           std::string* error);
    /// The bundled default font, loaded once; null only when the asset is missing.
    static std::shared_ptr<Font> Default();

    const std::string& name() const { return m_name; }
    /// The glyph of a code point, or of '?' when the atlas lacks it.
    const Glyph& GetGlyph(char32_t codePoint) const;
    bool HasGlyph(char32_t codePoint) const { return m_glyphs.count(codePoint) != 0; }
    /// Kerning between two code points at the bake size, in pixels.
    float Kerning(char32_t left, char32_t right) const;
    /// Distance from the baseline to the top of the tallest glyphs (bake size).
    float ascent() const { return m_ascent; }
    /// Negative: below the baseline.
    float descent() const { return m_descent; }
    float lineGap() const { return m_lineGap; }
    float lineHeight() const { return m_ascent - m_descent + m_lineGap; }
    const std::shared_ptr<Texture2D>& atlas() const { return m_atlas; }

    struct Impl;

private:
    Font() = default;
    std::string m_name;
    std::string m_bytes;
    std::shared_ptr<Impl> m_impl;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    Glyph m_fallback;
    float m_ascent = 0, m_descent = 0, m_lineGap = 0;
    float m_kernScale = 0;
    std::shared_ptr<Texture2D> m_atlas;
};

/// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace Engine
