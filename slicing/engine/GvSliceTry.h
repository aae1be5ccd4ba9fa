#pragma once
// One slice request of a sliceable component and what it hands back. A try is shared between the
// component's queue and the worker that dissects it, so destroying the object while the worker
// runs leaves the worker a live try to finish.

#include <atomic>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "slicing/GvMeshDataDissector.h"
#include "slicing/GvPlane.h"
#include "slicing/SliceResult.h"
#include "slicing/engine/GvMaterialTable.h"
#include "slicing/engine/GvSliceMeshFilterAdapter.h"
#include "slicing/polygon/PolyMeshData.h"

namespace Gorvane::ObjectSlicer {

class IComponentManager;

/// One renderer of the object being cut.
struct SliceTryItem {
    std::unique_ptr<GvMeshDataDissector> meshDissector;
    std::shared_ptr<const GvEngineSliceAdapter> adapter;
    Engine::Ref<Engine::Renderer> meshRenderer;
    SliceResult sliceResult = SliceResult::Duplicate;
};

/// Made by a sliceable's PrepareData.
struct GvSliceTryData {
    std::shared_ptr<IComponentManager> componentManager;
    GvPlane plane;
    std::shared_ptr<void> addData;  ///< passed through to the result untouched
};

struct GvSliceEdgeResult {
    Polygon::PolyMeshData capsData;
};

struct GvMeshSliceResult {
    std::vector<GvSliceEdgeResult> sliceEdgesNeg;
    Engine::Ref<Engine::Renderer> rendererNeg;
    std::vector<GvSliceEdgeResult> sliceEdgesPos;
    Engine::Ref<Engine::Renderer> rendererPos;
};

/// What the callback receives. When `sliced` is false only `addData` is set.
struct GvSliceTryResult {
    std::vector<std::optional<GvMeshSliceResult>> meshItems;  ///< one per renderer index
    bool sliced = false;
    std::shared_ptr<void> addData;
    Engine::Ref<Engine::GameObject> outObjectNeg;  ///< the sliced object itself
    Engine::Ref<Engine::GameObject> outObjectPos;  ///< its clone
};

/// Null when the request was dropped before a try was made.
using GvSliceCallback = std::function<void(const GvSliceTryResult*)>;

class SliceTry {
public:
    /// One slot per renderer at request time; null where the renderer is not cut.
    std::vector<std::unique_ptr<SliceTryItem>> items;
    GvSliceTryData sliceData;
    GvSliceCallback callBack;
    bool sliced = false;
    /// Set when the dissection raised an error: the try completes as unsliced.
    bool failed = false;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    /// Keeps the materials the dissectors name alive and resolves their ids on the apply.
    GvMaterialTable materials;

    /// The worker stores this last (release); the main thread reads the rest only after it saw
    /// it set (acquire).
    bool Finished() const { return m_finished.load(std::memory_order_acquire); }
    void SetFinished(bool finished) { m_finished.store(finished, std::memory_order_release); }

private:
    std::atomic<bool> m_finished{false};
};

/// Extra work a sliceable does with its meshes: the colliders.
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
