/*
 * Brings encoded images into memory as RGBA bytes with the bottom row first. Load() reads an asset
 * and hands its bytes to Decode(), which goes through two SDL surfaces and releases both before it
 * returns. Failures come back as null with an optional reason, while Missing() and White() supply
 * built-in textures that are created once and shared by all callers.
 */
#include "engine/render/Texture2D.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/io/Assets.h"

namespace Engine {

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : m_width(width), m_height(height), m_pixels(std::move(rgba)), m_name(std::move(name)) {
    // A negative side counts as 0. The buffer is then cut or padded to fit: a 2 x 2 texture wants
    // 16 bytes, and absent ones become 255, which is opaque white.
    const std::size_t want = static_cast<std::size_t>(width > 0 ? width : 0) *
                             static_cast<std::size_t>(height > 0 ? height : 0) * 4;
    m_pixels.resize(want, 255);
}

void Texture2D::SetPixels(std::vector<std::uint8_t> rgba) {
    rgba.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 255);
    m_pixels = std::move(rgba);
    // The new number tells anyone who remembers the old one that the pixels have changed.
    ++m_version;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& assetPath, std::string* error) {
    auto bytes = Assets::ReadAsset(assetPath);
    if (!bytes) {
        if (error) *error = "texture '" + assetPath + "' is not among the assets";
        return nullptr;
    }
    return Decode(bytes->data(), bytes->size(), assetPath, error);
}

std::shared_ptr<Texture2D> Texture2D::Decode(const void* data, std::size_t size, std::string name,
                                             std::string* error) {
    // SDL takes the size as an int, so a larger buffer must be refused before the cast below.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        if (error) *error = "texture '" + name + "' is empty";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close rw itself, on failure as well, so it must not be closed here.
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        if (error) *error = "texture '" + name + "' could not be decoded: " + IMG_GetError();
        return nullptr;
    }
    // On a little-endian machine this packed format lies in memory as R, G, B, A, the byte order
    // that pixels() hands out.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        if (error) *error = "texture '" + name + "' could not be converted: " + SDL_GetError();
        return nullptr;
    }
    const int w = rgba->w, h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are copied one at a time because the surface's pitch may exceed w * 4 bytes. In an
    // image 4 rows high, source row 0 lands in row 3.
    for (int y = 0; y < h; ++y) {
        // Images are stored top row first; textures bottom row first.
        std::memcpy(&pixels[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4],
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    static_cast<std::size_t>(w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return std::make_shared<Texture2D>(w, h, std::move(pixels), std::move(name));
}

const std::shared_ptr<Texture2D>& Texture2D::Missing() {
    static const std::shared_ptr<Texture2D> s = [] {
        std::vector<std::uint8_t> px(8 * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Each check is 2 x 2 pixels: (2, 0) gives 1 + 0, odd, so black; (2, 2) gives 1 +
                // 1, even, so magenta.
                bool on = ((x / 2) + (y / 2)) % 2 == 0;
                std::uint8_t* p = &px[static_cast<std::size_t>(y * 8 + x) * 4];
                p[0] = on ? 255 : 0;
                p[1] = 0;
                p[2] = on ? 255 : 0;
                p[3] = 255;
            }
        }
        return std::make_shared<Texture2D>(8, 8, std::move(px), "Missing");
    }();
    return s;
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> s =
        std::make_shared<Texture2D>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255}, "White");
    return s;
}

}  // namespace Engine
