#pragma once
// Cuts an object's colliders together with its meshes: every collider becomes a mesh with a
// dissector when the request is made (main thread), the meshes are cut on the dissecting thread,
// with their convex hulls, and on the apply every cut collider is replaced on both halves by a
// convex mesh collider.

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/GameObject.h"
#include "slicing/engine/GvSliceTry.h"

namespace Gorvane::ObjectSlicer {

class StaticComponentManager : public IComponentManager {
public:
    using ConvexHull = Engine::MeshCollider::ConvexHull;
    struct ColliderSliceResult {
        Engine::Ref<Engine::Collider> OriginalCollider;
        std::unique_ptr<GvMeshDataDissector> meshDissector;
        SliceResult sliceResult = SliceResult::Sliced;
        /// The collider's scale when the cut was asked for, and the halves' convex hulls at it
        /// (worked out on the dissecting thread; none where the points make no hull).
        glm::vec3 scale{1.f};
        std::shared_ptr<const ConvexHull> hullNeg, hullPos;
    };
    struct MeshColliderConf {
        std::shared_ptr<Engine::Mesh> Mesh;
        std::shared_ptr<Engine::PhysicMaterial> Material;
        std::shared_ptr<const ConvexHull> Hull;  ///< the mesh's hull, when worked out ahead
    };

    /// Prepares every collider of `colliders` (main thread). Throws NotSupportedError for a
    /// collider kind that has no mesh form. No collider at all makes `Success` false.
    StaticComponentManager(Engine::GameObject* go, const GvPlane& plane,
                           const std::vector<Engine::Collider*>& colliders);

    bool Success() const override { return m_hasResults; }
    void OnSlicedWorkerThread(std::vector<std::unique_ptr<SliceTryItem>>& items) override;
    void OnSlicedMainThread(Engine::GameObject* resultObjNeg, Engine::GameObject* resultObjPos,
                            const std::vector<Engine::Renderer*>& renderersNeg,
                            const std::vector<Engine::Renderer*>& renderersPos) override;

    void RepairColliders(Engine::GameObject* resultNeg, Engine::GameObject* resultPos,
                         std::vector<Engine::Collider*>& collidersNeg,
                         std::vector<Engine::Collider*>& collidersPos);

    const std::vector<ColliderSliceResult>& ColliderResults() const { return m_colliderResults; }

    /// Replaces `originalCollider` on `go` by a convex mesh collider built from `conf`.
    static void AddCollider(const MeshColliderConf& conf, Engine::GameObject* go,
                            Engine::Collider* originalCollider);

private:
    Engine::Ref<Engine::GameObject> m_originalObject;
    GvPlane m_plane;
    bool m_hasResults = false;
    std::vector<ColliderSliceResult> m_colliderResults;
};

}  // namespace Gorvane::ObjectSlicer
