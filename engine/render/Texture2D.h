#pragma once
// An RGBA8 image held in memory and uploaded by the renderer. Loading decodes PNG or JPEG
// with SDL2_image; a missing or undecodable file gives none (with the reason), and whoever
// draws with it uses Texture2D::Missing(), a visible magenta checker, instead.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Texture2D {
public:
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});

    /// Decodes an asset by its path under assets/ ("Textures/dots.png"); null on failure, with
    /// the reason in `error` when given.
    static std::shared_ptr<Texture2D> Load(const std::string& assetPath,
                                           std::string* error = nullptr);
    /// Decodes encoded image bytes; null when they are not an image.
    static std::shared_ptr<Texture2D> Decode(const void* data, std::size_t size,
                                             std::string name = {}, std::string* error = nullptr);
    /// The stand-in for missing textures: 8 x 8 magenta and black checks.
    static const std::shared_ptr<Texture2D>& Missing();
    /// 1 x 1 white, for materials without a texture.
    static const std::shared_ptr<Texture2D>& White();

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::string& name() const { return m_name; }
    /// Rows bottom to top (the first row is the image's lowest), 4 bytes per pixel.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    void SetPixels(std::vector<std::uint8_t> rgba);
    std::uint64_t version() const { return m_version; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
    std::string m_name;
    std::uint64_t m_version = 1;
};

}  // namespace Engine
