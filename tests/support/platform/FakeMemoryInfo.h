/*
 * Records each memory query and returns the sizes a test has set.
 */
#pragma once

#include "platform/IMemoryInfo.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeMemoryInfo : public Platform::IMemoryInfo, public RecordingFake {
public:
    // The ull suffix makes the shifts 64-bit; 4 << 30 would not fit a 32-bit int.
    Platform::MemorySizes sizes{4ull << 30, 2ull << 30, 200ull << 20};
    Platform::MemorySizes Query() override { return Record("Query"), sizes; }
};

}  // namespace PlatformFakes
