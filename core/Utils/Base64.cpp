/*
 * Encodes bytes to Base64 in chunks and decodes after checking the text itself, leaving the
 * conversion to OpenSSL. Both directions size the output for the most OpenSSL writes, then trim it
 * to the real length.
 */
#include "core/Utils/Base64.h"

#include <openssl/evp.h>

#include <limits>

namespace TNCore::Utils {

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // EVP_EncodeBlock takes an int length, so large inputs go in chunks of whole triples.
    constexpr std::size_t CHUNK = 3 * (1u << 20);
    out.reserve((bytes.size() + 2) / 3 * 4 + 1);
    std::size_t done = 0;
    do {
        std::size_t n = std::min(CHUNK, bytes.size() - done);
        std::size_t at = out.size();
        // Each started triple takes four characters, so 4 bytes need (4 + 2) / 3 * 4 = 8; the
        // extra one holds the terminating zero that EVP_EncodeBlock writes. The resize after the
        // call drops it, so the next chunk follows directly.
        out.resize(at + (n + 2) / 3 * 4 + 1);
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + at),
                                      bytes.data() + done, static_cast<int>(n));
        out.resize(at + static_cast<std::size_t>(written));
        done += n;
    } while (done < bytes.size());
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0 ||
        text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    // OpenSSL's decoder skips white space and accepts a fill in odd places; be strict first.
    std::size_t fill = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // Only the last two positions may hold a fill: in 8 characters, index 6 or 7. The
            // branch below refuses a letter after a fill, such as "AB=C".
            if (i + 2 < text.size()) return std::nullopt;
            ++fill;
        } else if (!alphabet || fill > 0) {
            return std::nullopt;
        }
    }
    // Sized with the fill included, because the decoder writes those bytes too: "TQ==" gives n =
    // 3, cut to 1 at the end.
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    if (text.empty()) return out;
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the fill as zero bytes.
    out.resize(static_cast<std::size_t>(n) - fill);
    return out;
}

}  // namespace TNCore::Utils
