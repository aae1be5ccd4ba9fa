/*
 * Turns TrueType bytes into a glyph atlas plus a map of metrics, all built once in FromBytes and
 * only read afterwards. Load and Default find the bytes and hand them to FromBytes, which checks
 * the table bounds, packs the listed code point ranges, converts stb's y-down boxes to y-up glyphs
 * and uploads the coverage as a texture. GetGlyph and Kerning then answer from that stored state
 * at the bake size. The font keeps its bytes for life because stb reads kerning from them on
 * demand. DecodeUtf8 supplies the code points these lookups take.
 */
#include "engine/ui/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/io/Assets.h"
#include "engine/io/Log.h"

namespace Engine {

// Defined here, and only declared in the header, so stb_truetype's types stay out of every file
// that includes Font.h.
struct Font::Impl {
    stbtt_fontinfo info;
};

namespace {
constexpr const char* DEFAULT_FONT = "Fonts/DejaVuSans.ttf";
constexpr int ATLAS_W = 1024;
constexpr int ATLAS_H = 1024;
// A run of `count` code points starting at `first`: {32, 95} covers 32 to 126.
struct Range {
    int first, count;
};
// Latin with Latin-1 and Extended-A, Greek, Cyrillic: what the game's languages need.
constexpr Range RANGES[] = {{32, 95}, {160, 224}, {0x370, 0x90}, {0x400, 0x100}, {0x2010, 0x20}};

// Reads up to four bytes, most significant first, as TrueType stores its numbers: 01 02 gives
// 0x0102 = 258.
std::uint32_t BigEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

/// Whether the first font's offset table, its table records and every table they point at lie
/// inside `size` bytes.
bool TablesInside(const unsigned char* data, std::size_t size) {
    // A collection's header names its first font at bytes 12-15.
    if (size < 12 || (std::memcmp(data, "ttcf", 4) == 0 && size < 16)) return false;
    // 0 for a plain font file, the first member's offset for a collection, negative when the
    // signature is not recognised.
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || static_cast<std::size_t>(offset) + 12 > size) return false;
    // The offset table takes 12 bytes, with the table count at byte 4, and 16-byte records follow
    // it. The records must be inside the data before the loop reads them.
    const std::size_t tables = BigEndian(data + offset + 4, 2);
    if (static_cast<std::size_t>(offset) + 12 + tables * 16 > size) return false;
    for (std::size_t i = 0; i < tables; ++i) {
        const unsigned char* record = data + offset + 12 + i * 16;
        // A record holds the table's start at byte 8 and its length at byte 12. The sum is taken
        // in 64 bits because it could wrap in 32: 0xFFFFFFF0 + 0x20 would become 0x10 and pass the
        // check.
        const std::uint64_t start = BigEndian(record + 8, 4);
        const std::uint64_t length = BigEndian(record + 12, 4);
        if (start + length > size) return false;
    }
    return true;
}
}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte's top bits give the sequence length. 0 marks a byte that cannot start a
        // sequence, such as a stray continuation byte; a sequence cut off by the end of the text
        // is treated the same way.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each continuation byte then adds six. For C3 A9:
        // 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3
        // 41 gives U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::shared_ptr<Font> Font::FromBytes(std::string bytes, const std::string& name,
                                      std::string* error) {
    std::shared_ptr<Font> font(new Font());
    font->m_name = name;
    // The bytes move into the font before `data` is taken, since stbtt_fontinfo keeps pointing
    // into them. m_bytes must stay unchanged while the font lives.
    font->m_bytes = std::move(bytes);
    font->m_impl = std::make_shared<Impl>();
    const auto* data = reinterpret_cast<const unsigned char*>(font->m_bytes.data());
    // stb_truetype reads the tables without bounds checks, so a truncated file must be refused
    // before it is opened: every table the font lists must lie inside the bytes.
    if (!TablesInside(data, font->m_bytes.size()) ||
        !stbtt_InitFont(&font->m_impl->info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        if (error) *error = "not a TrueType font";
        return nullptr;
    }
    const stbtt_fontinfo& info = font->m_impl->info;
    std::vector<unsigned char> alpha(static_cast<std::size_t>(ATLAS_W) * ATLAS_H, 0);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows, and the 1 leaves a pixel between glyphs so that
    // filtering does not pick up a neighbour.
    if (!stbtt_PackBegin(&pack, alpha.data(), ATLAS_W, ATLAS_H, 0, 1, nullptr)) {
        if (error) *error = "could not start packing glyphs";
        return nullptr;
    }
    // Without this, each code point the font lacks would take up atlas room with the font's
    // missing-glyph box.
    stbtt_PackSetSkipMissingCodepoints(&pack, 1);
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    // One output array per range, sized up front: the pack ranges keep raw pointers into these
    // arrays until packing is done.
    for (const Range& r : RANGES) packed.emplace_back(r.count);
    for (std::size_t i = 0; i < std::size(RANGES); ++i) {
        stbtt_pack_range pr{};
        pr.font_size = BAKE_SIZE;
        pr.first_unicode_codepoint_in_range = RANGES[i].first;
        pr.num_chars = RANGES[i].count;
        pr.chardata_for_range = packed[i].data();
        ranges.push_back(pr);
    }
    // The result also reads as failure for code points the font lacks, so real misses are
    // counted below instead.
    stbtt_PackFontRanges(&pack, data, 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    int unfitted = 0;

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The same pixel height the glyphs are packed at, so the line metrics and kerning match the
    // baked quads.
    const float scale = stbtt_ScaleForPixelHeight(&info, BAKE_SIZE);
    font->m_ascent = ascent * scale;
    font->m_descent = descent * scale;
    font->m_lineGap = gap * scale;
    font->m_kernScale = scale;

    for (std::size_t i = 0; i < std::size(RANGES); ++i) {
        for (int k = 0; k < RANGES[i].count; ++k) {
            const char32_t cp = static_cast<char32_t>(RANGES[i].first + k);
            // Glyph index 0 means the font lacks the code point, which is left out of the map and
            // so falls back. Space is kept regardless, so it never draws as '?'.
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0 && cp != ' ') continue;
            const stbtt_packedchar& pc = packed[i][k];
            if (pc.xadvance == 0.f && pc.x1 == pc.x0 && cp != ' ') {
                // Zero-width format characters are empty by nature; anything else did not fit.
                int advance = 0, bearing = 0;
                stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
                if (advance != 0) {
                    ++unfitted;
                    continue;
                }
            }
            Glyph g;
            g.advance = pc.xadvance;
            g.empty = pc.x1 == pc.x0 || pc.y1 == pc.y0;
            // The atlas rows are stored bottom-up for the texture, so v flips.
            g.min = {pc.xoff, -pc.yoff2};
            // stb measures y downwards from the baseline, so the offsets are negated and swap
            // roles: yoff = -30 and yoff2 = 2 give min.y = -2 and max.y = 30.
            g.max = {pc.xoff2, -pc.yoff};
            // The glyph's lower edge y1 becomes the smaller v: rows 0 to 64 of 1024 map to v
            // 0.9375 to 1.
            g.uvMin = {pc.x0 / float(ATLAS_W), 1.f - pc.y1 / float(ATLAS_H)};
            g.uvMax = {pc.x1 / float(ATLAS_W), 1.f - pc.y0 / float(ATLAS_H)};
            font->m_glyphs.emplace(cp, g);
        }
    }
    if (unfitted > 0) {
        Log::Warning("font '" + name + "': " + std::to_string(unfitted) +
                     " glyphs did not fit the atlas; they draw as '?'");
    }
    // A font without '?' keeps the default fallback, which is empty and has no advance, so unknown
    // characters then take no room.
    if (auto it = font->m_glyphs.find(U'?'); it != font->m_glyphs.end())
        font->m_fallback = it->second;

    // Everything starts at 255, so the colour stays white and only the alpha byte needs writing
    // below.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(ATLAS_W) * ATLAS_H * 4, 255);
    for (int y = 0; y < ATLAS_H; ++y) {
        for (int x = 0; x < ATLAS_W; ++x) {
            // Row y of the texture is the atlas's row (H - 1 - y): textures store rows bottom up.
            rgba[(static_cast<std::size_t>(y) * ATLAS_W + x) * 4 + 3] =
                alpha[static_cast<std::size_t>(ATLAS_H - 1 - y) * ATLAS_W + x];
        }
    }
    font->m_atlas = std::make_shared<Texture2D>(ATLAS_W, ATLAS_H, std::move(rgba), name + " atlas");
    return font;
}

// Nothing is cached here: each call reads the file and bakes a new atlas, so callers should share
// the returned pointer.
std::shared_ptr<Font> Font::Load(const std::string& assetPath) {
    auto bytes = Assets::ReadAsset(assetPath);
    if (!bytes) {
        Log::Error("font '" + assetPath +
                   "' was not found under assets/; text using it is not drawn");
        return nullptr;
    }
    std::string error;
    auto font = FromBytes(std::move(*bytes), assetPath, &error);
    if (!font) Log::Error("font '" + assetPath + "' could not be read: " + error);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> s_default;
    static bool s_tried = false;
    if (!s_tried) {
        // Set before the attempt, so a failure is logged once and later calls return null without
        // trying again.
        s_tried = true;
        if (Assets::AssetFile(DEFAULT_FONT)) {
            s_default = Load(DEFAULT_FONT);
        } else {
            // Worlds pointed at another assets folder (tests, tools) still get the bundled font
            // of the game's own assets.
            std::ifstream in(Engine::Assets::DefaultRoot() / DEFAULT_FONT, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            std::string error;
            if (in.good() || !bytes.empty())
                s_default = FromBytes(std::move(bytes), DEFAULT_FONT, &error);
            if (!s_default)
                Log::Error(std::string("the bundled font ") + DEFAULT_FONT +
                           " is missing; text is not drawn");
        }
    }
    return s_default;
}

// The reference points into the font itself and is valid only while the font lives.
const Font::Glyph& Font::GetGlyph(char32_t cp) const {
    auto it = m_glyphs.find(cp);
    return it == m_glyphs.end() ? m_fallback : it->second;
}

// stb returns the kerning in font units, and m_kernScale brings it to pixels at BAKE_SIZE.
float Font::Kerning(char32_t left, char32_t right) const {
    if (!m_impl) return 0.f;
    return stbtt_GetCodepointKernAdvance(&m_impl->info, static_cast<int>(left),
                                         static_cast<int>(right)) *
           m_kernScale;
}

}  // namespace Engine
