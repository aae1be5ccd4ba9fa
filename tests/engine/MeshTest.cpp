/*
 * Checks mesh data and the components that draw it, from single vertex arrays up to meshes and
 * materials named by a scene. The plain tests build a Mesh in memory, change it and read back its
 * validation result, index format, channels or bounds, so they need no World. The tests on
 * MeshComponentTest run inside the engine fixture, because they create GameObjects and read the
 * errors and log lines it collects. Most of those turn on pointer identity: a shared asset must
 * stay one object until a component asks for its own copy.
 */
#include <cmath>
#include <limits>

#include "EngineTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"

using namespace Engine;
using namespace EngineTest;

namespace {

// Each call builds a new mesh, so one case can break it without touching the next. Its normal,
// cross((0,1,0), (1,0,0)), is (0,0,-1): the front faces -Z. It has no normals, colours or uvs
// until a test sets them.
std::shared_ptr<Mesh> Triangle() {
    auto m = Mesh::Create("tri");
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m->SetTriangles(std::vector<std::uint32_t>{0, 1, 2});
    return m;
}

// One edit applied to a fresh Triangle() and a piece of the message Validate must then give. A
// plain function pointer is enough because the lambdas in the table capture nothing.
struct ValidationCase {
    const char* what;
    void (*edit)(Mesh&);
    const char* expectedFragment;  // empty: valid
};

// At namespace scope the lambdas below can use these without a capture; a capturing lambda would
// not convert to the function pointer in ValidationCase.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

const ValidationCase VALIDATION_CASES[] = {
    {"a plain triangle", [](Mesh&) {}, ""},
    {"an empty mesh", [](Mesh& m) { m.Clear(); }, ""},
    {"matching channels",
     [](Mesh& m) {
         // Three entries for three vertices in each channel, with uvs in channel 3, the last one
         // that is accepted.
         m.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
         m.SetColors({Color::White(), Color::White(), Color::White()});
         m.SetUVs(3, {{0, 0}, {0, 1}, {1, 0}});
     },
     ""},
    {"an index past the last vertex",
     [](Mesh& m) {
         // Valid indices for three vertices are 0 to 2, so 3 is the smallest value that must be
         // refused. The "index 2" in the message is the position in the list, not the value.
         m.SetTriangles(std::vector<std::uint32_t>{0, 1, 3});
     },
     "index 2 is 3, out of range for 3 vertices"},
    {"a negative int index",
     [](Mesh& m) {
         // The list of int selects the signed overload. The sign has to survive until the report:
         // as an unsigned 32-bit value, -1 would read as 4294967295 and look merely out of range.
         m.SetTriangles(std::vector<int>{0, -1, 2}, 0);
     },
     "is negative"},
    {"an index count that is not a multiple of three",
     [](Mesh& m) {
         // Both indices are in range, so only the count can be at fault.
         m.SetTriangles(std::vector<std::uint32_t>{0, 1});
     },
     "not a multiple of 3"},
    {"a NaN vertex",
     [](Mesh& m) {
         m.SetVertices({{0, 0, 0}, {NaN, 1, 0}, {1, 0, 0}});
     },
     "vertex 1 is not finite"},
    {"an infinite vertex",
     [](Mesh& m) {
         // The bad value is negative and in the last component, so a check of x and y alone, or of
         // positive infinity alone, would miss it.
         m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, -INF}});
     },
     "vertex 2 is not finite"},
    {"too few normals",
     [](Mesh& m) {
         m.SetNormals({{0, 0, 1}, {0, 0, 1}});
     },
     "normals has 2 entries for 3 vertices"},
    {"too many tangents",
     [](Mesh& m) { m.SetTangents(std::vector<glm::vec4>(4, glm::vec4(1, 0, 0, 1))); },
     "tangents has 4 entries"},
    {"short colours", [](Mesh& m) { m.SetColors32({Color32{}}); }, "colors has 1 entries"},
    {"a short second uv channel",
     [](Mesh& m) {
         // Channel numbers start at 0 but the message counts from 1: channel 1 is reported as uv2.
         m.SetUVs(1, {{0, 0}});
     },
     "uv2 has 1 entries"},
    {"short bone weights", [](Mesh& m) { m.SetBoneWeights({BoneWeight{}}); },
     "boneWeights has 1 entries"},
    {"a negative bone index",
     [](Mesh& m) {
         // Three weights match the three vertices, which leaves the bone index of the middle one
         // as the only error.
         std::vector<BoneWeight> w(3);
         w[1].boneIndex2 = -4;
         m.SetBoneWeights(w);
     },
     "negative bone index"},
    {"vertices removed under the triangles",
     [](Mesh& m) {
         // The triangles were sound when they were set; indices 1 and 2 lose their vertices only
         // now. Validation therefore has to judge the mesh as it stands, not each setter's input
         // by itself.
         m.SetVertices({{0, 0, 0}});
     },
     "out of range for 1 vertices"},
    {"an index into the second submesh past the end",
     [](Mesh& m) {
         // The second submesh must exist before its triangles are set. The reported position
         // counts within the submesh: 9 is at index 2 of submesh 1, although three indices of
         // submesh 0 come before it.
         m.SetSubMeshCount(2);
         m.SetTriangles(std::vector<std::uint32_t>{2, 1, 9}, 1);
     },
     "submesh 1 index 2 is 9"},
};

}  // namespace

TEST(MeshValidation, RejectsBrokenMeshesWithTheReasonAndAcceptsSoundOnes) {
    for (const ValidationCase& c : VALIDATION_CASES) {
        auto m = Triangle();
        c.edit(*m);
        const std::string& why = m->Validate();
        // An empty fragment needs its own branch: find("") succeeds on every string, so the test
        // below would accept any error message.
        if (std::string(c.expectedFragment).empty()) {
            EXPECT_TRUE(why.empty()) << c.what << ": " << why;
        } else {
            EXPECT_NE(why.find(c.expectedFragment), std::string::npos)
                << c.what << ": got '" << why << "'";
            EXPECT_FALSE(m->IsValid()) << c.what;
        }
    }
}

// The first IsValid call gives a negative answer for one normal on three vertices. Were that
// answer kept after RecalculateNormals replaces the channel, the second check would fail.
TEST(MeshValidation, IsRecomputedAfterTheMeshIsMended) {
    auto m = Triangle();
    m->SetNormals({{0, 0, 1}});
    EXPECT_FALSE(m->IsValid());
    m->RecalculateNormals();
    EXPECT_TRUE(m->IsValid()) << m->Validate();
}

// The switch depends on the number of vertices, not on the highest index: 65536 vertices need
// indices only up to 65535, which still fits 16 bits, yet they already get the 32-bit format. No
// triangles are set, so the vertex count alone decides.
TEST(MeshIndexFormat, SwitchesTo32BitsAbove65535Vertices) {
    struct Case {
        int vertices;
        IndexFormat expected;
    } cases[] = {{3, IndexFormat::UInt16},
                 {65535, IndexFormat::UInt16},
                 {65536, IndexFormat::UInt32},
                 {70000, IndexFormat::UInt32}};
    for (const Case& c : cases) {
        Mesh m;
        m.SetVertices(std::vector<glm::vec3>(static_cast<std::size_t>(c.vertices), glm::vec3(0.f)));
        EXPECT_EQ(m.indexFormat(), c.expected) << c.vertices << " vertices";
    }
}

TEST(MeshIndexFormat, AddressesHighVerticesAnd16BitsCannotBeForcedOnALargeMesh) {
    Mesh m;
    std::vector<glm::vec3> v(70000);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = glm::vec3(static_cast<float>(i % 100), static_cast<float>(i / 100), 0);
    m.SetVertices(v);
    // Cut to 16 bits, 69999 would become 4463 and 65536 would become 0. Both are in range, so
    // IsValid alone would not show the loss and the value itself is compared below.
    m.SetTriangles(std::vector<std::uint32_t>{0, 69999, 65536});
    EXPECT_TRUE(m.IsValid()) << m.Validate();
    EXPECT_EQ(m.GetTriangles(0)[1], 69999u) << "indices are kept whole, not truncated to 16 bits";

    // The sink is global, so the silent one is in place only around the refused call. Without
    // putting the previous one back, later tests would lose their log lines.
    Log::Sink previous = Log::SetSink([](LogLevel, const std::string&) {});
    m.SetIndexFormat(IndexFormat::UInt16);
    Log::SetSink(previous);
    EXPECT_EQ(m.indexFormat(), IndexFormat::UInt32);
}

TEST(MeshChannels, KeepFloatAndByteColoursAsOneChannel) {
    auto m = Triangle();
    m->SetColors32({{255, 0, 0, 255}, {0, 128, 0, 255}, {0, 0, 255, 0}});
    ASSERT_EQ(m->colors().size(), 3u);
    EXPECT_FLOAT_EQ(m->colors()[1].g, 128.f / 255.f);
    EXPECT_EQ(m->colors32()[2], (Color32{0, 0, 255, 0}));
    // In byte form 2 clamps to 255 and -1 to 0, while 0.5 * 255 = 127.5 must round up to 128;
    // truncation would give 127.
    m->SetColors({{2.f, -1.f, 0.5f, 1.f}, Color::White(), Color::White()});
    EXPECT_EQ(m->colors32()[0], (Color32{255, 0, 128, 255}))
        << "out-of-range floats clamp in byte form";
}

TEST(MeshChannels, HoldFourUvChannelsAndRefuseOthers) {
    auto m = Triangle();
    // Each channel holds its own number, so a mix-up between channels shows as a wrong value.
    for (int c = 0; c < 4; ++c)
        m->SetUVs(c, std::vector<glm::vec2>(3, glm::vec2(static_cast<float>(c))));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m->uv(c)[0].x, static_cast<float>(c));
    Log::Sink previous = Log::SetSink([](LogLevel, const std::string&) {});
    // One uv for three vertices would make the mesh invalid if it were stored, so the IsValid
    // check below also proves that the call changed nothing.
    m->SetUVs(4, {{0, 0}});
    Log::SetSink(previous);
    EXPECT_TRUE(m->uv(4).empty());
    EXPECT_TRUE(m->IsValid());
}

TEST(MeshChannels, SubmeshesKeepTheirOwnTrianglesAndBoundsFollowVertices) {
    Mesh m;
    m.SetVertices({{-1, 0, 0}, {1, 2, 0}, {0, 0, 5}, {0, -3, 0}});
    m.SetSubMeshCount(2);
    m.SetTriangles(std::vector<std::uint32_t>{0, 1, 2}, 0);
    m.SetTriangles(std::vector<std::uint32_t>{0, 2, 3}, 1);
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.GetTriangles(1), (std::vector<std::uint32_t>{0, 2, 3}));
    // triangles() joins the submeshes, 3 + 3 indices, and an unknown submesh such as 7 gives an
    // empty list.
    EXPECT_EQ(m.triangles().size(), 6u);
    EXPECT_TRUE(m.GetTriangles(7).empty());
    // The corners come from different vertices: -1 from the first, 1 and 2 from the second, 5 from
    // the third and -3 from the last. Nothing here asks for the bounds to be recalculated.
    EXPECT_EQ(m.bounds().min(), glm::vec3(-1, -3, 0));
    EXPECT_EQ(m.bounds().max(), glm::vec3(1, 2, 5));
    // Shrinking the count drops the triangles of the submesh removed, here three of the six
    // indices.
    m.SetSubMeshCount(1);
    EXPECT_EQ(m.triangles().size(), 3u);
}

TEST(MeshChannels, RecalculatedNormalsFaceTheClockwiseFrontAndAreNeverNaN) {
    Mesh m;
    // A clockwise triangle seen from -Z, plus a degenerate one and a vertex nothing uses.
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 2, 2}, {2, 2, 2}, {9, 9, 9}});
    m.SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 3, 4, 3});
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 6u);
    EXPECT_NEAR(m.normals()[0].z, -1.f, 1e-6f);
    // Vertices 3 and 4 share a position, so their triangle has no area, and vertex 5 has no
    // triangle. Their normals sum to zero, and normalising that would give NaN; they must get some
    // unit vector instead, whose direction is left open.
    for (const glm::vec3& n : m.normals()) {
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
        EXPECT_NEAR(glm::length(n), 1.f, 1e-5f);
    }
}

TEST(MeshPrimitives, HaveTheExpectedSizesAndFaceOutwards) {
    // The products follow the grids. A sphere of 24 segments and 16 bands has 25 * 17 vertices,
    // the seam column being doubled, and 24 * (16 * 2 - 2) = 24 * 30 triangles, since a band at a
    // pole needs one triangle per segment. The capsule has one band more. The cube has 24
    // vertices, not 8, as each face needs its own normals.
    struct Case {
        PrimitiveType type;
        int vertices;
        int indices;
        glm::vec3 size;
    } cases[] = {
        {PrimitiveType::Cube, 24, 36, {1, 1, 1}},
        {PrimitiveType::Sphere, 25 * 17, 24 * 30 * 3, {1, 1, 1}},
        {PrimitiveType::Capsule, 25 * 18, 24 * 32 * 3, {1, 2, 1}},
        {PrimitiveType::Cylinder, 2 * 25 + 2 * 26, (24 * 2 + 24 * 2) * 3, {1, 2, 1}},
        {PrimitiveType::Plane, 121, 200 * 3, {10, 0, 10}},
        {PrimitiveType::Quad, 4, 6, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        auto m = MeshPrimitives::Create(c.type);
        const char* name = MeshPrimitives::Name(c.type);
        EXPECT_TRUE(m->IsValid()) << name << ": " << m->Validate();
        EXPECT_EQ(m->vertexCount(), c.vertices) << name;
        EXPECT_EQ(m->triangleIndexCount(), c.indices) << name;
        EXPECT_EQ(m->normals().size(), static_cast<std::size_t>(c.vertices)) << name;
        EXPECT_EQ(m->tangents().size(), static_cast<std::size_t>(c.vertices)) << name;
        EXPECT_EQ(m->uv(0).size(), static_cast<std::size_t>(c.vertices)) << name;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(m->bounds().size()[i], c.size[i], 1e-4f) << name << " axis " << i;
        // Every triangle's clockwise front agrees with the stored normals.
        const auto& t = m->GetTriangles(0);
        const auto& v = m->vertices();
        const auto& n = m->normals();
        int wrong = 0;
        for (std::size_t k = 0; k < t.size(); k += 3) {
            glm::vec3 face = glm::cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]);
            // A zero result counts as wrong too, so a triangle without area fails along with one
            // that faces inwards.
            if (glm::dot(face, n[t[k]] + n[t[k + 1]] + n[t[k + 2]]) <= 0.f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << name << " has triangles facing inwards";
        EXPECT_EQ(MeshPrimitives::FromName(name), c.type);
    }
    EXPECT_FALSE(MeshPrimitives::FromName("cube").has_value()) << "names are case-exact";
}

// The cube is centred on the origin, so a vertex position is also its outward direction: corner
// (1, 2, 3) with normal (1, 0, 0) gives 1. Three different sizes would reveal swapped axes in the
// bounds.
TEST(MeshPrimitives, CubeNormalsPointAwayFromItsCentre) {
    auto m = MeshPrimitives::Cube(glm::vec3(2, 4, 6));
    for (int i = 0; i < m->vertexCount(); ++i) {
        EXPECT_GT(glm::dot(m->normals()[static_cast<std::size_t>(i)],
                           m->vertices()[static_cast<std::size_t>(i)]),
                  0.f);
    }
    EXPECT_EQ(m->bounds().size(), glm::vec3(2, 4, 6));
}

using MeshComponentTest = EngineFixture;

TEST_F(MeshComponentTest, SharedMaterialWritesReachEveryUserAndInstancesStayOwn) {
    auto shared = Material::Create("Standard");
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    a->sharedMaterial()->SetColor("_Colour1", Color(1, 0, 0));
    EXPECT_EQ(b->sharedMaterial()->GetColor("_Colour1"), Color(1, 0, 0));

    // From this call on, the renderer's entry is its private copy, so the shared write above has
    // to come first.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    own->SetColor("_Colour1", Color(0, 1, 0));
    EXPECT_EQ(shared->GetColor("_Colour1"), Color(1, 0, 0));
    EXPECT_EQ(a->sharedMaterial(), own) << "the instance replaces the shared entry";
    EXPECT_EQ(b->sharedMaterial(), shared);
}

TEST_F(MeshComponentTest, MaterialPropertiesFallBackToTheShaderDefaults) {
    Material lit("Standard");
    EXPECT_TRUE(lit.HasProperty("_Colour3"));
    EXPECT_FALSE(lit.HasProperty("_Nothing"));
    EXPECT_EQ(lit.GetColor("_Colour2"), Color::White());
    EXPECT_EQ(lit.GetColor("_Nothing"), Color::Clear());
    lit.SetColor("_Nothing", Color(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(lit.HasProperty("_Nothing"));

    Material missing("No/Such Shader");
    EXPECT_FALSE(missing.HasShader());
    // A missing shader yields an error shader rather than nothing, so shader() can still be used.
    // It is asked for repeatedly here, yet one error in total may be logged.
    EXPECT_EQ(missing.shader().kind(), ShaderKind::Error);
    EXPECT_EQ(missing.shader().name(), Shader::ErrorShader().name());
    EXPECT_EQ(Errors().size(), 1u) << "the missing shader is reported once";
    (void)missing.shader();
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(MeshComponentTest, MeshFilterInstanceIsCopiedOnceAndLeavesTheSharedMeshAlone) {
    auto* f = GameObject::Create("A")->AddComponent<MeshFilter>();
    auto shared = MeshPrimitives::Cube();
    f->SetSharedMesh(shared);
    auto own = f->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(f->mesh(), own);
    // Emptying the copy would bring the shared mesh to 0 vertices too if they used the same data;
    // it must keep its 24.
    own->SetVertices({});
    EXPECT_EQ(shared->vertexCount(), 24);
    EXPECT_EQ(f->sharedMesh(), own);
}

TEST_F(MeshComponentTest, SceneFilesNamePrimitivesMeshFilesAndMaterials) {
    Scene* scene = SceneManager::LoadSceneNow("Meshes");
    ASSERT_NE(scene, nullptr);
    // Looks at root objects only and returns the first with that name, or null.
    auto find = [&](const char* name) -> GameObject* {
        for (GameObject* go : scene->GetRootGameObjects()) {
            if (go->name() == name) return go;
        }
        return nullptr;
    };
    GameObject* a = find("CubeA");
    GameObject* b = find("CubeB");
    ASSERT_TRUE(a && b);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(a->GetComponent<MeshFilter>()->sharedMesh()->vertexCount(), 24);
    // Pointers are compared, not contents: two objects naming the same primitive must receive one
    // mesh.
    EXPECT_EQ(a->GetComponent<MeshFilter>()->sharedMesh(),
              b->GetComponent<MeshFilter>()->sharedMesh());
    ASSERT_EQ(rb->sharedMaterials().size(), 2u);
    EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial())
        << "one material file, one shared material";
    EXPECT_EQ(ra->sharedMaterial()->GetColor("_Colour1"), Color(1, 0, 0));
    EXPECT_EQ(rb->sharedMaterials()[1]->shaderName(), "Unlit/Color");
    EXPECT_EQ(rb->sharedMaterials()[1]->color(), Color(0, 1, 0));
    // World bounds follow the transform (a unit cube scaled by 2 at x = 3).
    EXPECT_EQ(rb->bounds().center, glm::vec3(3, 0, 0));
    EXPECT_EQ(rb->bounds().size(), glm::vec3(2, 2, 2));

    auto tri = find("Tri")->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->vertexCount(), 3);
    EXPECT_EQ(tri->normals().size(), 3u) << "normals are computed when the file has none";
    auto noShader = find("Tri")->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_NE(noShader, nullptr);
    EXPECT_EQ(noShader->shader().kind(), ShaderKind::Error);
    EXPECT_TRUE(noShader->textureMissing());
    EXPECT_EQ(noShader->TextureToDraw(), Texture2D::Missing());

    // A mesh file with bad data still yields a mesh, marked invalid, whereas one that cannot be
    // found yields null.
    auto bad = find("Bad")->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->IsValid());
    EXPECT_EQ(find("Nowhere")->GetComponent<MeshFilter>()->sharedMesh(), nullptr);

    // Lines are joined regardless of level and order; each faulty asset only has to be named
    // somewhere in the log.
    std::string all;
    for (const auto& [level, line] : m_log) all += line + "\n";
    EXPECT_NE(all.find("BadIndex"), std::string::npos) << all;
    EXPECT_NE(all.find("Meshes/Absent"), std::string::npos) << all;
    EXPECT_NE(all.find("Legacy/Bumped Fancy"), std::string::npos) << all;
    EXPECT_NE(all.find("Textures/none.png"), std::string::npos) << all;
}

TEST_F(MeshComponentTest, ClonesShareTheOriginalsMeshAndMaterials) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<MeshFilter>()->SetSharedMesh(MeshPrimitives::Cube());
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create());
    GameObject* copy = Instantiate(go);
    ASSERT_NE(copy, nullptr);
    // The shared getters matter here: mesh() and material() would make a private copy on reading,
    // and the pointers would then differ.
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(),
              go->GetComponent<MeshFilter>()->sharedMesh());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(),
              go->GetComponent<MeshRenderer>()->sharedMaterial());
}
