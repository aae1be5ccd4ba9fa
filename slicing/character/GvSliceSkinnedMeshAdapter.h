#pragma once
// The adapter of a skinned mesh: each source vertex is placed where its bones (up to four) put
// it at the moment the adapter is made, so the cut follows the pose the player sees. Points the
// cut creates between two vertices are taken through the renderer object's own matrix; for a
// pose far from the bind pose the cap outline is therefore an approximation, while the new
// vertices still carry blended bone weights and skin correctly afterwards.

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "slicing/engine/GvEngineSliceAdapter.h"

namespace Gorvane::CharacterSlicer {

class GvSliceSkinnedMeshAdapter final : public ObjectSlicer::GvEngineSliceAdapter {
public:
    /// Captures the renderer object's position and matrix, `mesh`'s vertices and bone weights,
    /// and per existing bone its local-to-world matrix times the mesh's bind pose (main thread).
    GvSliceSkinnedMeshAdapter(const Engine::Mesh& mesh,
                              const Engine::SkinnedMeshRenderer& renderer);

    glm::vec3 GetWorldPos(int index) const override;
    void GetWorldPositions(std::span<glm::vec3> out) const override;
    /// The posed positions, then their sides (not the affine base's one pass).
    void GetWorldPositionsAndSides(std::span<glm::vec3> out, const ObjectSlicer::GvPlane& plane,
                                   float nearDistance, std::uint8_t* flags, float* distances,
                                   std::vector<std::int32_t>& nearPlane) const override {
        IGvSliceAdapter::GetWorldPositionsAndSides(out, plane, nearDistance, flags, distances,
                                                   nearPlane);
    }
    glm::vec3 GetObjectCenterInWorldSpace() const override { return _position; }
    /// Makes `mesh` the skinned renderer's shared mesh and sets its materials.
    void RebuildMesh(std::shared_ptr<Engine::Mesh> mesh,
                     std::vector<std::shared_ptr<Engine::Material>> materials,
                     Engine::Renderer& renderer) const override;

private:
    glm::vec3 _position{0.f};
    std::vector<glm::mat4> _charToW;  ///< per bone: its local-to-world matrix times its bind pose
    std::vector<bool> _hasBone;
    std::vector<Engine::BoneWeight> _boneWeights;
};

}  // namespace Gorvane::CharacterSlicer
