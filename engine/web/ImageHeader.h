#pragma once
// The format and size of an encoded image, read from its header without decoding it. Downloads
// are untrusted: a few kilobytes of PNG can claim 60000 x 60000 pixels, and decoding such a file
// would ask for gigabytes. The web client reads the header first and refuses what is too large,
// and accepts only PNG and JPEG from the network.

#include <cstdint>
#include <optional>
#include <span>

namespace Engine {

struct ImageHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    int width = 0;
    int height = 0;

    /// Largest side accepted from the network, and the largest pixel count: a decoded image of
    /// the limit takes 64 MiB, what a phone can spare for one picture.
    static constexpr int MAX_DOWNLOAD_SIDE = 4096;
    static constexpr std::int64_t MAX_DOWNLOAD_PIXELS = 16ll * 1024 * 1024;

    /// True when both sides and the pixel count are within the download limits.
    bool FitsDownloadLimits() const {
        return width <= MAX_DOWNLOAD_SIDE && height <= MAX_DOWNLOAD_SIDE &&
               static_cast<std::int64_t>(width) * height <= MAX_DOWNLOAD_PIXELS;
    }

    /// The header of a PNG or JPEG image; none for anything else or a header that is cut short
    /// or malformed.
    static std::optional<ImageHeader> Read(std::span<const std::uint8_t> bytes);
};

}  // namespace Engine
