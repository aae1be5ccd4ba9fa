#pragma once
// What a slice callback receives.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "slicing/engine/GvMeshSliceResult.h"

namespace Gorvane::ObjectSlicer {

/// When `sliced` is false only `addData` is set.
struct GvSliceTryResult {
    std::vector<std::optional<GvMeshSliceResult>> meshItems;  ///< one per renderer index
    bool sliced = false;
    std::shared_ptr<void> addData;
    Engine::Ref<Engine::GameObject> outObjectNeg;  ///< the sliced object itself
    Engine::Ref<Engine::GameObject> outObjectPos;  ///< its clone
};

/// Receives null when the request was dropped before a try was made.
using GvSliceCallback = std::function<void(const GvSliceTryResult*)>;

}  // namespace Gorvane::ObjectSlicer
