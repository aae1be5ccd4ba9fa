/*
 * Computes posed vertex positions for the cut and puts the cut mesh back on the renderer. The
 * constructor fixes one matrix per bone, and GetWorldPos blends them by the vertex's weights, so
 * bones that move later do not change the result.
 */
#include "slicing/character/GvSliceSkinnedMeshAdapter.h"

#include "engine/scene/Transform.h"

namespace Gorvane::CharacterSlicer {

GvSliceSkinnedMeshAdapter::GvSliceSkinnedMeshAdapter(const Engine::Mesh& mesh,
                                                     const Engine::SkinnedMeshRenderer& renderer)
    : GvEngineSliceAdapter(renderer.transform()->localToWorldMatrix(), mesh.vertices()),
      _position(renderer.transform()->position()),
      _boneWeights(mesh.boneWeights()) {
    const auto& bones = renderer.bones();
    const auto& bindposes = mesh.bindposes();
    _charToW.assign(bones.size(), glm::mat4(1.f));
    _hasBone.assign(bones.size(), false);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        Engine::Transform* bone = bones[i].Get();
        // A missing bone keeps its slot, since the vertices' bone indices count on the positions
        // in this list.
        if (!bone) continue;
        const glm::mat4 bind = i < bindposes.size() ? bindposes[i] : glm::mat4(1.f);
        _charToW[i] = bone->localToWorldMatrix() * bind;
        _hasBone[i] = true;
    }
}

glm::vec3 GvSliceSkinnedMeshAdapter::GetWorldPos(int index) const {
    const glm::vec3 local = Vertices()[std::size_t(index)];
    // A mesh without bone weights is placed by the renderer object's matrix alone.
    if (std::size_t(index) >= _boneWeights.size()) return TransformPoint(local);
    const Engine::BoneWeight& w = _boneWeights[std::size_t(index)];
    const int bone[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
    const float weight[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
    glm::vec3 sum(0.f);
    // Sums the weights that really counted. With 0.6 on an existing bone and 0.4 on a missing one,
    // the sum is 0.6 p and dividing by 0.6 gives p, not a point pulled towards the world origin.
    float total = 0.f;
    for (int k = 0; k < 4; ++k) {
        if (weight[k] <= 0.f || bone[k] < 0 || std::size_t(bone[k]) >= _charToW.size() ||
            !_hasBone[std::size_t(bone[k])])
            continue;
        sum += weight[k] * glm::vec3(_charToW[std::size_t(bone[k])] * glm::vec4(local, 1.f));
        total += weight[k];
    }
    // Like the renderer: the weight that has a bone counts; a vertex with none stays unskinned.
    return total > 0.f ? sum / total : TransformPoint(local);
}

void GvSliceSkinnedMeshAdapter::GetWorldPositions(std::span<glm::vec3> out) const {
    // The span's size sets how many vertices are placed, so it must not exceed the vertex count.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = GetWorldPos(int(i));
}

void GvSliceSkinnedMeshAdapter::RebuildMesh(
    std::shared_ptr<Engine::Mesh> mesh, std::vector<std::shared_ptr<Engine::Material>> materials,
    Engine::Renderer& renderer) const {
    if (auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(&renderer))
        skinned->SetSharedMesh(std::move(mesh));
    renderer.SetSharedMaterials(std::move(materials));
}

}  // namespace Gorvane::CharacterSlicer
