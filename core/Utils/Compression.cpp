/*
 * Compresses text in a single deflate call and wraps the result in Base64; the way back undoes the
 * Base64, inflates through a fixed buffer under a size limit and decodes the bytes as text.
 * Failures of either direction come out as nullopt, with the zlib stream ended first once it was
 * set up.
 */
#include "core/Utils/Compression.h"

#include <zlib.h>

#include <climits>
#include <vector>

#include "core/Utils/Base64.h"
#include "core/Utils/TextEncoding.h"

namespace TNCore::Utils {

namespace {
constexpr int GZIP_WINDOW = 15 + 16;  // 32 KiB window with a gzip header and trailer
}

std::optional<std::string> Compression::CompressStringGZip(std::string_view text) {
    // zlib counts in uInt; half its range leaves room for deflateBound, which is larger than the
    // text.
    if (text.size() > UINT_MAX / 2) return std::nullopt;
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    // With deflateBound bytes available, one Z_FINISH call can complete the stream, so no output
    // loop is needed.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(text.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    std::size_t produced = out.size() - stream.avail_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return Base64::Encode(out);
}

std::optional<std::string> Compression::DecompressStringGZip(std::string_view base64,
                                                             std::size_t maxBytes) {
    std::optional<std::vector<std::uint8_t>> compressed = Base64::Decode(base64);
    // Empty text is valid Base64 but holds no gzip stream, so it is refused here.
    if (!compressed || compressed->empty() || compressed->size() > UINT_MAX) return std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, GZIP_WINDOW) != Z_OK) return std::nullopt;
    stream.next_in = compressed->data();
    stream.avail_in = static_cast<uInt>(compressed->size());
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[16384];
    bool ok = false;
    while (true) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        int result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
        // Checked after every buffer, so the output overshoots `maxBytes` by at most 16384 bytes
        // before the loop stops.
        if (out.size() > maxBytes) break;
        if (result == Z_STREAM_END) {
            // Success needs the end of a member and all input used up; trailing bytes that are no
            // gzip member fail in the next inflate.
            if (stream.avail_in == 0) {
                ok = true;
                break;
            }
            // Another gzip member follows.
            if (inflateReset(&stream) != Z_OK) break;
            // inflateReset keeps the input position, so the next member's text is appended to the
            // same output.
            continue;
        }
        if (result != Z_OK) break;  // damaged data, or Z_BUF_ERROR: the stream was cut short
    }
    inflateEnd(&stream);
    if (!ok) return std::nullopt;
    return TextEncoding::DecodeBytes(out);
}

}  // namespace TNCore::Utils
