// Primitive collider shapes as meshes: fixed layouts and counts.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "slicing/SliceErrors.h"
#include "slicing/engine/GvColliderMesh.h"
#include "slicing/engine/MeshGenerator/Capsule.h"
#include "slicing/engine/MeshGenerator/Cube.h"
#include "slicing/engine/MeshGenerator/IcoSphere.h"

namespace {

using namespace Gorvane::ObjectSlicer;
using namespace Gorvane::ObjectSlicer::MeshGenerator;

// Checks the meshes that stand in for primitive colliders when they are cut. Rows of counts run
// through one parameterised test, and the layout tests then pin vertex order, winding, axis and
// centre offset for the generators. The component tests go through GvColliderMesh::Create, which
// picks a generator by collider kind and throws for a kind it does not know. The last test covers
// the capsule's own side test against a plane, which needs no mesh.
struct CountCase {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to. The mesh is thus made
    // inside the test, not while the table is set up.
    std::shared_ptr<Engine::Mesh> (*make)();
    int vertices;
    int triangles;
};

class ColliderMeshCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ColliderMeshCounts, HasTheFixedVertexAndTriangleCounts) {
    const auto mesh = GetParam().make();
    EXPECT_EQ(mesh->vertexCount(), GetParam().vertices);
    // Three indexes per triangle.
    EXPECT_EQ(mesh->triangleIndexCount(), GetParam().triangles * 3);
    EXPECT_TRUE(mesh->IsValid()) << mesh->Validate();
}

// The names become part of the test names, so they hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderMeshCounts,
    ::testing::Values(CountCase{"box",
                                [] {
                                    // Six faces with four corners of their own give 24 vertices,
                                    // so each face can have a flat normal; two triangles a face
                                    // give 12.
                                    return Cube::Create({1, 1, 1}, {0, 0, 0});
                                },
                                24, 12},
                      CountCase{"ico0",
                                [] {
                                    return IcoSphere::Create(0.5f, {0, 0, 0}, 0);
                                },
                                12, 20},
                      CountCase{"ico1",
                                [] {
                                    // Each level splits a triangle into four and adds one vertex
                                    // per edge: 20 triangles become 80, and 12 vertices plus 30
                                    // edges make 42.
                                    return IcoSphere::Create(0.5f, {0, 0, 0}, 1);
                                },
                                42, 80},
                      CountCase{"ico2",
                                [] {
                                    return IcoSphere::Create(0.5f, {0, 0, 0}, 2);
                                },
                                162, 320},
                      CountCase{"capsule",
                                [] {
                                    // Eight rings of 12 vertices and two poles make 98. Seven
                                    // bands of 24 triangles and two fans of 12 make 192.
                                    return Capsule::Create(0.5f, 2.f, 1, {0, 0, 0}, 12, 4);
                                },
                                98, 192},
                      CountCase{"capsule8x3",
                                [] {
                                    // The same sum with six rings of 8: 48 + 2 = 50 vertices, and
                                    // 5 * 16 + 2 * 8 = 96 triangles.
                                    return Capsule::Create(0.5f, 2.f, 1, {0, 0, 0}, 8, 3);
                                },
                                50, 96}),
    [](const auto& info) { return std::string(info.param.name); });

// The three sides differ, so a swapped axis shows: half sizes are 1, 2 and 3. Vertices come in
// fours by face, the bottom face first and the top face last, at 20 to 23.
TEST(ColliderMeshLayout, CubeCornersAndCentreOffsetFollowTheFaceTable) {
    auto m = Cube::Create({2, 4, 6}, {0, 0, 0});
    EXPECT_EQ(m->vertices()[0], glm::vec3(-1, -2, 3));
    EXPECT_EQ(m->vertices()[23], glm::vec3(-1, 2, 3));
    EXPECT_EQ(m->normals()[0], glm::vec3(0, -1, 0));
    EXPECT_EQ(m->normals()[20], glm::vec3(0, 1, 0));
    EXPECT_EQ(m->uv(0)[1], glm::vec2(0, 1));
    // The bottom face's two triangles, which share the edge between corners 1 and 3. The order of
    // the indexes matters, as it sets which way the face looks.
    const std::vector<std::uint32_t> first{3, 1, 0, 3, 2, 1};
    EXPECT_EQ(
        std::vector<std::uint32_t>(m->GetTriangles(0).begin(), m->GetTriangles(0).begin() + 6),
        first);
    m = Cube::Create({2, 4, 6}, {1, 0, 0});
    // A centre of x = 1 moves the corner from -1 to 0 and leaves y and z alone.
    EXPECT_EQ(m->vertices()[0], glm::vec3(0, -2, 3));
    EXPECT_EQ(m->vertices()[23], glm::vec3(0, 2, 3));
    EXPECT_EQ(m->bounds().min(), glm::vec3(0, -2, -3));
}

TEST(ColliderMeshLayout, CubeFacesPointOutwards) {
    const auto m = Cube::Create({1, 1, 1}, {0, 0, 0});
    const auto& v = m->vertices();
    const auto& t = m->GetTriangles(0);
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // The face normal as the engine computes it must agree with the stored normal.
        const glm::vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // One corner's normal speaks for the whole triangle, because faces share no vertices.
        EXPECT_GT(glm::dot(n, m->normals()[t[i]]), 0.f) << "triangle " << i / 3;
    }
}

// Every vertex, split ones included, must be pushed out to the radius. A midpoint left on its edge
// would lie nearer the centre.
TEST(ColliderMeshLayout, IcoSphereVerticesLieOnTheSphereAroundItsCentre) {
    const glm::vec3 c(1, 2, 3);
    const auto m = IcoSphere::Create(0.5f, c, 1);
    for (const auto& p : m->vertices()) EXPECT_NEAR(glm::length(p - c), 0.5f, 1e-5f);
    // The UV channel exists with one entry per vertex, even though the sampled entry is zero.
    EXPECT_EQ(m->uv(0).size(), 42u);
    EXPECT_EQ(m->uv(0)[7], glm::vec2(0.f));
    EXPECT_NEAR(glm::length(m->normals()[0]), 1.f, 1e-5f);
}

// The first vertex is the pole on the positive end of the axis and the last is the opposite pole.
// A total height of 3 puts them at 1.5 and -1.5.
TEST(ColliderMeshLayout, CapsulePolesAndAxis) {
    auto m = Capsule::Create(0.5f, 3.f, 1, {0, 0, 0}, 12, 4);
    EXPECT_EQ(m->vertices().front(), glm::vec3(0, 1.5f, 0));
    EXPECT_EQ(m->vertices().back(), glm::vec3(0, -1.5f, 0));
    EXPECT_TRUE(m->normals().empty());
    EXPECT_TRUE(m->uv(0).empty());
    // No straight part when the height is at most twice the radius.
    m = Capsule::Create(0.5f, 0.5f, 1, {0, 0, 0}, 12, 4);
    // Half the height would be 0.25, but the radius wins and the shape becomes a sphere of radius
    // 0.5.
    EXPECT_EQ(m->vertices().front(), glm::vec3(0, 0.5f, 0));
    // The third argument picks the axis: 0 is x, 1 is y, 2 is z.
    m = Capsule::Create(0.5f, 3.f, 0, {0, 0, 0}, 12, 4);
    EXPECT_NEAR(m->vertices().front().x, 1.5f, 1e-6f);
    m = Capsule::Create(0.5f, 3.f, 2, {0, 0, 1}, 12, 4);
    // Half the height plus the centre's offset along z: 1.5 + 1.
    EXPECT_NEAR(m->vertices().front().z, 2.5f, 1e-6f);
    for (auto idx : m->GetTriangles(0)) EXPECT_LT(idx, 98u);
}

class ColliderMeshFromComponent : public ::testing::Test {
protected:
    // The world for the game objects that carry the colliders.
    Engine::World m_world;
};

TEST_F(ColliderMeshFromComponent, EachKnownColliderGivesItsShape) {
    auto* go = Engine::GameObject::Create("c");
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetSize({2, 2, 2});
    EXPECT_EQ(GvColliderMesh::Create(*box)->vertexCount(), 24);
    auto* sphere = go->AddComponent<Engine::SphereCollider>();
    // 42 vertices means the sphere is split once.
    EXPECT_EQ(GvColliderMesh::Create(*sphere)->vertexCount(), 42);
    auto* capsule = go->AddComponent<Engine::CapsuleCollider>();
    // 98 vertices is the capsule with 12 segments and 4 rings per cap.
    EXPECT_EQ(GvColliderMesh::Create(*capsule)->vertexCount(), 98);
    auto* meshCollider = go->AddComponent<Engine::MeshCollider>();
    auto shared = Cube::Create({1, 1, 1}, {0, 0, 0});
    meshCollider->SetSharedMesh(shared);
    auto copy = GvColliderMesh::Create(*meshCollider);
    EXPECT_NE(copy, shared);  // a copy: cutting it must not touch the collider's own mesh
    EXPECT_EQ(copy->vertices(), shared->vertices());
}

// A collider kind the slicer has no mesh for (the engine's terrain or wheel stand-in).
class UnknownCollider final : public Engine::Collider {
protected:
    // Always fails to build a shape, which is enough here: the refusal depends on the collider's
    // type alone.
    bool BuildShape(Engine::detail::ShapeData&, const glm::vec3&, bool,
                    std::string& error) const override {
        error = "no shape";
        return false;
    }
};

TEST_F(ColliderMeshFromComponent, AnUnknownColliderKindIsRefusedByName) {
    auto* go = Engine::GameObject::Create("c");
    auto* other = go->AddComponent<UnknownCollider>();
    // Caught by hand instead of with EXPECT_THROW, because the message is checked too. It has to
    // name the type without its namespace.
    try {
        GvColliderMesh::Create(*other);
        FAIL() << "no error";
    } catch (const NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "Not supported collider type 'UnknownCollider'");
    }
}

}  // namespace

namespace {

using namespace Gorvane::ObjectSlicer;
using namespace Gorvane::ObjectSlicer::MeshGenerator;

TEST(ColliderMeshLayout, CapsuleSideTestUsesTheEndsPushedByTheRadius) {
    // Declared before the object is made, and alive until the last row is done.
    Engine::World world;
    auto* go = Engine::GameObject::Create("Capsule");
    go->transform()->SetPosition({0, 5, 0});
    const Engine::Transform& t = *go->transform();
    struct Row {
        float planeY;  ///< the plane y = planeY, normal up
        SliceResult expected;
    };
    // Height 2 on y = 5: ends at 4 and 6; radius 0.5 reaches 3.5 and 6.5.
    for (const Row row :
         {Row{3.f, SliceResult::Pos}, Row{3.6f, SliceResult::Sliced}, Row{5.f, SliceResult::Sliced},
          Row{6.6f, SliceResult::Neg}, Row{6.5f, SliceResult::Neg}}) {
        // The distance is the negated height: for y = 3.6 the plane is y - 3.6 = 0, which lies
        // between 3.5 and 6.5 and so cuts.
        const GvPlane plane(glm::vec3(0, 1, 0), -row.planeY);
        // The expected rows describe a capsule standing along y at the transform's position; the
        // direction 0 and the centre (9, 9, 9) passed here do not enter into them. In the last row
        // the plane just touches the top at 6.5, and touching counts as Neg, not as a cut.
        EXPECT_EQ(Capsule::IntersectsPlane(t, 0.5f, 2.f, 0, {9, 9, 9}, plane), row.expected)
            << row.planeY;
    }
}

}  // namespace
