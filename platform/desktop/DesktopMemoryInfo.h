#pragma once
// Memory sizes on Linux from /proc/meminfo (MemTotal, MemAvailable) and /proc/self/statm.

#include <cstdint>
#include <string>

#include "platform/IMemoryInfo.h"

namespace Platform {

class DesktopMemoryInfo : public IMemoryInfo {
public:
    MemorySizes Query() override;

    /// The bytes of a "Key:   123 kB" line of meminfo text; 0 when absent or malformed.
    static std::uint64_t MeminfoBytes(const std::string& meminfo, const std::string& key);
};

}  // namespace Platform
