/*
 * Starts from the 12 corners and 20 faces of an icosahedron, splits each face into four per level
 * and pushes the new points out to the radius. The center is added only after the last level,
 * because the projection measures length from the origin.
 */
#include "slicing/engine/MeshGenerator/IcoSphere.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Gorvane::ObjectSlicer::MeshGenerator {

std::shared_ptr<Engine::Mesh> IcoSphere::Create(float radius, const glm::vec3& center,
                                                int recursionLevel) {
    std::vector<glm::vec3> v;
    const float t = 1.618034f;
    for (const glm::vec3& p :
         {glm::vec3(-1, t, 0), glm::vec3(1, t, 0), glm::vec3(-1, -t, 0), glm::vec3(1, -t, 0),
          glm::vec3(0, -1, t), glm::vec3(0, 1, t), glm::vec3(0, -1, -t), glm::vec3(0, 1, -t),
          glm::vec3(t, 0, -1), glm::vec3(t, 0, 1), glm::vec3(-t, 0, -1), glm::vec3(-t, 0, 1)})
        v.push_back(glm::normalize(p) * radius);
    std::vector<TriangleIndices> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Neighbouring faces share an edge, and the cache gives both the same midpoint index. Level 1
    // therefore adds 30 vertices, one per edge, to reach 42; without the cache it would add 60 and
    // split the surface along its edges.
    std::unordered_map<std::int64_t, int> cache;
    auto middle = [&](int a, int b) {
        const std::int64_t lo = std::min(a, b), hi = std::max(a, b);
        // Ordering the ends makes the key independent of direction: edges 11-5 and 5-11 both give
        // 5 in the high half and 11 in the low half.
        const std::int64_t key = (lo << 32) + hi;
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        const glm::vec3 m = (v[std::size_t(a)] + v[std::size_t(b)]) * 0.5f;
        // A zero radius puts every point at the origin; keep it there rather than dividing by 0.
        const float len = glm::length(m);
        v.push_back(len > 0.f ? m / len * radius : glm::vec3(0.f));
        const int i = int(v.size()) - 1;
        cache.emplace(key, i);
        return i;
    };
    for (int level = 0; level < recursionLevel; ++level) {
        std::vector<TriangleIndices> next;
        next.reserve(faces.size() * 4);
        for (const auto& f : faces) {
            // Evaluated left to right, so the first face 0, 11, 5 creates vertices 12, 13 and 14
            // in that order; swapping the calls would renumber the mesh.
            const int ab = middle(f.V1, f.V2), bc = middle(f.V2, f.V3), ca = middle(f.V3, f.V1);
            next.push_back({f.V1, ab, ca});
            next.push_back({f.V2, bc, ab});
            next.push_back({f.V3, ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    std::vector<glm::vec3> normals;
    normals.reserve(v.size());
    for (auto& p : v) {
        p += center;
        const float len = glm::length(p);
        normals.push_back(len > 0.f ? p / len : glm::vec3(0, 1, 0));
    }
    std::vector<std::uint32_t> tris;
    tris.reserve(faces.size() * 3);
    for (const auto& f : faces)
        tris.insert(tris.end(), {std::uint32_t(f.V1), std::uint32_t(f.V2), std::uint32_t(f.V3)});
    // Taken before v is moved away, since its size cannot be relied on afterwards.
    const std::size_t count = v.size();
    auto mesh = Engine::Mesh::Create("IcoSphere");
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(tris));
    mesh->SetUVs(0, std::vector<glm::vec2>(count, glm::vec2(0.f)));
    mesh->SetNormals(std::move(normals));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace Gorvane::ObjectSlicer::MeshGenerator
