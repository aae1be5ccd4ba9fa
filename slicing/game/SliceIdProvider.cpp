#include "slicing/game/SliceIdProvider.h"

std::int32_t SliceIdProvider::GetNewSliceId() {
    // Wraps instead of overflowing after 2^31 ids; uniqueness only matters between neighbours.
    _sliceId = static_cast<std::int32_t>(static_cast<std::uint32_t>(_sliceId) + 1u);
    return _sliceId;
}
