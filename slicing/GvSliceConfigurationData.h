#pragma once
// The per-renderer slice choice, copied into a dissector when the cut is made so the worker that
// runs the cut never reads the live configuration component.

#include "slicing/GvMeshData.h"
#include "slicing/SliceResult.h"

namespace Gorvane::ObjectSlicer {

struct GvSliceConfigurationData {
    SliceType sliceType = SliceType::Slice;
    /// Cap material; none means the dissector's default slice material. The engine side clears it
    /// when the configured material is no longer alive.
    GvMaterialId sliceMaterial;
};

}  // namespace Gorvane::ObjectSlicer
