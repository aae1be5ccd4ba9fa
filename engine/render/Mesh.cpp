/*
 * Stores vertex channels and per-submesh index lists, and derives bounds, normals and tangents
 * from them. Setters replace a whole channel without comparing its length with the others, so a
 * mesh may be inconsistent while it is being built; Validate judges the result afterwards.
 * Accepted changes go through Touch, whose new version makes Validate's cached answer stale.
 * Derived data is not refreshed by itself: set vertices and triangles first, then normals, then
 * tangents, which need both normals and the first UV channel.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/io/Check.h"
#include "engine/io/Log.h"

namespace Engine {

namespace {

// Getters that return references hand these out for a bad index, so they must outlive the call.
const std::vector<glm::vec2> s_noUVs;
const std::vector<std::uint32_t> s_noTriangles;

// Rounds to the nearest step, so 0.5 gives 127.5 and then 128. Bytes that came in through
// SetColors32 come back unchanged from colors32.
std::uint8_t ToByte(float v) {
    v = std::clamp(v, 0.f, 1.f);
    return static_cast<std::uint8_t>(std::lround(v * 255.f));
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Describe(const std::string& meshName) {
    return meshName.empty() ? "Mesh" : "Mesh '" + meshName + "'";
}

// One counter serves all meshes, so two meshes changed separately do not get the same number from
// Touch. Relaxed order is enough because only the uniqueness of the number matters, not the order
// of other memory.
std::atomic<std::uint64_t> s_versions{1};

}  // namespace

void Mesh::Touch() {
    m_version = s_versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_tangents.clear();
    m_colors.clear();
    for (auto& uv : m_uv) uv.clear();
    m_boneWeights.clear();
    m_bindposes.clear();
    // One empty submesh remains, so submesh 0 can be filled straight after a clear. The index
    // format is kept too.
    m_subMeshes.assign(1, {});
    m_bounds = Bounds();
    Touch();
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    m_vertices = std::move(vertices);
    // The format is only ever widened here; a later, smaller vertex list keeps 32-bit indices
    // until SetIndexFormat is called. Bounds are left alone, so call RecalculateBounds if the
    // triangles are not set afterwards with calculateBounds on.
    if (m_vertices.size() > static_cast<std::size_t>(MAX_16BIT_VERTICES)) {
        m_indexFormat = IndexFormat::UInt32;
    }
    Touch();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    m_normals = std::move(normals);
    Touch();
}

void Mesh::SetTangents(std::vector<glm::vec4> tangents) {
    m_tangents = std::move(tangents);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    m_colors = std::move(colors);
    Touch();
}

std::vector<Color32> Mesh::colors32() const {
    std::vector<Color32> out;
    out.reserve(m_colors.size());
    for (const Color& c : m_colors)
        out.push_back({ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
    return out;
}

void Mesh::SetColors32(const std::vector<Color32>& colors) {
    m_colors.clear();
    m_colors.reserve(colors.size());
    for (const Color32& c : colors)
        m_colors.push_back({c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f});
    Touch();
}

const std::vector<glm::vec2>& Mesh::uv(int channel) const {
    ENGINE_FAIL_COND_V_MSG(channel < 0 || channel >= UV_CHANNELS, s_noUVs,
                           "uv: texture channels are 0 to 3");
    return m_uv[channel];
}

void Mesh::SetUVs(int channel, std::vector<glm::vec2> uvs) {
    if (channel < 0 || channel >= UV_CHANNELS) {
        Log::Error(Describe(m_name) + ": texture channel " + std::to_string(channel) +
                   " does not exist (0 to 3)");
        return;
    }
    m_uv[channel] = std::move(uvs);
    Touch();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    m_boneWeights = std::move(weights);
    Touch();
}

void Mesh::SetBindposes(std::vector<glm::mat4> bindposes) {
    m_bindposes = std::move(bindposes);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // Lists below the new count are kept and new ones start empty. With a count of 0, SetTriangles
    // refuses all submesh numbers.
    m_subMeshes.resize(static_cast<std::size_t>(std::max(count, 0)));
    Touch();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    ENGINE_FAIL_COND_V_MSG(subMesh < 0 || subMesh >= subMeshCount(), s_noTriangles,
                           "GetTriangles: submesh " + std::to_string(subMesh) +
                               " does not exist; stay below subMeshCount()");
    return m_subMeshes[static_cast<std::size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles, int subMesh, bool calculateBounds) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::Error(Describe(m_name) + ": submesh " + std::to_string(subMesh) +
                   " does not exist (the mesh has " + std::to_string(subMeshCount()) + ")");
        return;
    }
    m_subMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    Touch();
    if (calculateBounds) RecalculateBounds();
}

void Mesh::SetTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds) {
    std::vector<std::uint32_t> converted(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // A negative index wraps, -1 becoming 4294967295. It is stored without complaint and
        // Validate later reports it as negative.
        converted[i] = static_cast<std::uint32_t>(triangles[i]);
    }
    SetTriangles(std::move(converted), subMesh, calculateBounds);
}

std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(triangleIndexCount()));
    // Lists are joined in submesh order with their indices unchanged, because all submeshes
    // address the same vertices.
    for (const auto& s : m_subMeshes) out.insert(out.end(), s.begin(), s.end());
    return out;
}

int Mesh::triangleIndexCount() const {
    std::size_t n = 0;
    // Counts indices, not triangles: two triangles give 6.
    for (const auto& s : m_subMeshes) n += s.size();
    return static_cast<int>(n);
}

void Mesh::SetIndexFormat(IndexFormat format) {
    // Refusing here keeps the format able to address the vertices already set. The stored indices
    // are 32-bit in either format, so changing it converts nothing.
    if (format == IndexFormat::UInt16 && vertexCount() > MAX_16BIT_VERTICES) {
        Log::Error(Describe(m_name) + ": 16-bit indices cannot address " +
                   std::to_string(vertexCount()) + " vertices; keeping 32-bit indices");
        return;
    }
    m_indexFormat = format;
    Touch();
}

void Mesh::RecalculateBounds() {
    bool any = false;
    glm::vec3 lo{0.f}, hi{0.f};
    for (const glm::vec3& v : m_vertices) {
        // Non-finite vertices are skipped so that one bad point cannot spoil the box. Points
        // (1,5,0) and (3,2,0) give the corners (1,2,0) and (3,5,0); with no usable vertex the
        // bounds stay at their default.
        if (!Finite(v)) continue;
        if (!any) {
            lo = hi = v;
            any = true;
        } else {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    }
    m_bounds = Bounds();
    if (any) m_bounds.SetMinMax(lo, hi);
    Touch();
}

void Mesh::RecalculateNormals() {
    const std::size_t n = m_vertices.size();
    std::vector<glm::vec3> sums(n, glm::vec3(0.f));
    for (const auto& tris : m_subMeshes) {
        // The t + 2 test drops an incomplete triangle at the end of the list: with 7 indices, the
        // last one is ignored.
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            std::uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
            // Indices are not checked when they are set, so this test prevents reads and writes
            // past the arrays.
            if (a >= n || b >= n || c >= n) continue;
            // Clockwise front faces: (b - a) x (c - a) points out of the front.
            glm::vec3 face =
                glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            if (!Finite(face) || glm::dot(face, face) <= 0.f) continue;
            // The cross product is added unnormalised. Its length is twice the triangle's area, so
            // large faces pull a shared vertex's normal harder than small ones.
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (glm::vec3& s : sums) {
        float len = glm::length(s);
        // A vertex that no usable triangle touches, or whose faces cancel out, gets straight up in
        // place of a division by zero.
        s = (len > 0.f && std::isfinite(len)) ? s / len : glm::vec3(0.f, 1.f, 0.f);
    }
    m_normals = std::move(sums);
    Touch();
}

void Mesh::RecalculateTangents() {
    const std::size_t n = m_vertices.size();
    // Without a normal and a first-channel UV for each vertex, nothing changes: old tangents stay
    // and the version is not raised.
    if (m_normals.size() != n || m_uv[0].size() != n) return;
    std::vector<glm::vec3> tan(n, glm::vec3(0.f)), bitan(n, glm::vec3(0.f));
    for (const auto& tris : m_subMeshes) {
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            std::uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
            if (a >= n || b >= n || c >= n) continue;
            glm::vec3 e1 = m_vertices[b] - m_vertices[a], e2 = m_vertices[c] - m_vertices[a];
            glm::vec2 d1 = m_uv[0][b] - m_uv[0][a], d2 = m_uv[0][c] - m_uv[0][a];
            // The determinant is twice the signed area of the triangle in UV space. Near zero the
            // UVs have collapsed to a line or point and give no direction, so the triangle is
            // skipped.
            float det = d1.x * d2.y - d2.x * d1.y;
            if (!std::isfinite(det) || std::abs(det) < 1e-12f) continue;
            float r = 1.f / det;
            // These are the changes in position per unit of u and of v. With e1 = (1,0,0), e2 =
            // (0,1,0), d1 = (2,0) and d2 = (0,1), det is 2, sdir is (0.5,0,0) and tdir is (0,1,0).
            glm::vec3 sdir = (e1 * d2.y - e2 * d1.y) * r;
            glm::vec3 tdir = (e2 * d1.x - e1 * d2.x) * r;
            if (!Finite(sdir) || !Finite(tdir)) continue;
            for (std::uint32_t i : {a, b, c}) {
                tan[i] += sdir;
                bitan[i] += tdir;
            }
        }
    }
    m_tangents.assign(n, glm::vec4(1.f, 0.f, 0.f, 1.f));
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& nrm = m_normals[i];
        // Removes the part along the normal, so the tangent lies in the surface even where
        // neighbouring faces were averaged.
        glm::vec3 t = tan[i] - nrm * glm::dot(nrm, tan[i]);
        float len = glm::length(t);
        // Written as a negated test so that NaN is rejected as well; such vertices keep the
        // default tangent (1,0,0,1).
        if (!(len > 1e-12f) || !std::isfinite(len)) continue;
        t /= len;
        // The sign records whether the UVs are mirrored, so the bitangent can be rebuilt as
        // cross(normal, tangent) * w. For normal (0,0,-1), tangent (1,0,0) and bitangent (0,1,0),
        // the cross product is (0,-1,0) and w is -1.
        float w = glm::dot(glm::cross(nrm, t), bitan[i]) < 0.f ? -1.f : 1.f;
        m_tangents[i] = glm::vec4(t, w);
    }
    Touch();
}

const std::string& Mesh::Validate() const {
    // An unchanged mesh returns its stored answer without a scan. The text is empty for a valid
    // mesh, and the returned reference is rewritten by the next check after a change.
    if (m_validatedVersion == m_version) return m_validation;
    m_validatedVersion = m_version;
    m_validation.clear();
    std::ostringstream why;
    const std::size_t n = m_vertices.size();

    // An empty channel counts as absent and passes. An empty stream means no problem so far, so
    // the first one found is the one reported.
    auto channel = [&](const char* what, std::size_t count) {
        if (count != 0 && count != n && why.tellp() == 0) {
            why << what << " has " << count << " entries for " << n << " vertices";
        }
    };
    channel("normals", m_normals.size());
    channel("tangents", m_tangents.size());
    channel("colors", m_colors.size());
    static const char* const uvNames[UV_CHANNELS] = {"uv", "uv2", "uv3", "uv4"};
    for (int c = 0; c < UV_CHANNELS; ++c) channel(uvNames[c], m_uv[c].size());
    channel("boneWeights", m_boneWeights.size());

    if (why.tellp() == 0) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!Finite(m_vertices[i])) {
                const glm::vec3& v = m_vertices[i];
                why << "vertex " << i << " is not finite (" << v.x << ", " << v.y << ", " << v.z
                    << ")";
                break;
            }
        }
    }
    if (why.tellp() == 0 && m_indexFormat == IndexFormat::UInt16 && n > MAX_16BIT_VERTICES) {
        why << "16-bit indices cannot address " << n << " vertices";
    }
    // The stream test in the loop condition stops at the first faulty submesh, since the inner
    // break leaves only the index loop.
    for (std::size_t s = 0; s < m_subMeshes.size() && why.tellp() == 0; ++s) {
        const auto& tris = m_subMeshes[s];
        if (tris.size() % 3 != 0) {
            why << "submesh " << s << " has " << tris.size() << " indices, not a multiple of 3";
            break;
        }
        for (std::size_t i = 0; i < tris.size(); ++i) {
            if (tris[i] >= n) {
                why << "submesh " << s << " index " << i << " is ";
                // An index above the largest int is taken for a negative one that wrapped in
                // SetTriangles, which reads better than a number in the billions.
                if (tris[i] > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
                    why << "negative";
                } else {
                    why << tris[i] << ", out of range for " << n << " vertices";
                }
                break;
            }
        }
    }
    if (why.tellp() == 0) {
        for (std::size_t i = 0; i < m_boneWeights.size(); ++i) {
            const BoneWeight& w = m_boneWeights[i];
            int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
            float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
            for (int k = 0; k < 4; ++k) {
                if (idx[k] < 0 || !std::isfinite(wt[k])) {
                    why << "bone weight " << i
                        << " has a negative bone index or a non-finite weight";
                    break;
                }
            }
            // The break above leaves only the four-influence loop; this one ends the scan, so a
            // single vertex is named.
            if (why.tellp() != 0) break;
        }
    }
    m_validation = why.str();
    return m_validation;
}

}  // namespace Engine
