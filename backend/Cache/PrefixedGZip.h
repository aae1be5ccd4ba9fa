#pragma once
// The layout of the document cache files: N, a signed 32-bit little-endian count, followed by one
// gzip member (RFC 1952) whose content is N bytes. Readers refuse a prefix they cannot honour
// before allocating anything for it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace TNServer::Cache {

class PrefixedGZip {
public:
    /// Largest content a reader accepts; the cache of one install stays far below it.
    static constexpr std::int64_t MAX_CONTENT_BYTES = 64ll << 20;
    /// Deflate cannot shrink data by more than about 1032:1, so a prefix claiming more content
    /// than this many bytes per compressed byte (plus a small allowance) is a lie.
    static constexpr std::int64_t MAX_RATIO = 1040;

    /// N followed by the gzip member of `content` (N = its size); none when zlib fails.
    static std::optional<std::vector<std::uint8_t>> Pack(std::span<const std::uint8_t> content);
    /// The N bytes of a prefixed image (a member that ends early leaves the rest zero); none when
    /// the prefix is negative, too large or out of proportion to the member, or the member is
    /// cut short, damaged, fails its checksum or holds more than N bytes.
    static std::optional<std::vector<std::uint8_t>> Unpack(std::span<const std::uint8_t> image);
};

}  // namespace TNServer::Cache
