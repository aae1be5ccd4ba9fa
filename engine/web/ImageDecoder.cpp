/*
 * Turns a block of encoded image bytes into a texture in one call: SDL2_image decodes them into a
 * surface, SDL converts that to RGBA, and the rows are copied into a new Texture2D. Each step that
 * can fail frees the surfaces made so far, then goes through one helper that stores the reason and
 * returns null. Nothing is kept between calls.
 */
#include "engine/web/ImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <limits>

namespace Engine {

namespace {
std::shared_ptr<Texture2D> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return nullptr;
}
}  // namespace

std::shared_ptr<Texture2D> ImageDecoder::Decode(std::span<const std::uint8_t> bytes,
                                                std::string* error) {
    if (error) error->clear();
    if (bytes.empty()) return Fail(error, "image data is empty");
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return Fail(error, "image data is too large");
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Fail(error, std::string("cannot read image data: ") + SDL_GetError());
    // freesrc = 1: SDL closes the stream also when decoding fails.
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) return Fail(error, std::string("not a readable image: ") + IMG_GetError());
    // RGBA32 means the byte order R, G, B, A in memory on little and big endian machines alike.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return Fail(error, std::string("cannot convert image: ") + SDL_GetError());

    if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > Texture2D::MAX_SIZE ||
        rgba->h > Texture2D::MAX_SIZE) {
        std::string reason = "image size " + std::to_string(rgba->w) + "x" +
                             std::to_string(rgba->h) + " is outside 1.." +
                             std::to_string(Texture2D::MAX_SIZE);
        SDL_FreeSurface(rgba);
        return Fail(error, reason);
    }
    auto texture = std::make_shared<Texture2D>(rgba->w, rgba->h);
    // The lock comes before the pixels pointer is read, since SDL guarantees that pointer only
    // while such a surface is locked.
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    auto out = texture->MutablePixels();
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * Texture2D::CHANNELS;
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are copied singly because pitch, the byte distance between surface rows, may include
    // padding that the texture's packed rows lack.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.data() + y * rowBytes, src + static_cast<std::size_t>(y) * rgba->pitch,
                    rowBytes);
    }
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texture->MarkChanged();
    return texture;
}

}  // namespace Engine
