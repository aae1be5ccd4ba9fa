/*
 * Walks the rfkill folder and looks for a leading 1 in each radio's "soft" or "hard" file. The
 * first radio with neither ends the walk with false. A folder that cannot be opened also gives
 * false.
 */
#include "platform/desktop/DesktopNetworkSettings.h"

#include <system_error>

#include "engine/io/Files.h"

namespace Platform {

namespace {
bool IsOne(const std::filesystem::path& file) {
    auto text = Engine::Files::ReadAllText(file);
    return text && !text->empty() && (*text)[0] == '1';
}
}  // namespace

DesktopNetworkSettings::DesktopNetworkSettings(std::filesystem::path rfkillFolder)
    : m_rfkillFolder(std::move(rfkillFolder)) {}

bool DesktopNetworkSettings::IsAirplaneModeOn() {
    std::error_code ec;
    std::filesystem::directory_iterator it(m_rfkillFolder, ec);
    if (ec) return false;
    int radios = 0;
    for (const auto& entry : it) {
        // The kernel's entries are symbolic links to device folders; is_directory follows them.
        if (!entry.is_directory(ec)) continue;
        ++radios;
        const bool blocked = IsOne(entry.path() / "soft") || IsOne(entry.path() / "hard");
        if (!blocked) return false;
    }
    return radios > 0;
}

}  // namespace Platform
