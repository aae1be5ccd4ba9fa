/*
 * Finds the format and pixel size of a PNG or JPEG by reading big-endian fields straight from the
 * bytes. A PNG has them at fixed offsets, while a JPEG is walked segment by segment until a frame
 * header turns up. Each offset is checked against the length before it is read, and doubtful input
 * gives nullopt.
 */
#include "engine/web/ImageHeader.h"

#include <cstring>

namespace Engine {

namespace {
// The caller guarantees n readable bytes, at most 4. The bytes 0x01 0x2C give 1 * 256 + 44 = 300.
std::uint32_t BigEndian(const std::uint8_t* p, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

std::optional<ImageHeader> ReadPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the IHDR chunk: length (4), "IHDR", width (4), height (4).
    if (b.size() < 24 || std::memcmp(b.data(), SIGNATURE, 8) != 0) return std::nullopt;
    if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    const std::uint32_t w = BigEndian(b.data() + 16, 4), h = BigEndian(b.data() + 20, 4);
    // PNG limits a side to 2^31 - 1, which is also the largest value the casts to int can hold.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
    return ImageHeader{ImageHeader::Format::Png, static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageHeader> ReadJpeg(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    // At the top of each pass `at` stands where a marker must begin; four bytes are needed for the
    // marker and its length.
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan before a frame
        // The length counts its own two bytes but not the marker. A segment at 2 with length 16
        // ends at 2 + 2 + 16 = 20, where the next marker is expected.
        const std::size_t length = BigEndian(b.data() + at + 2, 2);
        if (length < 2 || at + 2 + length > b.size()) return std::nullopt;
        // C4, C8 and CC lie in the frame range but are Huffman tables, a reserved code and
        // arithmetic coding settings, so they carry no size.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Seven bytes cover the length (2), the sample precision (1), the height (2) and the
            // width (2). Height comes first.
            if (length < 7) return std::nullopt;
            const std::uint32_t h = BigEndian(b.data() + at + 5, 2),
                                w = BigEndian(b.data() + at + 7, 2);
            if (w == 0 || h == 0) return std::nullopt;
            return ImageHeader{ImageHeader::Format::Jpeg, static_cast<int>(w), static_cast<int>(h)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}
}  // namespace

std::optional<ImageHeader> ImageHeader::Read(std::span<const std::uint8_t> bytes) {
    if (auto png = ReadPng(bytes)) return png;
    return ReadJpeg(bytes);
}

}  // namespace Engine
