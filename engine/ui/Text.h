#pragma once
// A text element: UTF-8 text laid out in the element's rectangle with the bundled font (or a font
// asset), at a size in canvas units, with alignment, word wrapping, vertical truncation and
// best-fit sizing. With rich text on, <color=#RRGGBB[AA]> / <color=name> tint runs, and <b>, <i>
// and <size=N> tags are accepted and removed (one regular face is bundled, sizes stay uniform);
// any other text between angle brackets is shown as typed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The result of laying out a text: glyphs per line in canvas units relative to the rectangle's
/// lower-left corner.
struct TextLayout {
    struct PlacedGlyph {
        char32_t codePoint = 0;
        glm::vec2 min{0.f}, max{0.f};
        glm::vec2 uvMin{0.f}, uvMax{0.f};
        Color color;
        bool hasColor = false;  // a rich-text colour replaces the element's colour
    };
    struct Line {
        std::u32string text;
        float width = 0.f;
        float baseline = 0.f;
        std::vector<PlacedGlyph> glyphs;
    };
    std::vector<Line> lines;
    /// The size used (differs from the set size under best fit).
    float fontSize = 0.f;
    float height = 0.f;  // every line, truncated or not
    bool truncated = false;
};

class Text : public Graphic {
public:
    enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
    enum class VerticalOverflow { Truncate = 0, Overflow = 1 };

    static void Reflect(FieldList& f);

    const std::string& text() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a) { m_alignment = a; }
    bool supportRichText() const { return m_supportRichText; }
    void SetSupportRichText(bool v) { m_supportRichText = v; }
    /// The font drawn with: the asset named in `m_font`, else the bundled font. May be null when
    /// neither exists (then nothing is drawn).
    std::shared_ptr<Font> font() const;

    /// Lays the text out in a rectangle of `size` canvas units.
    TextLayout Layout(const glm::vec2& size) const;
    /// Width of the widest line without wrapping, and height of the text wrapped at the current
    /// width, in canvas units (for layout groups and fitters).
    float preferredWidth() const;
    float preferredHeight() const;

    void Populate(UIDrawList& list, const RectTransform::Frame& frame, float pixelsPerUnit,
                  float alpha) const override;

    std::string m_text;
    AssetPath m_font;
    int m_fontSize = 14;
    float m_lineSpacing = 1.f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    HorizontalOverflow m_horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow m_verticalOverflow = VerticalOverflow::Truncate;
    bool m_resizeTextForBestFit = false;
    int m_resizeTextMinSize = 10;
    int m_resizeTextMaxSize = 40;
    bool m_supportRichText = true;

private:
    TextLayout LayoutAt(const Font& font, float size, const glm::vec2& box, bool wrap) const;
    TextLayout LayoutUncached(const Font& font, const glm::vec2& size) const;
    struct LayoutKey {
        std::string text;
        const Font* font;
        glm::vec2 size;
        int fontSize;
        float lineSpacing;
        TextAnchor alignment;
        HorizontalOverflow horizontal;
        VerticalOverflow vertical;
        bool bestFit;
        int minSize, maxSize;
        bool rich;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable std::optional<LayoutKey> m_cachedKey;
    mutable TextLayout m_cachedLayout;
    mutable std::shared_ptr<Font> m_loadedFont;
    mutable std::string m_loadedFontPath;
    mutable bool m_fontLoaded = false;
};

}  // namespace Engine
