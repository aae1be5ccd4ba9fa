#pragma once
// Gzip of text to Base64 and back: the save store's bucket form.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace TNCore::Utils {

class Compression {
public:
    /// Largest text DecompressStringGZip gives back; a longer stream is refused rather than
    /// filling memory.
    static constexpr std::size_t MAX_DECOMPRESSED_BYTES = 64u << 20;

    /// The text's UTF-8 bytes as one gzip stream (RFC 1952, default level), in standard Base64
    /// with "=" fill and no line breaks. nullopt only when zlib fails (out of memory).
    static std::optional<std::string> CompressStringGZip(std::string_view text);
    /// The text of a Base64 gzip stream (UTF-8 unless a byte-order mark says otherwise), or
    /// nullopt when the Base64 is invalid, the stream is damaged or truncated, or it expands past
    /// `maxBytes`. Concatenated gzip members are read one after the other.
    static std::optional<std::string> DecompressStringGZip(
        std::string_view base64, std::size_t maxBytes = MAX_DECOMPRESSED_BYTES);
};

}  // namespace TNCore::Utils
