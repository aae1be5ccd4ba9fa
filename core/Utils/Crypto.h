#pragma once
// HMAC-SHA256 as Base64: the backend client's request signatures, install id and queue keys.

#include <string>
#include <string_view>

namespace TNCore::Utils {

class Crypto {
public:
    Crypto() = default;
    /// HMAC-SHA256 (RFC 2104) keyed with the key's ASCII bytes over the data's ASCII bytes
    /// (characters above 127 become '?'), as standard Base64 with "=" fill (44 characters).
    static std::string GetHMAC(std::string_view key, std::string_view data);
};

}  // namespace TNCore::Utils
