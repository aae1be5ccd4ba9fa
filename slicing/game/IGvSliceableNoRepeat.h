#pragma once
// The slicing entry gameplay calls on a sliceable object: one request per contact, each with
// its own id, so a projectile that touches an object over several frames cuts it once.

#include <cstdint>

#include "slicing/GvPlane.h"
#include "slicing/engine/GvSliceTry.h"

namespace Gorvane::ObjectSlicer {

class IGvSliceableNoRepeat {
public:
    virtual ~IGvSliceableNoRepeat() = default;
    /// Main thread. Cuts by `plane` unless `slicdId` repeats the last accepted id (0: unless the
    /// last accepted request was too recent). A refused request never calls `callBack`.
    virtual void Slice(const GvPlane& plane, std::int32_t slicdId, GvSliceCallback callBack) = 0;
};

}  // namespace Gorvane::ObjectSlicer
