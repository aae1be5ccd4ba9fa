/*
 * Reduces key and data to ASCII, computes their HMAC-SHA256 and returns it as Base64, or an empty
 * string when OpenSSL fails.
 */
#include "core/Utils/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "core/Utils/Base64.h"
#include "core/Utils/TextEncoding.h"

namespace TNCore::Utils {

std::string Crypto::GetHMAC(std::string_view key, std::string_view data) {
    std::string asciiKey = TextEncoding::ToAscii(key);
    std::string asciiData = TextEncoding::ToAscii(data);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), asciiKey.data(), static_cast<int>(asciiKey.size()),
             reinterpret_cast<const unsigned char*>(asciiData.data()), asciiData.size(), mac,
             &length) == nullptr) {
        return std::string();
    }
    // `length` is 32 here, so the unused rest of the buffer stays out.
    return Base64::Encode(std::span<const std::uint8_t>(mac, length));
}

}  // namespace TNCore::Utils
