/*
 * Generates the primitive meshes in code. Each shape function works out vertices with normals and
 * texture coordinates, adds them to a Builder, and ends in Finish, which moves them into a new
 * Mesh. Round shapes describe a profile of rings that Lathe sweeps around Y; the flat-faced ones
 * add their corners directly. Builder's Triangle settles the winding from the normals, so these
 * must be right before triangles are added. Shared keeps one mesh per type for the whole program,
 * while Create makes a new one each time.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace Engine {

namespace {

constexpr float PI = 3.14159265358979323846f;

/// Collects vertices and triangles; every triangle is wound so that it faces the way its
/// vertices' normals point (clockwise seen from that side).
struct Builder {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // face is as long as twice the triangle's area, and this tests its square, so a length up
        // to 1e-10 is dropped.
        if (glm::dot(face, face) <= 1e-20f) return;  // collapsed at a pole
        glm::vec3 facing = normals[a] + normals[b] + normals[c];
        // Callers need not order the corners. For the unit Quad, (-0.5, -0.5), (0.5, -0.5), (0.5,
        // 0.5) gives face (0, 0, 1) against facing (0, 0, -3); the dot product is -3, so b and c
        // swap.
        if (glm::dot(face, facing) < 0.f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    /// a-b on one row, c-d the next row, same columns.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Both halves share the diagonal a-d. On a pole row a and b coincide (or c and d on the
        // last one), so one half collapses and Triangle drops it.
        Triangle(a, b, d);
        Triangle(a, d, c);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = Mesh::Create(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(0, std::move(uvs));
        mesh->SetTriangles(std::move(indices));
        // Needs the normals and texture channel 0 set above; any earlier it would do nothing.
        mesh->RecalculateTangents();
        mesh->RecalculateBounds();
        return mesh;
    }
};

/// Rings of vertices around Y: ring r has centre height `ys[r]`, radius `radii[r]` and normals
/// pointing from `normalCentres[r]`; quads join consecutive rings.
void Lathe(Builder& b, int segments, const std::vector<float>& ys, const std::vector<float>& radii,
           const std::vector<float>& normalCentres, const std::vector<float>& vs) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.positions.size());
    // The first column is repeated at the end: same place, but u is 1 instead of 0, so the texture
    // does not run backwards across the last segment.
    const int ringSize = segments + 1;
    for (std::size_t r = 0; r < ys.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.f * PI * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 dir(std::cos(phi), 0.f, std::sin(phi));
            glm::vec3 p = dir * radii[r] + glm::vec3(0.f, ys[r], 0.f);
            glm::vec3 n = p - glm::vec3(0.f, normalCentres[r], 0.f);
            float len = glm::length(n);
            n = len > 1e-6f ? n / len : glm::vec3(0.f, ys[r] >= normalCentres[r] ? 1.f : -1.f, 0.f);
            // On the axis the normal is exactly vertical: up when the ring is at or above its
            // centre, else down.
            if (radii[r] <= 0.f) n = glm::vec3(0.f, ys[r] >= normalCentres[r] ? 1.f : -1.f, 0.f);
            b.Add(p, n, {static_cast<float>(s) / static_cast<float>(segments), vs[r]});
        }
    }
    for (std::size_t r = 0; r + 1 < ys.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 24 segments and first 0, ring 1 and column 2 give a = 1 * 25 + 2 = 27 and c =
            // 52, the same column one ring on.
            std::uint32_t a = first + static_cast<std::uint32_t>(r * ringSize + s);
            std::uint32_t c = a + static_cast<std::uint32_t>(ringSize);
            b.Quad(a, a + 1, c, c + 1);
        }
    }
}

/// A flat disc at height y facing `up` (+1) or down (-1): a centre and a ring.
void Disc(Builder& b, int segments, float radius, float y, float up) {
    glm::vec3 n(0.f, up, 0.f);
    std::uint32_t centre = b.Add({0.f, y, 0.f}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float phi = 2.f * PI * static_cast<float>(s) / static_cast<float>(segments);
        glm::vec3 dir(std::cos(phi), 0.f, std::sin(phi));
        b.Add(dir * radius + glm::vec3(0.f, y, 0.f), n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
        // The same corner order serves both facings, since Triangle turns it to match n.
        b.Triangle(centre, first + static_cast<std::uint32_t>(s),
                   first + static_cast<std::uint32_t>(s + 1));
    }
}

}  // namespace

std::shared_ptr<Mesh> MeshPrimitives::Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
    }
    return Cube();
}

std::shared_ptr<Mesh> MeshPrimitives::Shared(PrimitiveType type) {
    static std::map<PrimitiveType, std::shared_ptr<Mesh>> s_shared;
    auto& slot = s_shared[type];
    if (!slot) slot = Create(type);
    return slot;
}

std::optional<PrimitiveType> MeshPrimitives::FromName(const std::string& name) {
    // A new primitive must be added here as well as to the switches in Create and Name, or its
    // name is not found.
    static const std::array<PrimitiveType, 6> all = {
        PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
        PrimitiveType::Cube,   PrimitiveType::Plane,   PrimitiveType::Quad};
    for (PrimitiveType t : all) {
        if (name == Name(t)) return t;
    }
    return std::nullopt;
}

const char* MeshPrimitives::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    return "Cube";
}

std::shared_ptr<Mesh> MeshPrimitives::Cube(const glm::vec3& size) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{0, 0, 1},  {0, 0, -1}, {1, 0, 0},
                                  {-1, 0, 0}, {0, 1, 0},  {0, -1, 0}};
    // Each face gets its own four corners, 24 in all, because a shared corner could hold just one
    // normal.
    for (const glm::vec3& n : normals) {
        // The texture's up on a side face is +Y; on the top and bottom faces it is +Z.
        glm::vec3 up =
            std::abs(n.y) > 0.5f ? glm::vec3(0, 0, n.y > 0 ? 1.f : -1.f) : glm::vec3(0, 1, 0);
        glm::vec3 right = glm::cross(up, -n);  // the viewer's right when facing the face
        // Products are per component: size (2, 4, 6) gives h = (1, 2, 3), so the +X face has c =
        // (1, 0, 0), u = (0, 0, 3) and v = (0, 2, 0).
        glm::vec3 c = n * h;
        glm::vec3 u = right * h, v = up * h;
        std::uint32_t i00 = b.Add(c - u - v, n, {0, 0});
        std::uint32_t i10 = b.Add(c + u - v, n, {1, 0});
        std::uint32_t i01 = b.Add(c - u + v, n, {0, 1});
        std::uint32_t i11 = b.Add(c + u + v, n, {1, 1});
        b.Quad(i00, i10, i01, i11);
    }
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> MeshPrimitives::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<float> ys, radii, centres, vs;
    for (int r = 0; r <= rings; ++r) {
        float theta = PI * static_cast<float>(r) / static_cast<float>(rings);
        ys.push_back(radius * std::cos(theta));
        // The poles are set to exactly 0 because the sine of the rounded PI is not, and Lathe's
        // axis case and Triangle's collapse test rely on it.
        radii.push_back(r == 0 || r == rings ? 0.f : radius * std::sin(theta));
        centres.push_back(0.f);
        vs.push_back(1.f - static_cast<float>(r) / static_cast<float>(rings));
    }
    Builder b;
    Lathe(b, segments, ys, radii, centres, vs);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshPrimitives::Capsule(float radius, float height, int segments,
                                              int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // A height below 2 x radius is raised, so half cannot go negative and push the caps past each
    // other.
    height = std::max(height, 2.f * radius);
    const float half = height * 0.5f - radius;  // centre height of each cap's sphere
    std::vector<float> ys, radii, centres, vs;
    auto ring = [&](float theta, float centre) {
        float y = centre + radius * std::cos(theta);
        ys.push_back(y);
        float r = radius * std::sin(theta);
        // The abs matters, as the sine of the rounded PI can fall just below 0 at the bottom pole.
        radii.push_back(std::abs(r) < 1e-6f ? 0.f : r);
        centres.push_back(centre);
        // v follows height, not ring number, so the texture is not stretched along the side: with
        // the defaults the cap equators get 0.75 and 0.25.
        vs.push_back(height > 0.f ? (y + height * 0.5f) / height : 0.5f);
    };
    for (int r = 0; r <= capRings; ++r)
        ring(0.5f * PI * static_cast<float>(r) / static_cast<float>(capRings), half);
    // The equator is emitted again, now at -half; the quads Lathe puts between the two equator
    // rings are the straight side.
    for (int r = 0; r <= capRings; ++r) {
        ring(0.5f * PI + 0.5f * PI * static_cast<float>(r) / static_cast<float>(capRings), -half);
    }
    Builder b;
    Lathe(b, segments, ys, radii, centres, vs);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Builder b;
    // Side normals point straight out: their centre is at the ring's own height.
    Lathe(b, segments, {h, -h}, {radius, radius}, {h, -h}, {1.f, 0.f});
    // Discs bring their own rim vertices, so the edge stays sharp: the side's normals there point
    // outwards, these up or down.
    Disc(b, segments, radius, h, 1.f);
    Disc(b, segments, radius, -h, -1.f);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshPrimitives::Plane(float size, int cells) {
    cells = std::max(cells, 1);
    Builder b;
    const glm::vec3 n(0, 1, 0);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            float fx = static_cast<float>(x) / static_cast<float>(cells);
            float fz = static_cast<float>(z) / static_cast<float>(cells);
            // Both coordinates run against the axes: the corner at -X, -Z gets (1, 1) and the one
            // at +X, +Z gets (0, 0).
            b.Add({(fx - 0.5f) * size, 0.f, (fz - 0.5f) * size}, n, {1.f - fx, 1.f - fz});
        }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(cells + 1);
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // With 10 cells a row has 11 vertices, so cell x = 3, z = 2 starts at 2 * 11 + 3 = 25
            // and its next row at 36.
            std::uint32_t a = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            b.Quad(a, a + 1, a + row, a + row + 1);
        }
    }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> MeshPrimitives::Quad(const glm::vec2& size) {
    Builder b;
    const glm::vec3 n(0, 0, -1);
    glm::vec2 h = size * 0.5f;
    std::uint32_t i00 = b.Add({-h.x, -h.y, 0}, n, {0, 0});
    std::uint32_t i10 = b.Add({h.x, -h.y, 0}, n, {1, 0});
    std::uint32_t i01 = b.Add({-h.x, h.y, 0}, n, {0, 1});
    std::uint32_t i11 = b.Add({h.x, h.y, 0}, n, {1, 1});
    b.Quad(i00, i10, i01, i11);
    return b.Finish("Quad");
}

}  // namespace Engine
