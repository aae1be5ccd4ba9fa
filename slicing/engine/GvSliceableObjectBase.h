#pragma once
// A sliceable that cuts plain mesh renderers (and those derived from them) through their mesh
// filter's shared mesh; skinned meshes, particles, lines, trails and sprites stay whole.

#include "slicing/engine/GvSliceableBase.h"

namespace Gorvane::ObjectSlicer {

class GvSliceableObjectBase : public GvSliceableBase {
protected:
    std::optional<AdapterAndMesh> GetAdapterAndMesh(Engine::Renderer& renderer) override;
};

}  // namespace Gorvane::ObjectSlicer
