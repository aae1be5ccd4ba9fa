#pragma once
// A collider made from a triangle mesh in the object's local space: an engine Mesh (shared,
// "sharedMesh" in scene files: a primitive name or a mesh resource path) or plain lists.
// Non-convex: the triangles themselves (for static colliders and kinematic bodies). Convex: the
// convex hull of the vertices, built at run time or handed over with the mesh; a dynamic body or a
// trigger always uses the hull.
//
// Bad data (an index out of range, an index count that is not a multiple of 3, a NaN or
// infinite vertex, fewer than three distinct points) leaves the collider without a shape, with
// the reason in the log; it then takes part in nothing until valid data is set.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace Engine {

class MeshCollider final : public Collider {
public:
    static void Reflect(FieldList& f);

    bool convex() const { return m_convex; }
    void SetConvex(bool convex);

    /// The mesh the collider is made from; null when it was given plain lists.
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_sharedMesh; }
    /// Builds the collider from the mesh's positions and every submesh's triangles, as they are
    /// now: after editing the mesh, assign it again.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    /// The convex shape of a set of points at one scale, worked out ahead of the collider (on any
    /// thread: a cut works out its halves' hulls beside them), so that placing the collider on
    /// the main thread need not.
    struct ConvexHull {
        glm::vec3 scale{1.f};
        std::vector<glm::vec3> points;  ///< the corners, already moved in by the margin
        float margin = 0.f;
    };
    /// The hull a convex collider makes of `vertices` at `scale`; none, with the reason, for a
    /// point that is not finite or points that span no area. Any thread.
    static std::optional<ConvexHull> ComputeConvexHull(std::span<const glm::vec3> vertices,
                                                       const glm::vec3& scale, std::string& error);
    /// SetSharedMesh with the hull of the mesh's positions worked out ahead. It is used while the
    /// mesh is unchanged and the collider's scale is the hull's; otherwise the hull is worked out
    /// as without it.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<const ConvexHull> hull);
    /// The hull given with the mesh, if any.
    const std::shared_ptr<const ConvexHull>& convexHull() const { return m_hull; }

    /// The plain lists (empty while a shared mesh is used).
    const std::vector<glm::vec3>& vertices() const { return m_vertices; }
    const std::vector<int>& triangles() const { return m_triangles; }
    /// Replaces the mesh with plain lists (copied; the shared mesh is dropped). For a convex
    /// collider the triangles may be empty.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
    void SetMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> triangles);

protected:
    bool ShapeDependsOnBodyKind() const override { return !m_convex; }
    bool BuildShape(detail::ShapeData& out, const glm::vec3& scale, bool forDynamicBody,
                    std::string& error) const override;

private:
    bool BuildFrom(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles,
                   detail::ShapeData& out, const glm::vec3& scale, bool forDynamicBody,
                   std::string& error) const;

    bool m_convex = false;
    std::shared_ptr<Mesh> m_sharedMesh;
    std::shared_ptr<const ConvexHull> m_hull;
    std::uint64_t m_hullVersion = 0;  ///< the mesh's version the hull was given for
    std::vector<glm::vec3> m_vertices;
    std::vector<int> m_triangles;
};

}  // namespace Engine
