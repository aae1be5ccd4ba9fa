#pragma once
// One renderer of the object being cut, with the dissector of its mesh.

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "slicing/GvMeshDataDissector.h"
#include "slicing/SliceResult.h"
#include "slicing/engine/GvEngineSliceAdapter.h"

namespace Gorvane::ObjectSlicer {

struct SliceTryItem {
    std::unique_ptr<GvMeshDataDissector> meshDissector;
    std::shared_ptr<const GvEngineSliceAdapter> adapter;
    Engine::Ref<Engine::Renderer> meshRenderer;
    SliceResult sliceResult = SliceResult::Duplicate;
};

}  // namespace Gorvane::ObjectSlicer
