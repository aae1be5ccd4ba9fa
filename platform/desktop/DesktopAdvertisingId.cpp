/*
 * Keeps one random UUID in a file and hands it out through a callback. The id is read or created
 * during the request itself; only the answer is put off, queued in shared Pending state that a
 * frame callback empties. When no ticker can be attached, the answer is given before the request
 * returns.
 */
#include "platform/desktop/DesktopAdvertisingId.h"

#include <openssl/rand.h>

#include <cctype>
#include <cstdio>
#include <vector>

#include "engine/io/Files.h"
#include "platform/FrameTicker.h"

namespace Platform {

struct DesktopAdvertisingId::Pending {
    std::vector<std::function<void()>> answers;
};

namespace {
// Checks the 8-4-4-4-12 shape with hex digits of either case. The version and variant digits are
// not checked.
bool IsUuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}
}  // namespace

DesktopAdvertisingId::DesktopAdvertisingId(std::filesystem::path dataFolder)
    : m_file(std::move(dataFolder) / FILE_NAME), m_pending(std::make_shared<Pending>()) {}

std::string DesktopAdvertisingId::ReadOrCreate(std::string* error) {
    if (auto text = Engine::Files::ReadAllText(m_file)) {
        // Trailing white space is stripped first, so a file saved with a final newline still
        // counts as valid.
        std::string id = *text;
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        if (IsUuid(id)) return id;
    }
    unsigned char b[16];
    if (RAND_bytes(b, sizeof(b)) != 1) {
        if (error) *error = "no random source for the advertising id";
        return {};
    }
    // The masks keep the random low bits and force the high ones: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF below.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char id[37];
    std::snprintf(id, sizeof(id),
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    Engine::Files::CreateDirectories(m_file.parent_path());
    // An id that cannot be stored is not returned, since the next call would produce a different
    // one.
    if (!Engine::Files::WriteAllText(m_file, id)) {
        if (error) *error = "cannot store the advertising id in " + m_file.string();
        return {};
    }
    return id;
}

void DesktopAdvertisingId::RequestAdvertisingId(Answer answer) {
    if (!answer) return;
    std::string error;
    std::string id = ReadOrCreate(&error);
    auto deliver = [answer = std::move(answer), id, error] { answer(id, !id.empty(), error); };
    // The frame callback holds only a weak reference, so it does not keep the queue alive after
    // its owner is gone; unanswered requests are then dropped.
    std::weak_ptr<Pending> weak = m_pending;
    const bool ticking = FrameTicker::Attach(m_pending, [weak](float) {
        auto pending = weak.lock();
        if (!pending || pending->answers.empty()) return;
        // The batch is moved out before it runs, so an answer that makes a new request adds to the
        // emptied queue and not to the list being looped over.
        auto batch = std::move(pending->answers);
        pending->answers.clear();
        for (auto& a : batch) a();
    });
    if (ticking) {
        m_pending->answers.push_back(std::move(deliver));
    } else {
        deliver();
    }
}

}  // namespace Platform
