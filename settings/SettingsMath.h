#pragma once
// Index arithmetic shared by the settings readers, defined for every input a document can send.

#include <algorithm>
#include <cstdint>

namespace TNGameSettings {

struct SettingsMath {
    /// An index past the end of a list of `count` items steps back by `repeatLastX` (0 or less
    /// steps by 1) until it is inside, so that the last `repeatLastX` items repeat; the result is
    /// clamped into the list. -1 for an empty list. Constant time for any index.
    static std::int32_t WrapIndex(std::int32_t index, std::int32_t count,
                                  std::int32_t repeatLastX) {
        if (count <= 0) return -1;
        std::int64_t i = std::max<std::int64_t>(index, 0);
        if (i >= count) {
            const std::int64_t step = std::max<std::int32_t>(repeatLastX, 1);
            const std::int64_t excess = i - (count - 1);
            i -= (excess + step - 1) / step * step;
        }
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(i, 0, count - 1));
    }
};

}  // namespace TNGameSettings
