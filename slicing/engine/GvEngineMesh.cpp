/*
 * Copies meshes between the engine's form and the slicer's GvMeshData, in both directions. An
 * empty engine channel becomes an absent optional on the way in, and an absent optional is simply
 * not set on the way out. Materials travel as ids, so the table that registered them must also be
 * the one that resolves them after the cut.
 */
#include "slicing/engine/GvEngineMesh.h"

namespace Gorvane::ObjectSlicer {

namespace {

// Folds empty into nullopt, so that a set optional in GvMeshData means the channel has data.
template <class T>
std::optional<std::vector<T>> Present(const std::vector<T>& v) {
    if (v.empty()) return std::nullopt;
    return v;
}

}  // namespace

GvMeshData GvEngineMesh::FromMesh(const Engine::Mesh& mesh) {
    GvMeshData d;
    d.Vertices = mesh.vertices();
    d.Normals = Present(mesh.normals());
    d.Tangents = Present(mesh.tangents());
    // Colours are converted one by one because the element types differ. Only the float form is
    // filled here; Colors32 stays unset.
    if (!mesh.colors().empty()) {
        std::vector<glm::vec4> c;
        c.reserve(mesh.colors().size());
        for (const auto& col : mesh.colors()) c.emplace_back(col.r, col.g, col.b, col.a);
        d.Colors = std::move(c);
    }
    d.UV = Present(mesh.uv(0));
    d.UV2 = Present(mesh.uv(1));
    d.UV3 = Present(mesh.uv(2));
    d.UV4 = Present(mesh.uv(3));
    if (!mesh.boneWeights().empty()) {
        std::vector<GvBoneWeight> w;
        w.reserve(mesh.boneWeights().size());
        for (const auto& b : mesh.boneWeights()) {
            GvBoneWeight g;
            g.boneIndex[0] = b.boneIndex0, g.boneIndex[1] = b.boneIndex1;
            g.boneIndex[2] = b.boneIndex2, g.boneIndex[3] = b.boneIndex3;
            g.weight[0] = b.weight0, g.weight[1] = b.weight1;
            g.weight[2] = b.weight2, g.weight[3] = b.weight3;
            w.push_back(g);
        }
        d.BoneWeights = std::move(w);
    }
    d.Bindposes = Present(mesh.bindposes());
    // Sized up front so that a submesh without triangles keeps its slot and submesh numbers stay
    // the same through the round trip.
    d.SubMeshes.resize(std::size_t(mesh.subMeshCount()));
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        d.SubMeshes[std::size_t(s)].assign(t.begin(), t.end());
    }
    return d;
}

GvMeshData GvEngineMesh::FromMesh(const Engine::Mesh& mesh,
                                  const std::vector<std::shared_ptr<Engine::Material>>& materials,
                                  GvMaterialTable& table) {
    GvMeshData d = FromMesh(mesh);
    // With no materials the list stays null, which Materials() later turns into an empty vector.
    // Otherwise slot order is kept, with repeats and nulls: {A, null, A} becomes {id of A, 0, id
    // of A}.
    if (!materials.empty()) {
        auto list = std::make_shared<std::vector<GvMaterialId>>();
        for (const auto& m : materials) list->push_back(table.Register(m));
        d.Materials = std::move(list);
    }
    return d;
}

std::shared_ptr<Engine::Mesh> GvEngineMesh::GenerateMesh(const GvMeshData& d,
                                                         const std::string& name) {
    auto mesh = Engine::Mesh::Create(name);
    mesh->SetVertices(d.Vertices);
    if (d.Normals) mesh->SetNormals(*d.Normals);
    if (d.Tangents) mesh->SetTangents(*d.Tangents);
    if (d.Colors) {
        std::vector<Engine::Color> c;
        c.reserve(d.Colors->size());
        for (const auto& v : *d.Colors) c.push_back(Engine::Color{v.r, v.g, v.b, v.a});
        mesh->SetColors(std::move(c));
    } else if (d.Colors32) {
        std::vector<Engine::Color32> c;
        c.reserve(d.Colors32->size());
        for (const auto& v : *d.Colors32) c.push_back(Engine::Color32{v.r, v.g, v.b, v.a});
        mesh->SetColors32(c);
    }
    if (d.UV) mesh->SetUVs(0, *d.UV);
    if (d.UV2) mesh->SetUVs(1, *d.UV2);
    if (d.UV3) mesh->SetUVs(2, *d.UV3);
    if (d.UV4) mesh->SetUVs(3, *d.UV4);
    if (d.BoneWeights) {
        std::vector<Engine::BoneWeight> w;
        w.reserve(d.BoneWeights->size());
        for (const auto& g : *d.BoneWeights) {
            Engine::BoneWeight b;
            b.boneIndex0 = g.boneIndex[0], b.boneIndex1 = g.boneIndex[1];
            b.boneIndex2 = g.boneIndex[2], b.boneIndex3 = g.boneIndex[3];
            b.weight0 = g.weight[0], b.weight1 = g.weight[1];
            b.weight2 = g.weight[2], b.weight3 = g.weight[3];
            w.push_back(b);
        }
        mesh->SetBoneWeights(std::move(w));
    }
    if (d.Bindposes) mesh->SetBindposes(*d.Bindposes);
    // Chosen before the triangles are stored, because 16-bit indices cannot reach all the vertices
    // of a larger mesh. A count equal to the limit keeps the default format.
    if (d.VertexCount() > Engine::Mesh::MAX_16BIT_VERTICES)
        mesh->SetIndexFormat(Engine::IndexFormat::UInt32);
    // The submesh slots have to exist before the loop below assigns triangles to them by number.
    mesh->SetSubMeshCount(int(d.SubMeshes.size()));
    for (std::size_t s = 0; s < d.SubMeshes.size(); ++s)
        mesh->SetTriangles(std::span<const int>(d.SubMeshes[s]), int(s), false);
    mesh->RecalculateBounds();
    return mesh;
}

std::vector<std::shared_ptr<Engine::Material>> GvEngineMesh::Materials(
    const GvMeshData& d, const GvMaterialTable& table) {
    std::vector<std::shared_ptr<Engine::Material>> out;
    if (!d.Materials) return out;
    out.reserve(d.Materials->size());
    // An id the table does not know still pushes its null, so entry i of the result belongs to id
    // i.
    for (const auto id : *d.Materials) out.push_back(table.Find(id));
    return out;
}

}  // namespace Gorvane::ObjectSlicer
