#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" fill, no line breaks) over OpenSSL.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TNCore::Utils {

class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    /// The bytes, or nullopt unless the text is strict Base64: a multiple of four characters of
    /// the standard alphabet with at most two "=" at the very end.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace TNCore::Utils
