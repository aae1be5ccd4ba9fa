#pragma once
// How a dissector sees one mesh in world space. Everything an adapter gives was captured when it
// was made (on the main thread), so a worker thread can read it while the scene goes on changing.
// The engine-side adapters add the step that puts a rebuilt mesh on a renderer.

#include <glm/glm.hpp>
#include <span>

#include "slicing/GvMeshData.h"
#include "slicing/GvVertexPass.h"

namespace Gorvane::ObjectSlicer {

class IGvSliceAdapter {
public:
    virtual ~IGvSliceAdapter() = default;

    /// Number of source vertices the adapter knows; indices from 0 to this minus one are valid.
    virtual int SourceVertexCount() const = 0;
    /// World position of source vertex `index` as it was when the adapter was made.
    virtual glm::vec3 GetWorldPos(int index) const = 0;
    /// World position of a point given in the mesh's local space.
    virtual glm::vec3 TransformPoint(const glm::vec3& local) const = 0;
    /// TransformPoint of each of `local` into out[0, local.size()); `out` does not overlap `local`.
    virtual void TransformPoints(std::span<const glm::vec3> local, glm::vec3* out) const {
        for (const glm::vec3& p : local) *out++ = TransformPoint(p);
    }
    /// World position of vertex `index` of a mesh data set (a half of the cut).
    glm::vec3 GetWorldPos(const GvMeshData& meshData, int index) const {
        return TransformPoint(meshData.Vertices[std::size_t(index)]);
    }
    /// Whether a non-empty half is acceptable.
    virtual bool Check(const GvMeshData& meshData) const { return true; }
    /// The object's pivot in world space.
    virtual glm::vec3 GetObjectCenterInWorldSpace() const = 0;
    /// Writes the world position of every source vertex (out.size() of them) at once; the same
    /// values as GetWorldPos(index), in one pass.
    virtual void GetWorldPositions(std::span<glm::vec3> out) const {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = GetWorldPos(int(i));
    }
    /// GetWorldPositions, then ClassifyVertices of the positions written (out.size() of them, no
    /// more than SourceVertexCount()); an adapter may do both in one pass.
    virtual void GetWorldPositionsAndSides(std::span<glm::vec3> out, const GvPlane& plane,
                                           float nearDistance, std::uint8_t* flags,
                                           float* distances,
                                           std::vector<std::int32_t>& nearPlane) const {
        GetWorldPositions(out);
        ClassifyVertices(plane, out, nearDistance, flags, distances, nearPlane);
    }
};

/// The geometry of both adapters of the game (mesh renderer and collider): the vertex array and the
/// object's local-to-world matrix, captured at creation; `Check` always accepts.
class GvAffineSliceAdapter : public IGvSliceAdapter {
public:
    GvAffineSliceAdapter(const glm::mat4& localToWorld, std::vector<glm::vec3> vertices)
        : m_l2w(localToWorld), m_vertices(std::move(vertices)) {}

    int SourceVertexCount() const override { return int(m_vertices.size()); }
    glm::vec3 GetWorldPos(int index) const override {
        return TransformPoint(m_vertices[std::size_t(index)]);
    }
    glm::vec3 TransformPoint(const glm::vec3& p) const override {
        // Affine only (3x4): the bottom row is never applied.
        return glm::vec3(m_l2w[0]) * p.x + glm::vec3(m_l2w[1]) * p.y + glm::vec3(m_l2w[2]) * p.z +
               glm::vec3(m_l2w[3]);
    }
    void TransformPoints(std::span<const glm::vec3> local, glm::vec3* out) const override {
        // Same arithmetic, in the same order, as TransformPoint.
        TransformAffine(glm::vec3(m_l2w[0]), glm::vec3(m_l2w[1]), glm::vec3(m_l2w[2]),
                        glm::vec3(m_l2w[3]), local.data(), out, local.size());
    }
    glm::vec3 GetObjectCenterInWorldSpace() const override { return glm::vec3(m_l2w[3]); }
    void GetWorldPositions(std::span<glm::vec3> out) const override {
        // Same arithmetic, in the same order, as TransformPoint.
        TransformAffine(glm::vec3(m_l2w[0]), glm::vec3(m_l2w[1]), glm::vec3(m_l2w[2]),
                        glm::vec3(m_l2w[3]), m_vertices.data(), out.data(),
                        std::min(out.size(), m_vertices.size()));
    }
    /// The transform and the sides in one pass. A subclass that places the vertices otherwise
    /// (GetWorldPositions overridden) overrides this too.
    void GetWorldPositionsAndSides(std::span<glm::vec3> out, const GvPlane& plane,
                                   float nearDistance, std::uint8_t* flags, float* distances,
                                   std::vector<std::int32_t>& nearPlane) const override {
        if (out.size() > m_vertices.size()) {
            IGvSliceAdapter::GetWorldPositionsAndSides(out, plane, nearDistance, flags, distances,
                                                       nearPlane);
            return;
        }
        TransformAndClassify(glm::vec3(m_l2w[0]), glm::vec3(m_l2w[1]), glm::vec3(m_l2w[2]),
                             glm::vec3(m_l2w[3]), m_vertices.data(), out.data(), out.size(), plane,
                             nearDistance, flags, distances, nearPlane);
    }
    const glm::mat4& LocalToWorld() const { return m_l2w; }
    const std::vector<glm::vec3>& Vertices() const { return m_vertices; }

private:
    glm::mat4 m_l2w;
    std::vector<glm::vec3> m_vertices;
};

}  // namespace Gorvane::ObjectSlicer
