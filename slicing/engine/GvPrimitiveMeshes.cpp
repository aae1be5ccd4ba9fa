/*
 * Builds triangle meshes for a box, a sphere and a capsule from a few size parameters. The
 * builders work on plain vertex and index vectors around the origin, add the centre, then move the
 * vectors into a new engine mesh and recalculate its bounds. They share no state, and fixed loops
 * decide the vertex order, so equal arguments give the same layout.
 */
#include "slicing/engine/GvPrimitiveMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Gorvane::ObjectSlicer::MeshGenerator {

std::shared_ptr<Engine::Mesh> Cube::Create(const glm::vec3& size, const glm::vec3& center) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f, hz = size.z * 0.5f;
    // Corners 0 to 3 form the bottom ring and 4 to 7 the top one, with corner i + 4 straight above
    // corner i.
    const glm::vec3 p[8] = {{-hx, -hy, hz}, {hx, -hy, hz}, {hx, -hy, -hz}, {-hx, -hy, -hz},
                            {-hx, hy, hz},  {hx, hy, hz},  {hx, hy, -hz},  {-hx, hy, -hz}};
    // Row k lists the corners of the face whose normal is normals[k]; the two tables must be
    // reordered together.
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
            // Corners are repeated for each face so that every copy can carry its own flat normal:
            // 8 corners on 3 faces each give 24 vertices.
            v.push_back(p[faces[k][c]] + center);
            n.push_back(normals[k]);
            uv.push_back(uvs[c]);
        }
        const std::uint32_t b = std::uint32_t(4 * k);
        // Splits the quad along the diagonal between its corners 1 and 3. For k = 2, b is 8 and
        // the triangles are 11, 9, 8 and 11, 10, 9.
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

std::shared_ptr<Engine::Mesh> IcoSphere::Create(float radius, const glm::vec3& center,
                                                int recursionLevel) {
    std::vector<glm::vec3> v;
    // The golden ratio, which makes the twelve points below the corners of a regular icosahedron.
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
    std::unordered_map<std::int64_t, int> cache;
    // Returns the index of the vertex halfway along an edge, creating it on first use. Sorting the
    // two ends gives both neighbouring faces the same key, so they share one vertex and the
    // surface stays closed. At level 1 the 60 requests from 20 faces yield 30 new vertices, hence
    // 12 + 30 = 42.
    auto middle = [&](int a, int b) {
        const std::int64_t lo = std::min(a, b), hi = std::max(a, b);
        const std::int64_t key = (lo << 32) + hi;
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        // The middle of a chord lies inside the sphere, so it is pushed back out to the radius.
        // This relies on the points still being centred on the origin.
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
            // Each face becomes three corner triangles and a middle one, all wound like their
            // parent. A level of 0 or less leaves the 20 starting faces.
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
        // The centre is added only now, since the projection in middle() measures lengths from the
        // origin.
        p += center;
        const float len = glm::length(p);
        normals.push_back(len > 0.f ? p / len : glm::vec3(0, 1, 0));
    }
    std::vector<std::uint32_t> tris;
    tris.reserve(faces.size() * 3);
    for (const auto& f : faces)
        tris.insert(tris.end(), {std::uint32_t(f.V1), std::uint32_t(f.V2), std::uint32_t(f.V3)});
    // Read before v is moved from, because the UV channel needs one entry per vertex.
    const std::size_t count = v.size();
    auto mesh = Engine::Mesh::Create("IcoSphere");
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(tris));
    mesh->SetUVs(0, std::vector<glm::vec2>(count, glm::vec2(0.f)));
    mesh->SetNormals(std::move(normals));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Engine::Mesh> Capsule::Create(float radius, float height, int direction,
                                              const glm::vec3& center, int nbLong, int nbLat) {
    auto mesh = Engine::Mesh::Create("Capsule");
    if (nbLong < 3 || nbLat < 1) {
        // Fewer segments cannot close the surface; an empty mesh is refused by every user.
        return mesh;
    }
    constexpr float PI = 3.14159265358979f;
    // Distance from the middle to each hemisphere's centre. Height 2 with radius 0.5 gives 0.5; a
    // height below the diameter is clamped to 0, which leaves a sphere.
    const float c = std::max(height * 0.5f - radius, 0.f);
    std::vector<glm::vec3> v;
    v.reserve(std::size_t(2 * nbLong * nbLat + 2));
    v.emplace_back(0.f, c + radius, 0.f);
    // Appends one ring at angle a from the +y pole, shifted along y by offset. Vertex 0 is the top
    // pole, so ring r starts at index 1 + r * nbLong.
    auto ring = [&](float a, float offset) {
        for (int s = 0; s < nbLong; ++s) {
            const float b = float(s) * 2.f * PI / float(nbLong);
            v.push_back(
                glm::vec3(std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)) *
                    radius +
                glm::vec3(0.f, offset, 0.f));
        }
    };
    // The equator is emitted twice, at +c here and at -c by the next loop, and the band between
    // the two is the cylinder wall. With nbLat 4 the angles are 22.5 to 90 degrees, then 90 to
    // 157.5.
    for (int r = 1; r <= nbLat; ++r) ring((float(r) * PI / float(nbLat)) * 0.5f, c);
    for (int r = 0; r < nbLat; ++r) ring((float(r) * PI / float(nbLat)) * 0.5f + PI / 2.f, -c);
    v.emplace_back(0.f, -c - radius, 0.f);
    const int V = int(v.size());

    std::vector<std::uint32_t> t;
    auto tri = [&](int a, int b, int d) {
        t.insert(t.end(), {std::uint32_t(a), std::uint32_t(b), std::uint32_t(d)});
    };
    for (int s = 0; s < nbLong - 1; ++s) tri(s + 2, s + 1, 0);
    tri(1, nbLong, 0);
    // There are 2 * nbLat rings, so one band fewer. Vertex j lies directly below i on the next
    // ring.
    for (int band = 0; band < 2 * nbLat - 1; ++band) {
        const int base = band * nbLong;
        for (int s = 0; s < nbLong - 1; ++s) {
            const int i = base + s + 1, j = i + nbLong;
            tri(i, i + 1, j + 1);
            tri(i, j + 1, j);
        }
        // Closes the band from its last segment back to its first. For nbLong 12 and band 0 the
        // triangles are 12, 1, 13 and 12, 13, 24.
        const int L = base + nbLong;
        tri(L, base + 1, L + 1);
        tri(L, L + 1, base + 2 * nbLong);
    }
    // The bottom fan counts back from the last vertex. With 98 vertices and nbLong 12, the pole is
    // 97 and its ring is 85 to 96.
    for (int k = 0; k < nbLong - 1; ++k) tri(V - 1, V - 3 - k, V - 2 - k);
    tri(V - 1, V - 2, V - 1 - nbLong);

    for (auto& p : v) {
        // Both remappings shift the axes cyclically, which is a rotation. Swapping just two axes
        // would mirror the capsule and turn its triangles inside out.
        if (direction == 0)
            p = glm::vec3(p.y, p.z, p.x);
        else if (direction == 2)
            p = glm::vec3(p.z, p.x, p.y);
        p += center;
    }
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(t));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace Gorvane::ObjectSlicer::MeshGenerator
