#pragma once
// The mesh that stands for a collider's shape when the collider is cut.

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace Gorvane::ObjectSlicer {

class GvColliderMesh {
public:
    /// Box, sphere (icosphere level 1), capsule (12 x 4) or a copy of a mesh collider's mesh, in
    /// the collider's local space. Throws NotSupportedError "Not supported collider type 'X'" for
    /// any other kind, and for a mesh collider without a mesh.
    static std::shared_ptr<Engine::Mesh> Create(const Engine::Collider& collider);
};

}  // namespace Gorvane::ObjectSlicer
