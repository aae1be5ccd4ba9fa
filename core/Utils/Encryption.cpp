/*
 * Reduces the text to ASCII, hashes it with MD5 and spells the digest in hexadecimal; an empty
 * string means the digest call failed.
 */
#include "core/Utils/Encryption.h"

#include <openssl/evp.h>

#include "core/Utils/TextEncoding.h"

namespace TNCore::Utils {

std::string Encryption::CalculateMD5Hash(std::string_view text) {
    std::string ascii = TextEncoding::ToAscii(text);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(ascii.data(), ascii.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return std::string();
    }
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: byte 0x3F becomes "3F".
        out.push_back(HEX[digest[i] >> 4]);
        out.push_back(HEX[digest[i] & 0xF]);
    }
    return out;
}

}  // namespace TNCore::Utils
