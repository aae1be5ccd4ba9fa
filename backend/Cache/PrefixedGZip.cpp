#include "backend/Cache/PrefixedGZip.h"

#include <zlib.h>

#include <cstring>
#include <limits>

namespace TNServer::Cache {

std::optional<std::vector<std::uint8_t>> PrefixedGZip::Pack(std::span<const std::uint8_t> content) {
    if (content.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    z_stream zs{};
    // 15 window bits + 16: a gzip header and trailer instead of the zlib ones.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return std::nullopt;
    std::vector<std::uint8_t> out(4);
    const std::uint32_t n = static_cast<std::uint32_t>(content.size());
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
    out.resize(4 + deflateBound(&zs, static_cast<uLong>(content.size())) + 64);
    zs.next_in = const_cast<Bytef*>(content.data());
    zs.avail_in = static_cast<uInt>(content.size());
    zs.next_out = out.data() + 4;
    zs.avail_out = static_cast<uInt>(out.size() - 4);
    const int rc = deflate(&zs, Z_FINISH);
    const std::size_t written = 4 + zs.total_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    out.resize(written);
    return out;
}

std::optional<std::vector<std::uint8_t>> PrefixedGZip::Unpack(std::span<const std::uint8_t> image) {
    if (image.size() < 4) return std::nullopt;
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i)
        raw |= static_cast<std::uint32_t>(image[static_cast<std::size_t>(i)]) << (8 * i);
    const std::int64_t n = static_cast<std::int32_t>(raw);
    const std::int64_t member = static_cast<std::int64_t>(image.size()) - 4;
    // Bounded before the buffer exists: a damaged or hostile prefix must not claim memory.
    if (n < 0 || n > MAX_CONTENT_BYTES || n > member * MAX_RATIO + 1024) return std::nullopt;

    std::vector<std::uint8_t> out(static_cast<std::size_t>(n), 0);
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(image.data() + 4);
    zs.avail_in = static_cast<uInt>(member);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&zs, Z_FINISH);
    if (rc == Z_BUF_ERROR && zs.avail_out == 0 && zs.avail_in > 0) {
        // The output is full: the member must end here, without one more byte of content.
        std::uint8_t extra = 0;
        zs.next_out = &extra;
        zs.avail_out = 1;
        rc = inflate(&zs, Z_FINISH);
        if (zs.avail_out == 0) rc = Z_DATA_ERROR;
    }
    inflateEnd(&zs);
    // Only a member read to its end (trailer and checksum included) counts; a cut one does not.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace TNServer::Cache
