/*
 * Turns mesh data into Bullet collision shapes, either a convex hull or a triangle mesh with a
 * bounding volume tree. The setters keep a single source, a shared mesh or plain lists, and report
 * the change through ShapeChanged. BuildShape then picks that source, reuses a hull worked out
 * ahead if it still fits, and otherwise has BuildFrom check the data and build. Failures come back
 * as false with a reason in the error string.
 */
#include "engine/physics/MeshCollider.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshLibrary.h"

namespace Engine {
namespace {

// Hulls are shrunk by this much and given it back as Bullet's rounded margin, so the collider
// keeps the size of its points while the collision code gets the margin it is robust with.
constexpr float HULL_MARGIN = 0.01f;
// A hull too flat to shrink gets a thin margin instead.
constexpr float FLAT_HULL_MARGIN = 0.002f;

// Stops at the first bad vertex and names its index in the error.
bool ValidPoints(std::span<const glm::vec3> vertices, std::string& error) {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            error = "vertex " + std::to_string(i) + " is NaN or infinite";
            return false;
        }
    }
    return true;
}

}  // namespace

void MeshCollider::Reflect(FieldList& f) {
    Collider::Reflect(f);
    f.Field("convex", &MeshCollider::m_convex)
        .Field("sharedMesh", &MeshCollider::m_sharedMesh)
        .Field("vertices", &MeshCollider::m_vertices)
        .Field("triangles", &MeshCollider::m_triangles);
}

void MeshCollider::SetConvex(bool convex) {
    // Setting the same value again returns early and so avoids a needless rebuild.
    if (m_convex == convex) return;
    m_convex = convex;
    ShapeChanged();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    SetSharedMesh(std::move(mesh), nullptr);
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh,
                                 std::shared_ptr<const ConvexHull> hull) {
    m_sharedMesh = std::move(mesh);
    // A hull is kept only together with its mesh. The version recorded next to it lets BuildShape
    // notice later edits to the mesh and stop using the hull.
    m_hull = m_sharedMesh ? std::move(hull) : nullptr;
    m_hullVersion = m_sharedMesh ? m_sharedMesh->version() : 0;
    m_vertices.clear();
    m_triangles.clear();
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
    // The shared mesh has to go, because BuildShape prefers it to the lists whenever it is set.
    m_sharedMesh.reset();
    m_hull.reset();
    m_vertices = std::move(vertices);
    m_triangles = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::SetMesh(std::span<const glm::vec3> vertices,
                           std::span<const std::uint32_t> triangles) {
    std::vector<int> indices;
    indices.reserve(triangles.size());
    for (std::uint32_t i : triangles) {
        // Indices beyond int range are out of range of any mesh this can hold.
        indices.push_back(i > 0x7fffffffu ? -1 : static_cast<int>(i));
    }
    SetMesh(std::vector<glm::vec3>(vertices.begin(), vertices.end()), std::move(indices));
}

// Scales the points, has Bullet compute a hull moved inwards, and records how far it was moved as
// the margin. Touches no collider state, which is what lets it run on any thread.
std::optional<MeshCollider::ConvexHull> MeshCollider::ComputeConvexHull(
    std::span<const glm::vec3> vertices, const glm::vec3& scale, std::string& error) {
    if (vertices.empty()) {
        error = "the mesh has no vertices";
        return std::nullopt;
    }
    if (!ValidPoints(vertices, error)) return std::nullopt;
    std::vector<float> coords;
    coords.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        // Scaling comes before the hull so that the margin is a distance at the final size and is
        // not stretched with the mesh.
        const glm::vec3 p = v * scale;
        coords.insert(coords.end(), {p.x, p.y, p.z});
    }
    const int count = static_cast<int>(vertices.size());
    btConvexHullComputer hull;
    // The last argument limits the shrink to a quarter of the hull's inner radius. With an inner
    // radius of 0.02 the faces move in by 0.005, not the full 0.01, so small shapes do not
    // collapse.
    btScalar shrunk = hull.compute(coords.data(), 3 * sizeof(float), count, HULL_MARGIN, 0.25f);
    if (shrunk < 0 || hull.vertices.size() < 3) {
        // Second try without any shrinking, for points that left no usable hull the first time.
        shrunk = hull.compute(coords.data(), 3 * sizeof(float), count, 0, 0);
    }
    if (shrunk < 0 || hull.vertices.size() < 3) {
        error = "the points span no area (fewer than three distinct points, or all on one line)";
        return std::nullopt;
    }
    ConvexHull out;
    out.scale = scale;
    out.points.reserve(std::size_t(hull.vertices.size()));
    for (int i = 0; i < hull.vertices.size(); ++i) {
        const btVector3& p = hull.vertices[i];
        out.points.emplace_back(p.x(), p.y(), p.z());
    }
    // The margin equals the distance really shrunk, which restores the outer size. A shrink of
    // 0.0001 or less, including the 0 of the second try, gets 0.002, so such a hull ends up
    // slightly larger than its points.
    out.margin = shrunk > btScalar(1e-4) ? shrunk : btScalar(FLAT_HULL_MARGIN);
    return out;
}

namespace {
std::unique_ptr<btConvexHullShape> HullShape(const MeshCollider::ConvexHull& hull) {
    auto shape = std::make_unique<btConvexHullShape>();
    // Passing false skips the bounding box update for each point; one recalculation after the loop
    // covers them all.
    for (const glm::vec3& p : hull.points) shape->addPoint(btVector3(p.x, p.y, p.z), false);
    // The margin first: the cached box is computed with it.
    shape->setMargin(hull.margin);
    shape->recalcLocalAabb();
    return shape;
}
}  // namespace

bool MeshCollider::BuildShape(detail::ShapeData& out, const glm::vec3& scale, bool forDynamicBody,
                              std::string& error) const {
    if (!m_sharedMesh) return BuildFrom(m_vertices, m_triangles, out, scale, forDynamicBody, error);
    // A hull worked out ahead stands for the mesh only as it was given and at its own scale.
    if ((m_convex || forDynamicBody) && m_hull && m_hull->scale == scale &&
        m_sharedMesh->version() == m_hullVersion) {
        out.shape = HullShape(*m_hull);
        return true;
    }
    // A hull needs the points only.
    std::vector<int> triangles;
    if (!m_convex && !forDynamicBody) {
        for (std::uint32_t i : m_sharedMesh->triangles())
            triangles.push_back(i > 0x7fffffffu ? -1 : static_cast<int>(i));
    }
    if (!BuildFrom(m_sharedMesh->vertices(), triangles, out, scale, forDynamicBody, error)) {
        error = "mesh '" + m_sharedMesh->name() + "': " + error;
        return false;
    }
    return true;
}

// The parameters hide the members of the same names: here m_vertices and m_triangles are whatever
// the caller passed, which for a shared mesh is not the collider's own lists.
bool MeshCollider::BuildFrom(const std::vector<glm::vec3>& m_vertices,
                             const std::vector<int>& m_triangles, detail::ShapeData& out,
                             const glm::vec3& scale, bool forDynamicBody,
                             std::string& error) const {
    if (m_convex || forDynamicBody) {
        const std::optional<ConvexHull> hull = ComputeConvexHull(m_vertices, scale, error);
        if (!hull) return false;
        out.shape = HullShape(*hull);
        return true;
    }
    if (m_vertices.empty()) {
        error = "the mesh has no vertices";
        return false;
    }
    if (!ValidPoints(m_vertices, error)) return false;
    if (m_triangles.empty() || m_triangles.size() % 3 != 0) {
        error = m_triangles.empty() ? "a non-convex mesh needs triangles"
                                    : "the index count " + std::to_string(m_triangles.size()) +
                                          " is not a multiple of 3";
        return false;
    }
    const int n = static_cast<int>(m_vertices.size());
    // Bullet reads vertices through these indices without checking them, so one outside 0 to n - 1
    // would read past the vertex array.
    for (std::size_t i = 0; i < m_triangles.size(); ++i) {
        if (m_triangles[i] < 0 || m_triangles[i] >= n) {
            error = "index " + std::to_string(i) + " (" + std::to_string(m_triangles[i]) +
                    ") is outside the " + std::to_string(n) + " vertices";
            return false;
        }
    }
    out.vertices.reserve(m_vertices.size() * 3);
    for (const glm::vec3& v : m_vertices) {
        const glm::vec3 p = v * scale;
        out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
    }
    out.indices = m_triangles;
    // The index array stores pointers into out.indices and out.vertices and copies nothing. Both
    // have to be complete before this line, and must not be resized or freed while the shape is in
    // use.
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.indices.size() / 3), out.indices.data(),
        static_cast<int>(3 * sizeof(int)), n, out.vertices.data(),
        static_cast<int>(3 * sizeof(btScalar)));
    // The shape holds only a raw pointer to the mesh interface, so out has to keep that alive as
    // well. The true turns on quantised bounds, which make the tree smaller.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
    return true;
}

ENGINE_REGISTER_COMPONENT(MeshCollider, "MeshCollider");

}  // namespace Engine
