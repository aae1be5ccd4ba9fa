#pragma once
// One slice request of a sliceable component. A try is shared between the component's queue and
// the worker that dissects it, so destroying the object while the worker runs leaves the worker a
// live try to finish.

#include <atomic>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "slicing/engine/GvMaterialTable.h"
#include "slicing/engine/GvSliceTryData.h"
#include "slicing/engine/GvSliceTryResult.h"
#include "slicing/engine/IComponentManager.h"
#include "slicing/engine/SliceTryItem.h"

namespace Gorvane::ObjectSlicer {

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

}  // namespace Gorvane::ObjectSlicer
