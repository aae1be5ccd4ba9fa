#pragma once
// PNG files of RGBA8 images (screenshots), rows top to bottom.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

/// RGBA8 pixels (named apart from the UI Image component: one name, one class).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

class ImageFile {
public:
    /// Writes a PNG; false with the reason in `error` when the image is empty or the file
    /// cannot be written.
    static bool WritePNG(const std::filesystem::path& file, const PixelImage& image,
                         std::string* error);
    /// Reads a PNG or JPEG as RGBA8; false with the reason when it is missing or not an image.
    static bool Read(const std::filesystem::path& file, PixelImage& out, std::string* error);
};

}  // namespace Engine
