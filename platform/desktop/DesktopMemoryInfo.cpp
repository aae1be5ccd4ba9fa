/*
 * Reads two text files of the kernel's proc file system at each query and turns them into byte
 * counts. Query loads the texts and hands the meminfo one to MeminfoBytes, which works on text
 * alone. A file that cannot be read leaves its sizes at their defaults.
 */
#include "platform/desktop/DesktopMemoryInfo.h"

#include <unistd.h>

#include <cctype>
#include <sstream>

#include "engine/io/Files.h"

namespace Platform {

std::uint64_t DesktopMemoryInfo::MeminfoBytes(const std::string& meminfo, const std::string& key) {
    std::istringstream lines(meminfo);
    std::string line;
    while (std::getline(lines, line)) {
        // With the colon in the prefix, the key "Active" does not match a line "Active(anon):
        // ...".
        if (!line.starts_with(key + ":")) continue;
        std::size_t i = key.size() + 1;
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::uint64_t value = 0;
        bool any = false;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
            value = value * 10 + static_cast<std::uint64_t>(line[i] - '0');
            any = true;
            ++i;
        }
        if (!any) return 0;
        // "MemTotal:   16 kB" gives 16 * 1024 = 16384; a number without the unit is returned as it
        // stands.
        return line.find("kB", i) != std::string::npos ? value * 1024 : value;
    }
    return 0;
}

MemorySizes DesktopMemoryInfo::Query() {
    MemorySizes sizes;
    if (auto meminfo = Engine::Files::ReadAllText("/proc/meminfo")) {
        sizes.systemTotalBytes = MeminfoBytes(*meminfo, "MemTotal");
        sizes.systemAvailableBytes = MeminfoBytes(*meminfo, "MemAvailable");
    }
    if (auto statm = Engine::Files::ReadAllText("/proc/self/statm")) {
        std::istringstream in(*statm);
        std::uint64_t total = 0, resident = 0;
        // statm counts in pages: 500 resident pages of 4096 bytes give 2048000 bytes.
        if (in >> total >> resident) {
            sizes.processResidentBytes =
                resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
        }
    }
    return sizes;
}

}  // namespace Platform
