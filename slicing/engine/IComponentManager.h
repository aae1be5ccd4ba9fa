#pragma once
// Extra work a sliceable does with its meshes: the colliders.

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "slicing/engine/SliceTryItem.h"

namespace Gorvane::ObjectSlicer {

class IComponentManager {
public:
    virtual ~IComponentManager() = default;
    /// Whether the request may go on.
    virtual bool Success() const = 0;
    /// Runs on the dissecting thread after the meshes were cut and the try counts as sliced.
    virtual void OnSlicedWorkerThread(std::vector<std::unique_ptr<SliceTryItem>>& items) = 0;
    /// Repairs the halves' other components on the main thread, before any mesh is rebuilt.
    virtual void OnSlicedMainThread(Engine::GameObject* resultObjNeg,
                                    Engine::GameObject* resultObjPos,
                                    const std::vector<Engine::Renderer*>& renderersNeg,
                                    const std::vector<Engine::Renderer*>& renderersPos) = 0;
};

}  // namespace Gorvane::ObjectSlicer
