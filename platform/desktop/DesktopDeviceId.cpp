/*
 * Takes the first file that holds a proper machine id and returns a keyed hash of it, so the
 * result stays the same while that file does.
 */
#include "platform/desktop/DesktopDeviceId.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>

#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace Platform {

DesktopDeviceId::DesktopDeviceId(std::vector<std::filesystem::path> machineIdFiles)
    : m_files(std::move(machineIdFiles)) {}

std::string DesktopDeviceId::DeviceUniqueIdentifier() {
    for (const auto& file : m_files) {
        auto text = Engine::Files::ReadAllText(file);
        if (!text) continue;
        std::string id;
        for (char c : *text) {
            // Drops the trailing newline and any dashes, so a dashed UUID also comes down to 32
            // characters.
            if (std::isxdigit(static_cast<unsigned char>(c))) id += c;
        }
        // A machine id is 32 hexadecimal characters; anything else (an empty placeholder
        // file in a container image) is not one.
        if (id.size() != 32) continue;
        static constexpr char APP[] = "vantro device id";
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int macLength = 0;
        // The machine id is the HMAC key and the label the message; `sizeof(APP) - 1` leaves out
        // the terminating zero.
        HMAC(EVP_sha256(), id.data(), static_cast<int>(id.size()),
             reinterpret_cast<const unsigned char*>(APP), sizeof(APP) - 1, mac, &macLength);
        static constexpr char HEX[] = "0123456789abcdef";
        std::string out;
        // High half first: byte 167 (0xA7) becomes "a7", and 32 bytes give 64 characters.
        for (unsigned int i = 0; i < macLength; ++i) {
            out += HEX[mac[i] >> 4];
            out += HEX[mac[i] & 15];
        }
        return out;
    }
    return NOT_AVAILABLE;
}

}  // namespace Platform
