#pragma once
// Text conversions shared by the hash, compression and file helpers. Text in this system is
// UTF-8 in std::string.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace TNCore::Utils {

class TextEncoding {
public:
    /// 7-bit ASCII form of a UTF-8 text: every character above 127 (and every byte that is not
    /// part of a valid UTF-8 sequence) becomes one '?'.
    static std::string ToAscii(std::string_view utf8);
    /// Decodes bytes as text: UTF-8 unless a byte-order mark says UTF-16 or UTF-32 (either byte
    /// order). The mark is dropped; malformed sequences become U+FFFD.
    static std::string DecodeBytes(std::span<const std::uint8_t> bytes);
    /// Valid UTF-8 with every malformed sequence replaced by U+FFFD.
    static std::string SanitiseUtf8(std::string_view bytes);
    /// Length of the valid UTF-8 sequence at the start of `bytes` (its code point in `cp`), or 0.
    static std::size_t DecodeUtf8(std::string_view bytes, std::uint32_t& cp);
    static void AppendUtf8(std::uint32_t cp, std::string& out);
};

}  // namespace TNCore::Utils
