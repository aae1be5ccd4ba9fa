#pragma once
// Draws a mesh deformed by bones, skinned on the CPU: each vertex is moved by up to four bones'
// current local-to-world matrices times the mesh's bind poses, weighted by its bone weights.
// Vertices whose bones are missing (an index past the bone list, a destroyed bone) keep the
// part of their weight that has a bone; a vertex with none stays where the mesh has it.

#include <memory>
#include <vector>

#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    static void Reflect(FieldList& f);

    const std::shared_ptr<Mesh>& sharedMesh() const { return m_sharedMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_sharedMesh = std::move(mesh); }
    const std::vector<Ref<Transform>>& bones() const { return m_bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { m_bones = std::move(bones); }
    Transform* rootBone() const { return m_rootBone.Get(); }
    void SetRootBone(Transform* root) { m_rootBone = root; }

    /// Writes the skinned mesh as it is posed now into `out`, in this renderer's local space
    /// (positions and normals; the other channels and the submeshes are copied).
    void BakeMesh(Mesh& out) const;

    Bounds bounds() const override;
    void CollectDraws(RenderQueue& queue, const Camera& camera) override;

    std::shared_ptr<Mesh> m_sharedMesh;
    std::vector<Ref<Transform>> m_bones;
    Ref<Transform> m_rootBone;

private:
    /// Bakes at most once per frame for drawing and bounds.
    const std::shared_ptr<Mesh>& Posed() const;
    mutable std::shared_ptr<Mesh> m_posed = Mesh::Create("Skinned");
    mutable long m_posedFrame = -1;
    mutable std::uint64_t m_posedVersion = 0;
};

}  // namespace Engine
