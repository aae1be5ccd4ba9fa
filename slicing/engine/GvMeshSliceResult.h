#pragma once
// What a cut did to one renderer: the renderer on each half and its cap faces.

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "slicing/engine/GvSliceEdgeResult.h"

namespace Gorvane::ObjectSlicer {

struct GvMeshSliceResult {
    std::vector<GvSliceEdgeResult> sliceEdgesNeg;
    Engine::Ref<Engine::Renderer> rendererNeg;
    std::vector<GvSliceEdgeResult> sliceEdgesPos;
    Engine::Ref<Engine::Renderer> rendererPos;
};

}  // namespace Gorvane::ObjectSlicer
