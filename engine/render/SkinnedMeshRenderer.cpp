/*
 * Poses a mesh by its bones on the CPU and queues it for drawing. BakeMesh() blends bone matrices
 * for each vertex and writes a mesh in the renderer's local space. Posed() keeps the latest bake,
 * and both bounds() and CollectDraws() go through it, so whichever runs first in a frame pays for
 * the skinning. Both then apply this object's local-to-world matrix to get back to the world.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/RenderBackend.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer, "SkinnedMeshRenderer");

void SkinnedMeshRenderer::Reflect(FieldList& f) {
    Renderer::Reflect(f);
    f.Field("mesh", &SkinnedMeshRenderer::m_sharedMesh)
        .Field("bones", &SkinnedMeshRenderer::m_bones)
        .Field("rootBone", &SkinnedMeshRenderer::m_rootBone);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    // The target is overwritten even without a source mesh, so a pose left from an earlier mesh
    // does not survive.
    out = m_sharedMesh ? *m_sharedMesh : Mesh();
    out.SetName("Skinned");
    if (!m_sharedMesh) return;
    const Mesh& src = *m_sharedMesh;
    const auto& weights = src.boneWeights();
    const std::size_t n = static_cast<std::size_t>(src.vertexCount());
    if (weights.size() != n) return;  // an unskinned or broken mesh is drawn as it is

    // Each bone's skinning matrix, carried into this renderer's space; none for a missing bone.
    const glm::mat4 toLocal = transform()->worldToLocalMatrix();
    const auto& bindposes = src.bindposes();
    std::vector<glm::mat4> skin(m_bones.size());
    std::vector<bool> present(m_bones.size(), false);
    for (std::size_t b = 0; b < m_bones.size(); ++b) {
        const Transform* bone = m_bones[b].Get();
        if (!bone) continue;
        const glm::mat4 bind = b < bindposes.size() ? bindposes[b] : glm::mat4(1.f);
        // Read from right to left: the bind pose takes a vertex into the bone's space, the bone
        // takes it to the world, and toLocal brings it back here. Without toLocal the model matrix
        // set in CollectDraws() would be applied on top of world positions.
        skin[b] = toLocal * bone->localToWorldMatrix() * bind;
        present[b] = true;
    }

    std::vector<glm::vec3> positions = src.vertices();
    std::vector<glm::vec3> normals = src.normals();
    const bool hasNormals = normals.size() == n;
    for (std::size_t i = 0; i < n; ++i) {
        const BoneWeight& w = weights[i];
        const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
        const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
        glm::mat4 m(0.f);
        float total = 0.f;
        for (int k = 0; k < 4; ++k) {
            if (idx[k] < 0 || static_cast<std::size_t>(idx[k]) >= skin.size() ||
                !present[static_cast<std::size_t>(idx[k])])
                continue;
            if (!(wt[k] > 0.f)) continue;
            m += skin[static_cast<std::size_t>(idx[k])] * wt[k];
            total += wt[k];
        }
        if (!(total > 0.f)) continue;
        // Scales the blend back to full weight. With weights 0.5, 0.3 and 0.2 and the last bone
        // missing, total is 0.8 and the others count as 0.625 and 0.375; undivided, the vertex
        // would shrink towards the renderer's origin.
        m /= total;
        positions[i] = glm::vec3(m * glm::vec4(positions[i], 1.f));
        if (hasNormals) {
            // The 3x3 part leaves out translation, which must not affect a direction. Scale in the
            // bones changes the length, hence the division below; a zero result keeps the source
            // normal.
            glm::vec3 nn = glm::mat3(m) * normals[i];
            float len = glm::length(nn);
            if (len > 0.f) normals[i] = nn / len;
        }
    }
    out.SetVertices(std::move(positions));
    if (hasNormals) out.SetNormals(std::move(normals));
    out.RecalculateBounds();
}

const std::shared_ptr<Mesh>& SkinnedMeshRenderer::Posed() const {
    const long frame = Time::FrameCount();
    const std::uint64_t version = m_sharedMesh ? m_sharedMesh->version() : 0;
    if (frame != m_posedFrame || version != m_posedVersion) {
        BakeMesh(*m_posed);
        m_posedFrame = frame;
        m_posedVersion = version;
    }
    return m_posed;
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!m_sharedMesh) return Renderer::bounds();
    return Posed()->bounds().Transformed(transform()->localToWorldMatrix());
}

void SkinnedMeshRenderer::CollectDraws(RenderQueue& queue, const Camera&) {
    if (!m_sharedMesh) return;
    const std::shared_ptr<Mesh>& posed = Posed();
    const glm::mat4 model = transform()->localToWorldMatrix();
    for (int i = 0; i < posed->subMeshCount(); ++i) {
        DrawItem item;
        item.mesh = posed;
        item.subMesh = i;
        // A submesh without a matching material slot is still queued, with the item's default
        // material.
        if (static_cast<std::size_t>(i) < m_materials.size())
            item.material = m_materials[static_cast<std::size_t>(i)];
        item.model = model;
        item.sortingOrder = m_sortingOrder;
        queue.Add(std::move(item));
    }
}

}  // namespace Engine
