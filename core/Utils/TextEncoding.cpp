/*
 * Converts between raw bytes, code points and UTF-8 text, keeping no state between calls.
 * DecodeUtf8 is the one strict check of a sequence, and the ASCII and clean-up conversions step
 * through their input with it, moving one byte on when it reports 0. AppendUtf8 is the matching
 * encoder, which replaces values that are not valid code points. DecodeBytes picks the encoding
 * from the byte-order mark, feeds UTF-16 and UTF-32 through AppendUtf8 and hands everything else
 * to SanitiseUtf8.
 */
#include "core/Utils/TextEncoding.h"

namespace TNCore::Utils {

namespace {
constexpr std::uint32_t REPLACEMENT = 0xFFFD;
}

// Use cp only when the result is not 0: a sequence that fails part way leaves a partial value in
// it.
std::size_t TextEncoding::DecodeUtf8(std::string_view bytes, std::uint32_t& cp) {
    if (bytes.empty()) return 0;
    auto b0 = static_cast<unsigned char>(bytes[0]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t length;
    std::uint32_t min;
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upward would pass U+10FFFF, so
    // neither is accepted as a first byte. Nor is a continuation byte, 0x80 to 0xBF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes
    // must reach. Surrogates are not characters in UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

void TextEncoding::AppendUtf8(std::uint32_t cp, std::string& out) {
    // Replacing the value first means the branches below can only produce valid UTF-8.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string TextEncoding::ToAscii(std::string_view utf8) {
    std::string out;
    // The result is never longer than the input, so this one reservation is enough.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        std::size_t length = DecodeUtf8(utf8.substr(i), cp);
        out.push_back('?');
        // A bad byte must still move the index, or the loop would never end.
        i += length == 0 ? 1 : length;
    }
    return out;
}

std::string TextEncoding::SanitiseUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint32_t cp = 0;
        std::size_t length = DecodeUtf8(bytes.substr(i), cp);
        if (length == 0) {
            // One replacement per bad byte: C3 28 gives U+FFFD and then '(', and a cut-off E2 82
            // gives two. Each takes three bytes, so the result can outgrow the reservation.
            AppendUtf8(REPLACEMENT, out);
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string TextEncoding::DecodeBytes(std::span<const std::uint8_t> bytes) {
    auto starts = [&](std::initializer_list<std::uint8_t> mark) {
        // The size test comes first so that short or empty input is never indexed past its end.
        if (bytes.size() < mark.size()) return false;
        std::size_t i = 0;
        for (std::uint8_t b : mark) {
            if (bytes[i++] != b) return false;
        }
        return true;
    };
    std::string out;
    // UTF-32 LE's mark begins like UTF-16 LE's, so it is tested first.
    if (starts({0xFF, 0xFE, 0x00, 0x00}) || starts({0x00, 0x00, 0xFE, 0xFF})) {
        bool little = bytes[0] == 0xFF;
        std::size_t i = 4;
        for (; i + 4 <= bytes.size(); i += 4) {
            // The top byte is widened to unsigned before the shift, because as an int a value of
            // 0x80 or more would reach the sign bit.
            std::uint32_t cp = little ? (bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                         static_cast<std::uint32_t>(bytes[i + 3]) << 24)
                                      : (static_cast<std::uint32_t>(bytes[i]) << 24 |
                                         bytes[i + 1] << 16 | bytes[i + 2] << 8 | bytes[i + 3]);
            AppendUtf8(cp, out);
        }
        // One to three bytes left over at the end become a single U+FFFD.
        if (i < bytes.size()) AppendUtf8(REPLACEMENT, out);
        return out;
    }
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        bool little = bytes[0] == 0xFF;
        auto unitAt = [&](std::size_t i) -> std::uint32_t {
            return little ? (bytes[i] | bytes[i + 1] << 8) : (bytes[i] << 8 | bytes[i + 1]);
        };
        std::size_t i = 2;
        while (i + 2 <= bytes.size()) {
            std::uint32_t unit = unitAt(i);
            i += 2;
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 2 <= bytes.size()) {
                std::uint32_t low = unitAt(i);
                // The second unit is consumed only if it completes the pair; otherwise it is read
                // again on its own. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    i += 2;
                    AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
                    continue;
                }
            }
            AppendUtf8(unit, out);  // a lone surrogate becomes U+FFFD
        }
        // An odd last byte cannot form a unit.
        if (i < bytes.size()) AppendUtf8(REPLACEMENT, out);
        return out;
    }
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (starts({0xEF, 0xBB, 0xBF})) view.remove_prefix(3);
    return SanitiseUtf8(view);
}

}  // namespace TNCore::Utils
