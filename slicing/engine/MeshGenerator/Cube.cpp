/*
 * Builds a box from eight corners, repeating each corner for the three faces that meet there so
 * that every face keeps its own flat normal and texture coordinates.
 */
#include "slicing/engine/MeshGenerator/Cube.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Gorvane::ObjectSlicer::MeshGenerator {

std::shared_ptr<Engine::Mesh> Cube::Create(const glm::vec3& size, const glm::vec3& center) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f, hz = size.z * 0.5f;
    const glm::vec3 p[8] = {{-hx, -hy, hz}, {hx, -hy, hz}, {hx, -hy, -hz}, {-hx, -hy, -hz},
                            {-hx, hy, hz},  {hx, hy, hz},  {hx, hy, -hz},  {-hx, hy, -hz}};
    // Rows follow the same face order as the normals table, so the two must change together.
    // Corners 0 to 3 are the bottom, 4 to 7 the top.
    const int faces[6][4] = {{0, 1, 2, 3}, {7, 4, 0, 3}, {4, 5, 1, 0},
                             {6, 7, 3, 2}, {5, 6, 2, 1}, {7, 6, 5, 4}};
    const glm::vec3 normals[6] = {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1},
                                  {0, 0, -1}, {1, 0, 0},  {0, 1, 0}};
    const glm::vec2 uvs[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> tris;
    for (int k = 0; k < 6; ++k) {
        for (int c = 0; c < 4; ++c) {
            v.push_back(p[faces[k][c]] + center);
            n.push_back(normals[k]);
            uv.push_back(uvs[c]);
        }
        // First vertex of face k: for k = 2 it is 8, giving the triangles 11, 9, 8 and 11, 10, 9.
        const std::uint32_t b = std::uint32_t(4 * k);
        tris.insert(tris.end(), {b + 3, b + 1, b, b + 3, b + 2, b + 1});
    }
    auto mesh = Engine::Mesh::Create("Cube");
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(0, std::move(uv));
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace Gorvane::ObjectSlicer::MeshGenerator
