#pragma once
// Memory sizes of the device and of this process.

#include <cstdint>

namespace Platform {

struct MemorySizes {
    std::uint64_t systemTotalBytes = 0;
    std::uint64_t systemAvailableBytes = 0;
    std::uint64_t processResidentBytes = 0;
};

class IMemoryInfo {
public:
    virtual ~IMemoryInfo() = default;
    /// Current sizes; a size the platform does not report is 0.
    virtual MemorySizes Query() = 0;
};

}  // namespace Platform
