#pragma once
// A collider made from a triangle mesh in the object's local space. Non-convex: the triangles
// themselves (for static colliders and kinematic bodies). Convex: the convex hull of the
// vertices, built at run time; a dynamic body or a trigger always uses the hull.
//
// Bad data (an index out of range, an index count that is not a multiple of 3, a NaN or
// infinite vertex, fewer than three distinct points) leaves the collider without a shape, with
// the reason in the log; it then takes part in nothing until valid data is set.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

class MeshCollider final : public Collider {
public:
    static void Reflect(FieldList& f);

    bool convex() const { return m_convex; }
    void SetConvex(bool convex);

    const std::vector<glm::vec3>& vertices() const { return m_vertices; }
    const std::vector<int>& triangles() const { return m_triangles; }
    /// Replaces the mesh (copied). For a convex collider the triangles may be empty.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
    void SetMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> triangles);

protected:
    bool BuildShape(detail::ShapeData& out, const glm::vec3& scale, bool forDynamicBody,
                    std::string& error) const override;

private:
    bool m_convex = false;
    std::vector<glm::vec3> m_vertices;
    std::vector<int> m_triangles;
};

}  // namespace Engine
