#pragma once
// A mesh built and edited at run time: per-vertex channels, submesh triangle lists and bounds.
// Meshes are shared assets held by std::shared_ptr (a MeshFilter's shared mesh, a collider's
// mesh); editing one changes every user of it.
//
// Channels other than the positions are either absent (empty) or hold exactly one entry per
// vertex. Setters store what they are given, so channels may be set in any order; Validate()
// tells whether the whole is drawable, and the renderer uploads only meshes that pass it, with
// the reason logged once per change. Floating-point and byte colours are one channel seen two
// ways: setting either replaces the colours.
//
// Triangle indices are stored as 32-bit values; indexFormat() is what an upload uses. It
// switches to 32 bits by itself once the mesh has more than 65535 vertices.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

namespace Engine {

/// Up to four bone influences of one vertex.
struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0.f, weight1 = 0.f, weight2 = 0.f, weight3 = 0.f;
    bool operator==(const BoneWeight&) const = default;
};

enum class IndexFormat { UInt16, UInt32 };

class Mesh {
public:
    /// Largest vertex count 16-bit indices can address.
    static constexpr int MAX_16BIT_VERTICES = 65535;
    static constexpr int UV_CHANNELS = 4;

    Mesh() = default;
    explicit Mesh(std::string name) : m_name(std::move(name)) {}
    /// A deep copy (an instance of a shared mesh).
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    static std::shared_ptr<Mesh> Create(std::string name = {}) {
        return std::make_shared<Mesh>(std::move(name));
    }
    std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    /// Removes every channel, triangle and submesh (one empty submesh stays) and the bounds.
    void Clear();

    int vertexCount() const { return static_cast<int>(m_vertices.size()); }

    const std::vector<glm::vec3>& vertices() const { return m_vertices; }
    void SetVertices(std::vector<glm::vec3> vertices);
    const std::vector<glm::vec3>& normals() const { return m_normals; }
    void SetNormals(std::vector<glm::vec3> normals);
    /// Tangent direction in xyz, handedness (+1 or -1) in w.
    const std::vector<glm::vec4>& tangents() const { return m_tangents; }
    void SetTangents(std::vector<glm::vec4> tangents);
    const std::vector<Color>& colors() const { return m_colors; }
    void SetColors(std::vector<Color> colors);
    /// The colours in byte form (rounded, clamped to [0, 1] first).
    std::vector<Color32> colors32() const;
    void SetColors32(const std::vector<Color32>& colors);
    /// Texture coordinates of channel 0..3; an unknown channel reads empty.
    const std::vector<glm::vec2>& uv(int channel = 0) const;
    /// Sets channel 0..3; another channel is refused with an error in the log.
    void SetUVs(int channel, std::vector<glm::vec2> uvs);
    const std::vector<BoneWeight>& boneWeights() const { return m_boneWeights; }
    void SetBoneWeights(std::vector<BoneWeight> weights);
    const std::vector<glm::mat4>& bindposes() const { return m_bindposes; }
    void SetBindposes(std::vector<glm::mat4> bindposes);

    // Submeshes.
    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    /// Grows with empty submeshes or drops the last ones; at least 0.
    void SetSubMeshCount(int count);
    /// The triangle list of one submesh: three vertex indices per triangle, clockwise seen
    /// from the front. Empty for an unknown submesh.
    const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;
    /// Replaces one submesh's triangles (an unknown submesh is refused with an error in the
    /// log); recomputes the bounds when asked.
    void SetTriangles(std::vector<std::uint32_t> triangles, int subMesh,
                      bool calculateBounds = true);
    /// For int lists (the slicing code's form); a negative index fails validation.
    void SetTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds = true);
    /// Every submesh's triangles in order.
    std::vector<std::uint32_t> triangles() const;
    /// Replaces everything with one submesh.
    void SetTriangles(std::vector<std::uint32_t> triangles) {
        SetSubMeshCount(1);
        SetTriangles(std::move(triangles), 0);
    }
    int triangleIndexCount() const;

    IndexFormat indexFormat() const { return m_indexFormat; }
    /// Asking for 16 bits on a mesh of more than 65535 vertices keeps 32 bits (logged).
    void SetIndexFormat(IndexFormat format);

    // Bounds, in the mesh's local space.
    const Bounds& bounds() const { return m_bounds; }
    void SetBounds(const Bounds& bounds) {
        m_bounds = bounds;
        Touch();
    }
    /// The box of every finite vertex (zero when there is none).
    void RecalculateBounds();
    /// Area-weighted face normals summed per vertex; a vertex no usable triangle touches gets
    /// (0, 1, 0). Degenerate triangles and out-of-range indices are skipped, so the result is
    /// never NaN.
    void RecalculateNormals();
    /// Tangents from the normals and texture channel 0 (needs both; else does nothing).
    void RecalculateTangents();

    /// Empty when the mesh can be drawn; else the first problem found, e.g. "normals has 3
    /// entries for 4 vertices". Cached until the next change.
    const std::string& Validate() const;
    bool IsValid() const { return Validate().empty(); }

    /// Changes with every edit, to a value no other edit of any mesh had; a copy keeps its
    /// original's until edited. Back ends re-upload when it moved.
    std::uint64_t version() const { return m_version; }

private:
    void Touch();

    std::string m_name;
    std::vector<glm::vec3> m_vertices;
    std::vector<glm::vec3> m_normals;
    std::vector<glm::vec4> m_tangents;
    std::vector<Color> m_colors;
    std::vector<glm::vec2> m_uv[UV_CHANNELS];
    std::vector<BoneWeight> m_boneWeights;
    std::vector<glm::mat4> m_bindposes;
    std::vector<std::vector<std::uint32_t>> m_subMeshes{1};
    IndexFormat m_indexFormat = IndexFormat::UInt16;
    Bounds m_bounds;
    std::uint64_t m_version = 0;

    mutable std::uint64_t m_validatedVersion = ~std::uint64_t(0);
    mutable std::string m_validation;
};

}  // namespace Engine
