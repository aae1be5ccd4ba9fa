#pragma once
// Turns encoded image bytes (PNG, JPEG and the other formats SDL2_image reads) into a Texture2D.
// Meant for untrusted data such as downloads: corrupt, truncated or oversized input gives none
// and a reason, never a crash. Any thread (SDL2_image's memory decoders keep no shared state).

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/Texture2D.h"

namespace Engine {

class ImageDecoder {
public:
    /// The decoded image as RGBA, rows top first; none when the bytes are not an image this
    /// build can read, or when a side exceeds Texture2D::MAX_SIZE. `error` (optional) receives
    /// the reason, empty on success.
    static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes,
                                             std::string* error = nullptr);
};

}  // namespace Engine
