/*
 * Moves RGBA8 images between memory and disk through temporary SDL surfaces. Writing wraps the
 * caller's pixels in a surface without copying them, while reading converts whatever SDL_image
 * decodes and copies it out row by row. Failures come back as false, with a message when the
 * caller passed a place for one.
 */
#include "engine/render/ImageFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace Engine {

bool ImageFile::WritePNG(const std::filesystem::path& file, const PixelImage& image,
                         std::string* error) {
    // Negative sizes count as 0 so the cast cannot wrap to a huge number; a 2 x 3 image must hold
    // exactly 24 bytes.
    const std::size_t want = static_cast<std::size_t>(image.width > 0 ? image.width : 0) *
                             static_cast<std::size_t>(image.height > 0 ? image.height : 0) * 4;
    if (want == 0 || image.rgba.size() != want) {
        if (error) *error = "the image is empty or its pixels do not match its size";
        return false;
    }
    // The surface borrows the image's pixels, so they must stay in place until it is freed. On a
    // little-endian machine ABGR8888 means R, G, B, A in memory.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        if (error) *error = std::string("surface: ") + SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool ImageFile::Read(const std::filesystem::path& file, PixelImage& out, std::string* error) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        if (error) *error = "cannot read " + file.string() + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = std::string("cannot convert: ") + SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    SDL_LockSurface(rgba);
    // Surface rows may be padded to a longer pitch, so rows are copied one at a time: at width 3,
    // row 2 lands at byte 24 of the packed buffer.
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(
            &out.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) * 4],
            static_cast<const std::uint8_t*>(rgba->pixels) +
                static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
            static_cast<std::size_t>(out.width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace Engine
