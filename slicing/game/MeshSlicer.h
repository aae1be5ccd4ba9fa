#pragma once
// Development tool: on a click, finds the sliceables under the pointer and works out the plane a
// cut through them would use (through the camera ray, upright on screen). It cuts nothing.

#include <vector>

#include "engine/scene/Component.h"
#include "slicing/GvPlane.h"

class MeshSlicer final : public Engine::Behaviour {
public:
    void Update() override;

    /// The planes worked out at the last click, one per sliceable hit.
    const std::vector<Gorvane::ObjectSlicer::GvPlane>& LastPlanes() const { return m_lastPlanes; }

private:
    std::vector<Gorvane::ObjectSlicer::GvPlane> m_lastPlanes;
};
