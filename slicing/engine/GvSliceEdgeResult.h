#pragma once
// One cap face of a cut renderer.

#include "slicing/polygon/PolyMeshData.h"

namespace Gorvane::ObjectSlicer {

struct GvSliceEdgeResult {
    Polygon::PolyMeshData capsData;
};

}  // namespace Gorvane::ObjectSlicer
