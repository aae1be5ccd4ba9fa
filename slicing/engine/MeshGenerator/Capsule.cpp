/*
 * Builds a closed capsule mesh along y from two poles and stacked rings, then turns it to the
 * requested axis and moves it to the center. A separate test classifies a capsule against a plane
 * from four sample points, without building a mesh.
 */
#include "slicing/engine/MeshGenerator/Capsule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Gorvane::ObjectSlicer::MeshGenerator {

std::shared_ptr<Engine::Mesh> Capsule::Create(float radius, float height, int direction,
                                              const glm::vec3& center, int nbLong, int nbLat) {
    auto mesh = Engine::Mesh::Create("Capsule");
    if (nbLong < 3 || nbLat < 1) {
        // Fewer segments cannot close the surface; an empty mesh is refused by every user.
        return mesh;
    }
    constexpr float PI = 3.14159265358979f;
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below the
    // diameter is clamped to 0, which leaves a sphere of the given radius.
    const float c = std::max(height * 0.5f - radius, 0.f);
    std::vector<glm::vec3> v;
    v.reserve(std::size_t(2 * nbLong * nbLat + 2));
    v.emplace_back(0.f, c + radius, 0.f);
    auto ring = [&](float a, float offset) {
        for (int s = 0; s < nbLong; ++s) {
            const float b = float(s) * 2.f * PI / float(nbLong);
            v.push_back(
                glm::vec3(std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)) *
                    radius +
                glm::vec3(0.f, offset, 0.f));
        }
    };
    for (int r = 1; r <= nbLat; ++r) ring((float(r) * PI / float(nbLat)) * 0.5f, c);
    // Starts at the equator again, so the equator exists twice, at +c and at -c; the band between
    // those two rings is the straight wall.
    for (int r = 0; r < nbLat; ++r) ring((float(r) * PI / float(nbLat)) * 0.5f + PI / 2.f, -c);
    v.emplace_back(0.f, -c - radius, 0.f);
    const int V = int(v.size());

    std::vector<std::uint32_t> t;
    auto tri = [&](int a, int b, int d) {
        t.insert(t.end(), {std::uint32_t(a), std::uint32_t(b), std::uint32_t(d)});
    };
    for (int s = 0; s < nbLong - 1; ++s) tri(s + 2, s + 1, 0);
    tri(1, nbLong, 0);
    // 2 * nbLat rings leave one band fewer between them, 7 for nbLat 4. Vertex 0 is the top pole,
    // hence the + 1 in the indices.
    for (int band = 0; band < 2 * nbLat - 1; ++band) {
        const int base = band * nbLong;
        for (int s = 0; s < nbLong - 1; ++s) {
            const int i = base + s + 1, j = i + nbLong;
            tri(i, i + 1, j + 1);
            tri(i, j + 1, j);
        }
        const int L = base + nbLong;
        tri(L, base + 1, L + 1);
        tri(L, L + 1, base + 2 * nbLong);
    }
    for (int k = 0; k < nbLong - 1; ++k) tri(V - 1, V - 3 - k, V - 2 - k);
    tri(V - 1, V - 2, V - 1 - nbLong);

    // Both swaps are cyclic, so they rotate the shape without mirroring it and the triangle
    // winding is kept.
    for (auto& p : v) {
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

SliceResult Capsule::IntersectsPlane(const Engine::Transform& transform, float radius, float height,
                                     int, const glm::vec3&, const GvPlane& plane) {
    // Counts the samples on the positive side: 4 of 4 is Pos, 0 is Neg, and a mix such as 2 of 4
    // is Sliced.
    int positive = 0, total = 0;
    for (float end : {height * 0.5f, -height * 0.5f}) {
        const glm::vec3 p = transform.TransformPoint(glm::vec3(0.f, end, 0.f));
        for (float side : {1.f, -1.f}) {
            positive += plane.GetSide(p + plane.normal * radius * side);
            ++total;
        }
    }
    if (positive == total) return SliceResult::Pos;
    if (positive == 0) return SliceResult::Neg;
    return SliceResult::Sliced;
}

}  // namespace Gorvane::ObjectSlicer::MeshGenerator
