/*
 * Turns a UTF-8 string into coloured glyph quads. Populate asks Layout for placed glyphs, and
 * Layout reuses its last result unless an input changed. Otherwise the size is chosen, by search
 * under best fit, and LayoutAt strips the tags, breaks the lines and places the glyphs. The
 * preferred sizes call LayoutAt directly, so they bypass both the cache and best fit.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Engine {

void Text::Reflect(FieldList& f) {
    Graphic::Reflect(f);
    f.Field("m_text", &Text::m_text)
        .Field("m_font", &Text::m_font)
        .Field("m_fontSize", &Text::m_fontSize)
        .Field("m_lineSpacing", &Text::m_lineSpacing)
        .Field("m_alignment", &Text::m_alignment)
        .Field("m_horizontalOverflow", &Text::m_horizontalOverflow)
        .Field("m_verticalOverflow", &Text::m_verticalOverflow)
        .Field("m_resizeTextForBestFit", &Text::m_resizeTextForBestFit)
        .Field("m_resizeTextMinSize", &Text::m_resizeTextMinSize)
        .Field("m_resizeTextMaxSize", &Text::m_resizeTextMaxSize)
        .Field("m_supportRichText", &Text::m_supportRichText);
}
ENGINE_REGISTER_COMPONENT(Text, "Text");

namespace {

struct StyledChar {
    char32_t cp;
    Color color;
    bool hasColor;
};

// Reads a colour as #RRGGBB, #RRGGBBAA or a lower-case name, and leaves `out` untouched on
// failure. For example, #FF8000 gives red 1, green 128/255, blue 0 and alpha 1.
bool ParseColorValue(const std::string& v, Color& out) {
    static const std::pair<const char*, Color> NAMED[] = {
        {"white", Color::White()},       {"black", Color::Black()},
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},       {"lime", {0, 1, 0, 1}}};
    std::string s = v;
    // The size test keeps a lone quote character from counting as both its own opening and closing
    // quote.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    if (!s.empty() && s[0] == '#') {
        const std::string hex = s.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Checked before converting because std::stoi throws when it finds no digit and silently
        // stops at a bad second one.
        for (char c : hex) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        }
        auto byte = [&](int i) { return std::stoi(hex.substr(i * 2, 2), nullptr, 16) / 255.f; };
        out = Color(byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.f);
        return true;
    }
    for (const auto& [name, c] : NAMED) {
        if (s == name) {
            out = c;
            return true;
        }
    }
    return false;
}

// Splits rich text into characters with their colour; tags that are not understood stay text.
std::vector<StyledChar> Style(const std::u32string& text, bool rich) {
    std::vector<StyledChar> out;
    // Stack of open colours, so closing an inner tag restores the outer colour: in
    // <color=red>a<color=blue>b</color>c</color>d, a and c are red, b is blue and d has none.
    std::vector<Color> colours;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (rich && c == U'<') {
            const std::size_t close = text.find(U'>', i);
            if (close != std::u32string::npos) {
                std::string tag;
                bool ascii = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    // The cast below cuts a code point to one char, so a non-ASCII character could
                    // pass for a letter of a known tag; the flag rules that out.
                    if (text[k] > 127) ascii = false;
                    tag.push_back(static_cast<char>(text[k]));
                }
                bool known = false;
                if (ascii) {
                    Color col;
                    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size") {
                        known = true;
                    } else if (tag.rfind("size=", 0) == 0 && tag.size() > 5) {
                        // The value is not parsed, only required to be non-empty: <size=> stays
                        // visible text.
                        known = true;
                    } else if (tag.rfind("color=", 0) == 0 && ParseColorValue(tag.substr(6), col)) {
                        colours.push_back(col);
                        known = true;
                    } else if (tag == "/color") {
                        // An unmatched </color> is still removed from the text and changes no
                        // colour.
                        if (!colours.empty()) colours.pop_back();
                        known = true;
                    }
                }
                // An unknown tag emits just its '<' and scanning goes on at the next character, so
                // a real tag inside is still found: "<<b>" shows one '<'.
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        // White is only a filler when no tag is open; hasColor is then false and Populate uses the
        // element's colour.
        out.push_back({c, colours.empty() ? Color::White() : colours.back(), !colours.empty()});
    }
    return out;
}

}  // namespace

std::shared_ptr<Font> Text::font() const {
    // Reloads only when the path changes. The flag is needed for the first call, when an empty
    // m_font.path already equals the empty stored path. A failed load is remembered with its
    // fallback and is not retried for the same path.
    if (!m_fontLoaded || m_loadedFontPath != m_font.path) {
        m_fontLoaded = true;
        m_loadedFontPath = m_font.path;
        m_loadedFont = m_font.empty() ? nullptr : Font::Load(m_font.path);
        if (!m_loadedFont) m_loadedFont = Font::Default();
    }
    return m_loadedFont;
}

// Lays out at one given size, with y growing upwards from the box's lower edge. Lines are first
// collected as characters, then measured and placed, because vertical alignment needs the total
// line count.
TextLayout Text::LayoutAt(const Font& font, float size, const glm::vec2& box, bool wrap) const {
    TextLayout out;
    out.fontSize = size;
    const float scale = size / Font::BAKE_SIZE;
    const std::vector<StyledChar> chars = Style(DecodeUtf8(m_text), m_supportRichText);

    // Break into lines: hard breaks at '\n', soft breaks at the last space that keeps the line
    // inside the width; a word wider than the line breaks between characters.
    struct RawLine {
        std::vector<StyledChar> chars;
    };
    // Starts with one line, so an empty text still has the height of a line.
    std::vector<RawLine> lines(1);
    auto widthOf = [&](const std::vector<StyledChar>& cs) {
        float w = 0.f;
        for (std::size_t i = 0; i < cs.size(); ++i) {
            w += font.GetGlyph(cs[i].cp).advance * scale;
            if (i + 1 < cs.size()) w += font.Kerning(cs[i].cp, cs[i + 1].cp) * scale;
        }
        return w;
    };
    // The running width of the last line is kept as characters are added; only a break
    // measures the two parts again.
    float lineWidth = 0.f;
    // Adds the same advance and kerning as widthOf would, so the running width matches a full
    // measurement.
    auto advance = [&](const std::vector<StyledChar>& cs, const StyledChar& next) {
        float w = font.GetGlyph(next.cp).advance * scale;
        if (!cs.empty()) w += font.Kerning(cs.back().cp, next.cp) * scale;
        return w;
    };
    for (const StyledChar& sc : chars) {
        if (sc.cp == U'\n') {
            lines.emplace_back();
            lineWidth = 0.f;
            continue;
        }
        if (sc.cp == U'\r') continue;
        RawLine& line = lines.back();
        lineWidth += advance(line.chars, sc);
        line.chars.push_back(sc);
        // A space never causes a break, even past the edge; the break waits for the next visible
        // character.
        if (!wrap || sc.cp == U' ' || lineWidth <= box.x) continue;
        // Overflow: move the last word to a new line, or split the word when it is alone.
        std::size_t cut = std::string::npos;
        // With glyphs 10 wide, no kerning and a box of 55, "aaa bbb" overflows at the second b
        // (60). The cut is at index 3, leaving "aaa" and starting the next line with "bb".
        for (std::size_t k = line.chars.size(); k-- > 0;) {
            if (line.chars[k].cp == U' ') {
                cut = k;
                break;
            }
        }
        // Built apart from `lines`, because the push_back below may reallocate and invalidate
        // `line`; both parts must be final before it.
        RawLine next;
        if (cut != std::string::npos) {
            // The space at the cut goes to neither line, so the new line starts with the word
            // itself.
            next.chars.assign(line.chars.begin() + static_cast<long>(cut) + 1, line.chars.end());
            line.chars.resize(cut);
        } else if (line.chars.size() > 1) {
            next.chars.push_back(line.chars.back());
            line.chars.pop_back();
        } else {
            continue;  // one glyph wider than the box: it stays
        }
        lines.push_back(std::move(next));
        // Measured afresh because kerning with the character left on the previous line no longer
        // applies.
        lineWidth = widthOf(lines.back().chars);
    }

    const float lineHeight = font.lineHeight() * scale * m_lineSpacing;
    const int n = static_cast<int>(lines.size());
    out.height = n * lineHeight;
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, giving column 2 and
    // row 1.
    const int col = static_cast<int>(m_alignment) % 3;
    const int row = static_cast<int>(m_alignment) / 3;
    float top = box.y;
    // For a box 100 high and text 40 high, the top edge is 100 for upper, 70 for middle and 40 for
    // lower alignment.
    if (row == 1) top = box.y - (box.y - out.height) * 0.5f;
    if (row == 2) top = out.height;
    for (int i = 0; i < n; ++i) {
        // Trailing spaces do not count for alignment.
        auto& cs = lines[static_cast<std::size_t>(i)].chars;
        while (!cs.empty() && cs.back().cp == U' ' && wrap) cs.pop_back();
        TextLayout::Line line;
        line.width = widthOf(cs);
        line.baseline = top - i * lineHeight - font.ascent() * scale;
        const float lineBottom = top - (i + 1) * lineHeight;
        // Tests only the lower edge, and the first line is kept even if it does not fit. With top
        // 50 and line height 20 the bottoms are 30, 10 and -10, so the third line is dropped.
        // out.height still counts it.
        if (m_verticalOverflow == VerticalOverflow::Truncate && lineBottom < -0.01f && i > 0) {
            out.truncated = true;
            break;
        }
        // A line wider than the box gets a negative x when centred or right-aligned, so it spills
        // over the left edge.
        float x = col == 0 ? 0.f : (col == 1 ? (box.x - line.width) * 0.5f : box.x - line.width);
        for (std::size_t k = 0; k < cs.size(); ++k) {
            const Font::Glyph& g = font.GetGlyph(cs[k].cp);
            line.text.push_back(cs[k].cp);
            // Glyphs without an image get no quad, but still enter line.text and move x on.
            if (!g.empty) {
                TextLayout::PlacedGlyph pg;
                pg.codePoint = cs[k].cp;
                pg.min = glm::vec2(x, line.baseline) + g.min * scale;
                pg.max = glm::vec2(x, line.baseline) + g.max * scale;
                pg.uvMin = g.uvMin;
                pg.uvMax = g.uvMax;
                pg.color = cs[k].color;
                pg.hasColor = cs[k].hasColor;
                line.glyphs.push_back(pg);
            }
            x += g.advance * scale;
            if (k + 1 < cs.size()) x += font.Kerning(cs[k].cp, cs[k + 1].cp) * scale;
        }
        out.lines.push_back(std::move(line));
    }
    return out;
}

TextLayout Text::Layout(const glm::vec2& size) const {
    const auto f = font();
    if (!f) return {};
    // Texts rarely change between frames; the last layout is reused while nothing it depends on
    // changed.
    LayoutKey key{m_text,
                  f.get(),
                  size,
                  m_fontSize,
                  m_lineSpacing,
                  m_alignment,
                  m_horizontalOverflow,
                  m_verticalOverflow,
                  m_resizeTextForBestFit,
                  m_resizeTextMinSize,
                  m_resizeTextMaxSize,
                  m_supportRichText};
    // Each setting that LayoutAt or the best-fit search reads must be in LayoutKey, or a change to
    // it would show a stale layout. m_color is not needed there, since Populate applies it
    // afterwards.
    if (m_cachedKey && *m_cachedKey == key) return m_cachedLayout;
    m_cachedLayout = LayoutUncached(*f, size);
    m_cachedKey = std::move(key);
    return m_cachedLayout;
}

TextLayout Text::LayoutUncached(const Font& font, const glm::vec2& size) const {
    const Font* f = &font;
    const bool wrap = m_horizontalOverflow == HorizontalOverflow::Wrap;
    if (!m_resizeTextForBestFit)
        return LayoutAt(*f, static_cast<float>(std::max(m_fontSize, 0)), size, wrap);
    // Best fit: the largest whole size in [min, max] whose layout fits the box.
    int lo = std::max(1, std::min(m_resizeTextMinSize, m_resizeTextMaxSize));
    int hi = std::max(lo, m_resizeTextMaxSize);
    // Works under Truncate as well, since the height includes dropped lines. Widths are checked
    // even when wrapping, because a single glyph may be wider than the box.
    auto fits = [&](int s) {
        const TextLayout l = LayoutAt(*f, static_cast<float>(s), size, wrap);
        if (l.height > size.y + 0.01f) return false;
        for (const auto& line : l.lines) {
            if (line.width > size.x + 0.01f) return false;
        }
        return true;
    };
    // Stays at the smallest size when nothing fits, so the text is still laid out.
    int best = lo;
    // Binary search, which takes it that every size below a fitting one fits too. For 10 to 40
    // with 22 the largest fit, it tries 25, 17, 21, 23 and 22.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return LayoutAt(*f, static_cast<float>(best), size, wrap);
}

float Text::preferredWidth() const {
    const auto f = font();
    if (!f) return 0.f;
    // The huge box with wrapping off leaves '\n' as the only line break; just the widths are used,
    // not the positions.
    const TextLayout l = LayoutAt(*f, static_cast<float>(m_fontSize), glm::vec2(1e9f), false);
    float w = 0.f;
    for (const auto& line : l.lines) w = std::max(w, line.width);
    return w;
}

float Text::preferredHeight() const {
    const auto f = font();
    const RectTransform* rt = rectTransform();
    if (!f || !rt) return 0.f;
    const glm::vec2 size = rt->rect().size;
    // Only the width limits the layout here; the height is the line count times the line height,
    // so an empty text reports one line.
    return LayoutAt(*f, static_cast<float>(m_fontSize), {size.x, 1e9f},
                    m_horizontalOverflow == HorizontalOverflow::Wrap)
        .height;
}

void Text::Populate(UIDrawList& list, const RectTransform::Frame& frame, float ppu,
                    float alpha) const {
    const auto f = font();
    if (!f || m_text.empty()) return;
    const TextLayout layout = Layout(frame.local.size);
    for (const auto& line : layout.lines) {
        for (const auto& g : line.glyphs) {
            // A tag's colour replaces the element's red, green and blue but not its fade: tag
            // alpha 0.5, element alpha 0.8 and `alpha` 0.5 give 0.2.
            Color c = g.hasColor ? Color(g.color.r, g.color.g, g.color.b, g.color.a * m_color.a)
                                 : m_color;
            c.a *= alpha;
            // Layout positions start at the box's lower-left corner, so the local minimum shifts
            // them into the element's space before ToScreen.
            const glm::vec2 a = frame.local.min + g.min;
            const glm::vec2 b = frame.local.min + g.max;
            // The reference points into the list's vector and may dangle after the next AddRect,
            // so the fields are set at once.
            UIQuad& q = list.AddRect(ToScreen(frame, ppu, a), ToScreen(frame, ppu, b), g.uvMin,
                                     g.uvMax, c, f->atlas());
            q.isGlyph = true;
            q.sourceId = gameObject()->GetInstanceID();
        }
    }
}

}  // namespace Engine
