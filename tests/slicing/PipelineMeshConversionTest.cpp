// Engine mesh <-> slicer mesh data: nothing is lost either way.

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "slicing/engine/GvEngineMesh.h"

namespace {

using namespace Gorvane::ObjectSlicer;

// Builds a mesh of four vertices in which each per-vertex channel holds four entries, so the round
// trip has something to lose in each of them. Change the vertex count and every one of these lists
// has to change with it.
std::shared_ptr<Engine::Mesh> EveryChannelMesh() {
    auto m = Engine::Mesh::Create("full");
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    m->SetNormals({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}});
    m->SetTangents({{1, 0, 0, 1}, {0, 1, 0, -1}, {0, 0, 1, 1}, {1, 0, 0, -1}});
    m->SetColors({{0.1f, 0.2f, 0.3f, 0.4f}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}});
    // The channel number is part of the data: channel 2 starts {2, 0}, {1, 2} while channel 3
    // starts {3, 0}, {1, 3}. Two channels swapped on the way would therefore compare unequal.
    for (int c = 0; c < 4; ++c)
        m->SetUVs(c, {{float(c), 0}, {1, float(c)}, {0.5f, 0.25f}, {0.f, 1.f}});
    Engine::BoneWeight w;
    w.boneIndex0 = 1, w.boneIndex1 = 2, w.weight0 = 0.75f, w.weight1 = 0.25f;
    m->SetBoneWeights({w, w, w, w});
    m->SetBindposes({glm::mat4(1.f), glm::mat4(2.f)});
    m->SetSubMeshCount(2);
    // The submeshes differ in length, 3 indices against 6, so swapping or merging them cannot go
    // unnoticed.
    m->SetTriangles(std::vector<std::uint32_t>{0, 1, 2}, 0);
    m->SetTriangles(std::vector<std::uint32_t>{0, 2, 3, 0, 3, 1}, 1);
    return m;
}

TEST(PipelineMeshConversion, RoundTripKeepsEveryChannelSubmeshAndMaterial) {
    auto src = EveryChannelMesh();
    auto matA = std::make_shared<Engine::Material>();
    auto matB = std::make_shared<Engine::Material>();
    GvMaterialTable table;
    // The slicer data carries material ids, not pointers. FromMesh files matA and matB in table,
    // and the same table has to be passed to Materials below to turn the ids back into these
    // pointers.
    const GvMeshData data = GvEngineMesh::FromMesh(*src, {matA, matB}, table);
    EXPECT_EQ(data.Validate(), "");
    ASSERT_TRUE(data.NormalsExists() && data.TangentsExists() && data.ColorsExists());
    ASSERT_TRUE(data.UVExists() && data.UV2Exists() && data.UV3Exists() && data.UV4Exists());
    ASSERT_TRUE(data.BoneWeightsExists() && data.Bindposes.has_value());
    ASSERT_EQ(data.SubMeshes.size(), 2u);
    ASSERT_TRUE(data.MaterialsExists());

    const auto back = GvEngineMesh::GenerateMesh(data, "back");
    EXPECT_TRUE(back->IsValid()) << back->Validate();
    EXPECT_EQ(back->vertices(), src->vertices());
    EXPECT_EQ(back->normals(), src->normals());
    EXPECT_EQ(back->tangents(), src->tangents());
    ASSERT_EQ(back->colors().size(), src->colors().size());
    for (std::size_t i = 0; i < src->colors().size(); ++i) {
        // Compared exactly, without a tolerance: floats must not pass through bytes on the way.
        // 0.1 * 255 is 25.5, which no byte can hold, so such a detour would change the value.
        EXPECT_EQ(back->colors()[i].r, src->colors()[i].r);
        EXPECT_EQ(back->colors()[i].a, src->colors()[i].a);
    }
    for (int c = 0; c < 4; ++c) EXPECT_EQ(back->uv(c), src->uv(c)) << "channel " << c;
    EXPECT_EQ(back->boneWeights(), src->boneWeights());
    EXPECT_EQ(back->bindposes(), src->bindposes());
    ASSERT_EQ(back->subMeshCount(), 2);
    EXPECT_EQ(back->GetTriangles(0), src->GetTriangles(0));
    EXPECT_EQ(back->GetTriangles(1), src->GetTriangles(1));
    // The vertices reach 1 on each axis in turn, so the largest corner is (1, 1, 1) although no
    // vertex lies there.
    EXPECT_EQ(back->bounds().max(), glm::vec3(1.f));

    const auto materials = GvEngineMesh::Materials(data, table);
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0], matA);
    EXPECT_EQ(materials[1], matB);
}

TEST(PipelineMeshConversion, EmptyChannelsBecomeAbsentAndStayAbsent) {
    auto src = Engine::Mesh::Create();
    src->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    src->SetTriangles({0, 1, 2});
    const GvMeshData data = GvEngineMesh::FromMesh(*src);
    // An empty engine vector has to arrive as an absent channel rather than as one with zero
    // entries, which would not match the three vertices.
    EXPECT_FALSE(data.NormalsExists());
    EXPECT_FALSE(data.ColorsExists());
    EXPECT_FALSE(data.UVExists());
    EXPECT_FALSE(data.BoneWeightsExists());
    EXPECT_FALSE(data.Bindposes.has_value());
    EXPECT_FALSE(data.MaterialsExists());
    const auto back = GvEngineMesh::GenerateMesh(data);
    // On the way back an absent channel is an empty vector again, not one filled with default
    // values.
    EXPECT_TRUE(back->normals().empty());
    EXPECT_TRUE(back->uv(0).empty());
    EXPECT_TRUE(back->IsValid());
}

TEST(PipelineMeshConversion, ByteColoursReachTheEngineMeshWhenNoFloatColoursExist) {
    GvMeshData data;
    data.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    data.Colors32 = std::vector<glm::u8vec4>{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}};
    data.SubMeshes = {{0, 1, 2}};
    const auto mesh = GvEngineMesh::GenerateMesh(data);
    const auto c = mesh->colors32();
    ASSERT_EQ(c.size(), 3u);
    // Entry 1 is {0, 255, 0, 128}. Red and green swapped would give 0 here, and an alpha of 128
    // lies at neither end of the range, so alpha forced to opaque would show as well.
    EXPECT_EQ(c[1].g, 255);
    EXPECT_EQ(c[1].a, 128);
}

TEST(PipelineMeshConversion, UnknownMaterialIdResolvesToNull) {
    GvMeshData data;
    data.Materials = std::make_shared<std::vector<GvMaterialId>>(
        std::vector<GvMaterialId>{GvMaterialId{12345}, GvMaterialId{}});
    GvMaterialTable table;
    const auto materials = GvEngineMesh::Materials(data, table);
    // The table is empty, so neither the made-up id nor the default one can be found. Each still
    // keeps its slot as a null, since dropping entries would shift later materials onto the wrong
    // submeshes.
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0], nullptr);
    EXPECT_EQ(materials[1], nullptr);
}

}  // namespace
