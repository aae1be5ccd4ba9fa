#pragma once
// Seeded, generated meshes for the slicing tests and benchmarks: closed solids with flat faces,
// curved faces, UV seams (duplicated vertices at equal positions), holes and concave outlines.
// Header-only so the benchmarks can use them without the test library.

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "slicing/GvMeshData.h"

namespace SliceTestMeshes {

using Gorvane::ObjectSlicer::GvBoneWeight;
using Gorvane::ObjectSlicer::GvMeshData;

inline constexpr float PI = 3.14159265358979f;

/// Signed volume of a closed mesh (positive when its faces point outwards).
inline double SignedVolume(const GvMeshData& m) {
    double v = 0;
    for (const auto& sub : m.SubMeshes) {
        for (std::size_t k = 0; k + 2 < sub.size(); k += 3) {
            const glm::dvec3 a = m.Vertices[std::size_t(sub[k])],
                             b = m.Vertices[std::size_t(sub[k + 1])],
                             c = m.Vertices[std::size_t(sub[k + 2])];
            v += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    }
    return v;
}

/// Turns every triangle when the mesh's faces point inwards.
inline GvMeshData Outward(GvMeshData m) {
    if (SignedVolume(m) < 0) {
        for (auto& sub : m.SubMeshes) {
            for (std::size_t k = 0; k + 2 < sub.size(); k += 3) std::swap(sub[k + 1], sub[k + 2]);
        }
    }
    return m;
}

/// Appends a quad (a, b, c, d counter-clockwise seen from outside) with its own four vertices.
inline void AddQuad(GvMeshData& m, std::vector<std::int32_t>& tris, glm::vec3 a, glm::vec3 b,
                    glm::vec3 c, glm::vec3 d) {
    const std::int32_t base = m.VertexCount();
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (const glm::vec3& p : {a, b, c, d}) {
        m.Vertices.push_back(p);
        m.Normals->push_back(n);
    }
    m.UV->insert(m.UV->end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

inline GvMeshData Empty() {
    GvMeshData m;
    m.Normals.emplace();
    m.UV.emplace();
    return m;
}

/// A box from `lo` to `hi` whose every face is an n x n grid with its own vertices.
inline GvMeshData SubdividedBox(int n, glm::vec3 lo = glm::vec3(-1), glm::vec3 hi = glm::vec3(1)) {
    GvMeshData m = Empty();
    m.SubMeshes.emplace_back();
    auto& tris = m.SubMeshes[0];
    const glm::vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    // Each face: centre direction, and two in-plane axes with u x v = outward normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& f : faces) {
        const glm::vec3 nrm = f[0], u = f[1], v = f[2];
        const std::int32_t base = m.VertexCount();
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i) {
                const float s = -1.0f + 2.0f * float(i) / float(n),
                            t = -1.0f + 2.0f * float(j) / float(n);
                m.Vertices.push_back(c + (nrm + u * s + v * t) * h);
                m.Normals->push_back(nrm);
                m.UV->push_back({float(i) / float(n), float(j) / float(n)});
            }
        }
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const std::int32_t a = base + j * (n + 1) + i, b = a + 1, d = a + (n + 1),
                                   e = d + 1;
                tris.insert(tris.end(), {a, b, e, a, e, d});
            }
        }
    }
    return m;
}

inline GvMeshData Cube() {
    return SubdividedBox(1, glm::vec3(-0.5f), glm::vec3(0.5f));
}

/// Icosphere of radius r with shared vertices (no seams), `level` subdivisions.
inline GvMeshData Icosphere(int level, float r = 1.0f) {
    GvMeshData m = Empty();
    const float t = 1.618034f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : v) p = glm::normalize(p);
    std::vector<std::int32_t> f = {0, 11, 5, 0, 5,  1,  0,  1,  7,  0,  7, 10, 0, 10, 11,
                                   1, 5,  9, 5, 11, 4,  11, 10, 2,  10, 7, 6,  7, 1,  8,
                                   3, 9,  4, 3, 4,  2,  3,  2,  6,  3,  6, 8,  3, 8,  9,
                                   4, 9,  5, 2, 4,  11, 6,  2,  10, 8,  6, 7,  9, 8,  1};
    for (int l = 0; l < level; ++l) {
        std::map<std::pair<int, int>, int> mid;
        auto middle = [&](int a, int b) {
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[std::size_t(a)] + v[std::size_t(b)]));
            return mid[key] = int(v.size()) - 1;
        };
        std::vector<std::int32_t> g;
        for (std::size_t k = 0; k < f.size(); k += 3) {
            const int a = f[k], b = f[k + 1], c = f[k + 2];
            const int ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            g.insert(g.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        f = std::move(g);
    }
    for (const auto& p : v) {
        m.Vertices.push_back(p * r);
        m.Normals->push_back(p);
        m.UV->push_back({0.5f + std::atan2(p.z, p.x) / (2 * PI), 0.5f + std::asin(p.y) / PI});
    }
    m.SubMeshes.push_back(std::move(f));
    return Outward(std::move(m));
}

/// UV sphere: the seam column and the pole rows duplicate vertices at equal positions.
inline GvMeshData UvSphere(int segments, int rings, float r = 1.0f) {
    GvMeshData m = Empty();
    m.SubMeshes.emplace_back();
    for (int j = 0; j <= rings; ++j) {
        const float phi = PI * float(j) / float(rings);
        for (int i = 0; i <= segments; ++i) {
            const float th = 2 * PI * float(i) / float(segments);
            // Exactly equal positions on the seam, so the duplicates really coincide.
            const float thw = i == segments ? 0.0f : th;
            const glm::vec3 p(std::sin(phi) * std::cos(thw), std::cos(phi),
                              std::sin(phi) * std::sin(thw));
            m.Vertices.push_back(j == 0       ? glm::vec3(0, r, 0)
                                 : j == rings ? glm::vec3(0, -r, 0)
                                              : p * r);
            m.Normals->push_back(j == 0       ? glm::vec3(0, 1, 0)
                                 : j == rings ? glm::vec3(0, -1, 0)
                                              : p);
            m.UV->push_back({float(i) / float(segments), float(j) / float(rings)});
        }
    }
    auto& tris = m.SubMeshes[0];
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            const std::int32_t a = j * (segments + 1) + i, b = a + 1, c = a + segments + 1,
                               d = c + 1;
            if (j != 0) tris.insert(tris.end(), {a, b, c});
            if (j != rings - 1) tris.insert(tris.end(), {b, d, c});
        }
    }
    return Outward(std::move(m));
}

/// Torus around the y axis: major radius R, minor radius r; seams duplicate vertices.
inline GvMeshData Torus(int major, int minor, float R = 1.0f, float r = 0.35f) {
    GvMeshData m = Empty();
    m.SubMeshes.emplace_back();
    for (int j = 0; j <= major; ++j) {
        const float a = 2 * PI * float(j % major) / float(major);
        for (int i = 0; i <= minor; ++i) {
            const float b = 2 * PI * float(i % minor) / float(minor);
            const glm::vec3 dir(std::cos(a), 0, std::sin(a));
            const glm::vec3 n = dir * std::cos(b) + glm::vec3(0, std::sin(b), 0);
            m.Vertices.push_back(dir * R + n * r);
            m.Normals->push_back(n);
            m.UV->push_back({float(j) / float(major), float(i) / float(minor)});
        }
    }
    auto& tris = m.SubMeshes[0];
    for (int j = 0; j < major; ++j) {
        for (int i = 0; i < minor; ++i) {
            const std::int32_t a = j * (minor + 1) + i, b = a + 1, c = a + minor + 1, d = c + 1;
            tris.insert(tris.end(), {a, b, d, a, d, c});
        }
    }
    return Outward(std::move(m));
}

/// A ring (a thick tube around the y axis): outer radius R, inner radius r, height h, `segments`
/// flat quads around on each of its four faces (eight triangles per segment).
inline GvMeshData Ring(int segments, float R = 1.0f, float r = 0.6f, float h = 1.0f) {
    GvMeshData m = Empty();
    m.SubMeshes.emplace_back();
    auto& tris = m.SubMeshes[0];
    auto at = [&](int i, float radius, float y) {
        const float a = 2 * PI * float(i % segments) / float(segments);
        return glm::vec3(std::cos(a) * radius, y, std::sin(a) * radius);
    };
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 ob0 = at(i, R, -h / 2), ob1 = at(i + 1, R, -h / 2);
        const glm::vec3 ot0 = at(i, R, h / 2), ot1 = at(i + 1, R, h / 2);
        const glm::vec3 ib0 = at(i, r, -h / 2), ib1 = at(i + 1, r, -h / 2);
        const glm::vec3 it0 = at(i, r, h / 2), it1 = at(i + 1, r, h / 2);
        AddQuad(m, tris, ob0, ot0, ot1, ob1);  // outer wall
        AddQuad(m, tris, ib1, it1, it0, ib0);  // inner wall
        AddQuad(m, tris, ot0, it0, it1, ot1);  // top
        AddQuad(m, tris, ib0, ob0, ob1, ib1);  // bottom
    }
    return Outward(std::move(m));
}

/// Extrudes a counter-clockwise outline (seen from +y) that is star-shaped around `centre`
/// between y = -h and y = +h; side faces are flat quads.
inline GvMeshData Prism(const std::vector<glm::vec2>& outline, glm::vec2 centre, float h = 0.5f) {
    GvMeshData m = Empty();
    m.SubMeshes.emplace_back();
    auto& tris = m.SubMeshes[0];
    const std::size_t n = outline.size();
    for (int top = 0; top < 2; ++top) {
        const float y = top ? h : -h;
        const std::int32_t base = m.VertexCount();
        m.Vertices.push_back({centre.x, y, centre.y});
        for (const auto& p : outline) m.Vertices.push_back({p.x, y, p.y});
        for (std::size_t i = 0; i <= n; ++i) {
            m.Normals->push_back({0, top ? 1.0f : -1.0f, 0});
            m.UV->push_back(i == 0 ? centre : outline[i - 1]);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t a = base + 1 + std::int32_t(i),
                               b = base + 1 + std::int32_t((i + 1) % n);
            // Seen from +y the outline is counter-clockwise in (x, z) with z down the page, so the
            // top face uses (centre, b, a) and the bottom one (centre, a, b).
            if (top)
                tris.insert(tris.end(), {base, b, a});
            else
                tris.insert(tris.end(), {base, a, b});
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 p = outline[i], q = outline[(i + 1) % n];
        AddQuad(m, tris, {p.x, -h, p.y}, {p.x, h, p.y}, {q.x, h, q.y}, {q.x, -h, q.y});
    }
    return m;
}

inline GvMeshData LPrism() {
    return Prism({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {0.5f, 0.5f});
}

inline GvMeshData StarPrism(int points = 5) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = PI * float(i) / float(points);
        const float r = i % 2 == 0 ? 1.0f : 0.4f;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return Prism(outline, {0, 0});
}

/// Spreads the triangles of submesh 0 over `count` submeshes in runs (neighbouring triangles
/// mostly share a submesh, like material regions).
inline GvMeshData SplitSubMeshes(GvMeshData m, int count) {
    std::vector<std::int32_t> all = std::move(m.SubMeshes[0]);
    m.SubMeshes.assign(std::size_t(count), {});
    const std::size_t tris = all.size() / 3,
                      run = std::max<std::size_t>(1, tris / std::size_t(count * 3));
    for (std::size_t k = 0; k < tris; ++k) {
        auto& dst = m.SubMeshes[(k / run) % std::size_t(count)];
        dst.insert(dst.end(), all.begin() + std::ptrdiff_t(3 * k),
                   all.begin() + std::ptrdiff_t(3 * k + 3));
    }
    auto mats = std::make_shared<std::vector<Gorvane::ObjectSlicer::GvMaterialId>>();
    for (int i = 0; i < count; ++i) mats->push_back({std::uint64_t(100 + i)});
    m.Materials = mats;
    return m;
}

/// The same solid with every triangle on its own three vertices (as faceted or UV-seamed models
/// are stored): every position is shared by several vertex indices.
inline GvMeshData SplitVertices(const GvMeshData& m) {
    GvMeshData out;
    if (m.Normals) out.Normals.emplace();
    if (m.UV) out.UV.emplace();
    out.Materials = m.Materials;
    for (const auto& sub : m.SubMeshes) {
        auto& dst = out.SubMeshes.emplace_back();
        for (std::size_t k = 0; k + 2 < sub.size(); k += 3) {
            const std::size_t a = std::size_t(sub[k]), b = std::size_t(sub[k + 1]),
                              c = std::size_t(sub[k + 2]);
            // Faceted: each triangle carries its own face normal.
            const glm::vec3 f =
                glm::cross(m.Vertices[b] - m.Vertices[a], m.Vertices[c] - m.Vertices[a]);
            const glm::vec3 n = glm::length(f) > 0 ? glm::normalize(f) : glm::vec3(0, 1, 0);
            for (std::size_t v : {a, b, c}) {
                dst.push_back(out.VertexCount());
                out.Vertices.push_back(m.Vertices[v]);
                if (out.Normals) out.Normals->push_back(n);
                if (out.UV) out.UV->push_back((*m.UV)[v]);
            }
        }
    }
    return out;
}

/// The same solid with every position on one vertex (the first vertex's normal and UV kept):
/// triangles that meet share their vertex indices.
inline GvMeshData Welded(const GvMeshData& m) {
    GvMeshData out;
    out.Normals.emplace();
    out.UV.emplace();
    out.Materials = m.Materials;
    std::map<std::tuple<float, float, float>, std::int32_t> index;
    for (const auto& sub : m.SubMeshes) {
        auto& dst = out.SubMeshes.emplace_back();
        for (std::int32_t v : sub) {
            const glm::vec3 p = m.Vertices[std::size_t(v)];
            const auto [it, added] = index.try_emplace({p.x, p.y, p.z}, out.VertexCount());
            if (added) {
                out.Vertices.push_back(p);
                out.Normals->push_back(m.Normals ? (*m.Normals)[std::size_t(v)]
                                                 : glm::vec3(0, 1, 0));
                out.UV->push_back(m.UV ? (*m.UV)[std::size_t(v)] : glm::vec2(0.0f));
            }
            dst.push_back(it->second);
        }
    }
    return out;
}

/// The same mesh scaled by `s` about the origin.
inline GvMeshData Scaled(GvMeshData m, float s) {
    for (auto& p : m.Vertices) p *= s;
    return m;
}

/// Fills every remaining channel with seeded values (colours, secondary UVs, tangents, bones).
inline void AddAllChannels(GvMeshData& m, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const std::size_t n = m.Vertices.size();
    if (!m.Normals) {
        m.Normals.emplace();
        for (const auto& p : m.Vertices)
            m.Normals->push_back(glm::length(p) > 0 ? glm::normalize(p) : glm::vec3(0, 1, 0));
    }
    if (!m.UV) m.UV.emplace(n, glm::vec2(0.0f));
    m.Colors.emplace();
    m.Colors32.emplace();
    m.UV2.emplace();
    m.UV3.emplace();
    m.UV4.emplace();
    m.Tangents.emplace();
    m.BoneWeights.emplace();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec4 c(u(rng), u(rng), u(rng), 1.0f);
        m.Colors->push_back(c);
        m.Colors32->push_back(glm::u8vec4(c * 255.0f));
        m.UV2->push_back({u(rng), u(rng)});
        m.UV3->push_back({u(rng), u(rng)});
        m.UV4->push_back({u(rng), u(rng)});
        const glm::vec3 nrm = (*m.Normals)[i];
        glm::vec3 t = glm::cross(nrm, glm::vec3(0.3f, 1.0f, 0.2f));
        t = glm::length(t) > 0 ? glm::normalize(t) : glm::vec3(1, 0, 0);
        m.Tangents->push_back(glm::vec4(t, 1.0f));
        GvBoneWeight bw;
        const float w0 = 0.5f + 0.5f * u(rng);
        bw.boneIndex[0] = int(rng() % 8);
        bw.weight[0] = w0;
        bw.boneIndex[1] = int(rng() % 8);
        bw.weight[1] = 1.0f - w0;
        m.BoneWeights->push_back(bw);
    }
    m.Bindposes.emplace(8, glm::mat4(1.0f));
}

}  // namespace SliceTestMeshes
