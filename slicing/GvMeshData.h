#pragma once
// An editable copy of one mesh with every vertex channel as a list. Plain data: no engine object,
// so a worker thread can cut it. Conversion from and to the engine's run-time mesh lives with the
// slice pipeline; this type only needs to be easy to fill.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Gorvane::ObjectSlicer {

/// Four (bone index, weight) slots of one skinned vertex.
struct GvBoneWeight {
    std::int32_t boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    bool operator==(const GvBoneWeight& o) const {
        for (int i = 0; i < 4; ++i) {
            if (boneIndex[i] != o.boneIndex[i] || weight[i] != o.weight[i]) return false;
        }
        return true;
    }
};

/// Opaque material handle. The slicing core only passes materials along; the engine side decides
/// what the value means (a resource id, a pointer value). 0 means none.
struct GvMaterialId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const GvMaterialId&) const = default;
};

/// A material list is shared between the two halves of a cut and never written: a changed list is
/// always a new one.
using GvMaterialList = std::shared_ptr<const std::vector<GvMaterialId>>;

class GvMeshData {
public:
    std::vector<glm::vec3> Vertices;  ///< local positions; always present
    std::optional<std::vector<glm::vec3>> Normals;
    std::optional<std::vector<glm::vec4>> Colors;      ///< RGBA, floats
    std::optional<std::vector<glm::u8vec4>> Colors32;  ///< RGBA, bytes
    std::optional<std::vector<glm::vec2>> UV;
    std::optional<std::vector<glm::vec2>> UV2;
    std::optional<std::vector<glm::vec2>> UV3;
    std::optional<std::vector<glm::vec2>> UV4;
    std::optional<std::vector<glm::vec4>> Tangents;  ///< xyz direction, w handedness (+1 or -1)
    std::optional<std::vector<GvBoneWeight>> BoneWeights;
    std::optional<std::vector<glm::mat4>> Bindposes;
    std::vector<std::vector<std::int32_t>>
        SubMeshes;             ///< three indices per triangle, winding order
    GvMaterialList Materials;  ///< one per submesh; may be absent

    GvMeshData() = default;

    bool NormalsExists() const { return Normals.has_value(); }
    bool ColorsExists() const { return Colors.has_value(); }
    bool Colors32Exists() const { return Colors32.has_value(); }
    bool UVExists() const { return UV.has_value(); }
    bool UV2Exists() const { return UV2.has_value(); }
    bool UV3Exists() const { return UV3.has_value(); }
    bool UV4Exists() const { return UV4.has_value(); }
    bool TangentsExists() const { return Tangents.has_value(); }
    bool BoneWeightsExists() const { return BoneWeights.has_value(); }
    bool MaterialsExists() const { return Materials != nullptr; }

    int VertexCount() const { return int(Vertices.size()); }
    int TriangleCount() const;

    /// Makes every channel that came back empty absent, and an empty bind-pose array absent, as the
    /// copy from an engine mesh does. `Vertices` stays present even when empty.
    void DropEmptyChannels();

    /// Empty when the invariants hold (every present channel as long as `Vertices`, no present
    /// channel empty, every index of every submesh inside `Vertices`); otherwise what is wrong,
    /// naming the channel or submesh.
    std::string Validate() const;
    /// The channel part of `Validate` only (constant time).
    std::string ValidateChannels() const;

    /// Calls `f(channel)` for every present per-vertex channel other than `Vertices`.
    template <class F>
    void ForEachChannel(F&& f) {
        if (Normals) f(*Normals);
        if (Colors) f(*Colors);
        if (Colors32) f(*Colors32);
        if (UV) f(*UV);
        if (UV2) f(*UV2);
        if (UV3) f(*UV3);
        if (UV4) f(*UV4);
        if (Tangents) f(*Tangents);
        if (BoneWeights) f(*BoneWeights);
    }
    template <class F>
    void ForEachChannel(F&& f) const {
        if (Normals) f(*Normals);
        if (Colors) f(*Colors);
        if (Colors32) f(*Colors32);
        if (UV) f(*UV);
        if (UV2) f(*UV2);
        if (UV3) f(*UV3);
        if (UV4) f(*UV4);
        if (Tangents) f(*Tangents);
        if (BoneWeights) f(*BoneWeights);
    }
};

}  // namespace Gorvane::ObjectSlicer
