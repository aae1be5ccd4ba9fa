#pragma once
// What a sliceable's PrepareData makes of one request.

#include <memory>

#include "slicing/GvPlane.h"

namespace Gorvane::ObjectSlicer {

class IComponentManager;

struct GvSliceTryData {
    std::shared_ptr<IComponentManager> componentManager;
    GvPlane plane;
    std::shared_ptr<void> addData;  ///< passed through to the result untouched
};

}  // namespace Gorvane::ObjectSlicer
