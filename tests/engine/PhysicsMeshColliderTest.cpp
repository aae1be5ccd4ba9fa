/*
 * Checks the collision shapes made from mesh data: convex hulls, triangle meshes and hulls worked
 * out ahead of time. A shape cannot be looked at directly, so the tests measure it from outside,
 * by the height at which a body comes to rest, by where a ray from above meets it, or by its
 * bounds. Data that makes no usable shape must keep the collider out of the world and log a
 * reason. The points of the cut cube are shared by two tests, one for resting and ray hits, one
 * for comparing hulls.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/render/MeshPrimitives.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

using PhysicsMeshColliderTest = PhysicsFixture;

// What a cut leaves of a unit cube cut at y = 0.1: the eight corners below the plane and the
// cut face, whose points come twice (once for the sides, once for the cap) with the cap centre.
std::vector<glm::vec3> CutCubePoints() {
    std::vector<glm::vec3> points;
    const float top = 0.1f;
    for (float x : {-0.5f, 0.5f}) {
        for (float z : {-0.5f, 0.5f}) {
            points.push_back({x, -0.5f, z});
            points.push_back({x, top, z});
            points.push_back({x, top, z});  // cap copy
        }
    }
    points.push_back({0, top, 0});    // cap centre, inside the face
    // Lies inside the hull and must make no difference to its shape.
    points.push_back({0, -0.2f, 0});  // an inner point
    return points;
}

TEST_F(PhysicsMeshColliderTest, AConvexColliderBuiltFromACutPieceRestsOnItsFlatSideAndIsHitAtIt) {
    CreateFloor(0.f);
    GameObject* piece = GameObject::Create("Piece");
    piece->transform()->SetPosition({0, 2, 0});
    auto* mesh = piece->AddComponent<MeshCollider>();
    mesh->SetConvex(true);
    // No triangles are given: a hull is built from the points alone.
    mesh->SetMesh(CutCubePoints(), {});
    auto* body = piece->AddComponent<Rigidbody>();
    StepPhysics(300);
    ASSERT_TRUE(mesh->IsInPhysicsWorld());
    EXPECT_EQ(mesh->attachedRigidbody(), body);
    // Resting on its bottom face (y -0.5 in local space).
    EXPECT_NEAR(piece->transform()->position().y, 0.5f, 0.02f);
    RaycastHit hit;
    // The ray starts above both the piece and the floor, so the piece must be the first thing met.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), mesh);
    // The top of the hull is at local y 0.1, so with the piece resting at 0.5 the hit is near 0.6.
    EXPECT_NEAR(hit.point.y, piece->transform()->position().y + 0.1f, 5e-3f) << "at the cut face";
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
}

TEST_F(PhysicsMeshColliderTest, AFlatCapOnItsOwnStillMakesAUsableHull) {
    GameObject* cap = GameObject::Create("Cap");
    auto* mesh = cap->AddComponent<MeshCollider>();
    mesh->SetConvex(true);
    // Five points in one plane enclose no volume, yet they span an area, which is enough. Points
    // on a line are refused, as BadMeshDataLeavesTheColliderOutOfTheWorldWithTheReason shows.
    mesh->SetMesh(std::vector<glm::vec3>{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 0, 0}},
                  {});
    RaycastHit hit;
    // Aimed off the centre point and off both diagonals, so it meets the inside of the face and
    // not a vertex or an edge.
    ASSERT_TRUE(Physics::Raycast({0.3f, 2, 0.2f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), mesh);
    EXPECT_NEAR(hit.point.y, 0.f, 5e-3f);
}

TEST_F(PhysicsMeshColliderTest, ATriangleMeshFloorHoldsABoxAndFollowsItsScale) {
    GameObject* ground = GameObject::Create("Ground");
    // Stretches the square from 2 to 20 units a side, which puts the box at (6, 6) over it;
    // unscaled, it would end at 1.
    ground->transform()->SetLocalScale({10, 1, 10});
    // Wound with the normals upwards: for the first triangle, (2, 0, 2) x (2, 0, 0) = (0, 4, 0).
    ground->AddComponent<MeshCollider>()->SetMesh(
        std::vector<glm::vec3>{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
        std::vector<int>{0, 2, 1, 0, 3, 2});
    GameObject* box = CreateBox("Box", {6, 1, 6});  // inside only because of the scale
    StepPhysics(200);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsMeshColliderTest, BadMeshDataLeavesTheColliderOutOfTheWorldWithTheReason) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> vertices;
        std::vector<int> triangles;
        bool convex;
        const char* reason;
    };
    const float nan = std::nanf("");
    // Four vertices, so the valid indices are 0 to 3 and the 7 below lies outside.
    const std::vector<glm::vec3> quad{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    // Non-convex cases fail on their indices or vertices, convex ones on their points, as a hull
    // takes no triangles. The points on a line number four, one of them a duplicate: enough by
    // count for a solid, but they still span nothing.
    const Case cases[] = {
        {"index out of range", quad, {0, 1, 7}, false, "outside the 4 vertices"},
        {"negative index", quad, {0, -1, 2}, false, "outside"},
        {"count not a multiple of 3", quad, {0, 1, 2, 3}, false, "not a multiple of 3"},
        {"NaN vertex", {{0, 0, 0}, {nan, 0, 0}, {0, 0, 1}}, {0, 1, 2}, false, "NaN"},
        {"no vertices", {}, {}, true, "no vertices"},
        {"points on a line",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}},
         {},
         true,
         "span no area"},
        {"NaN hull point", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, nan}}, {}, true, "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Errors of the case before must not count towards the single one expected below.
        m_log.clear();
        // The object is named after the case, which lets the last check find that name in the
        // message.
        GameObject* go = GameObject::Create(c.what);
        auto* mesh = go->AddComponent<MeshCollider>();
        mesh->SetConvex(c.convex);
        mesh->SetMesh(c.vertices, c.triangles);
        StepPhysics();
        EXPECT_FALSE(mesh->IsInPhysicsWorld());
        // Exactly one, although a step ran after the mesh was set: the reason is not logged again
        // when the world moves on.
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find(c.reason), std::string::npos) << Errors()[0];
        EXPECT_NE(Errors()[0].find(c.what), std::string::npos) << "names the object";
        Object::DestroyImmediate(go);
    }
    // Valid data afterwards puts it in.
    GameObject* go = GameObject::Create("Fixed");
    auto* mesh = go->AddComponent<MeshCollider>();
    // Refused first, then mended on the same collider: an earlier failure must not stick. No step
    // follows, so valid data has to bring the collider in at once.
    mesh->SetMesh(quad, {0, 1, 7});
    mesh->SetMesh(quad, {0, 2, 1, 0, 3, 2});
    EXPECT_TRUE(mesh->IsInPhysicsWorld());
}

TEST_F(PhysicsMeshColliderTest, ANonConvexMeshOnADynamicBodyCollidesAsItsHull) {
    CreateFloor(0.f);
    GameObject* go = GameObject::Create("Body");
    go->transform()->SetPosition({0, 2, 0});
    auto* mesh = go->AddComponent<MeshCollider>();
    std::vector<glm::vec3> v;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) v.push_back({x, y, z});
    // SetConvex is not called, and these two triangles cover just the side at x -0.5. Resting at
    // 0.5 therefore speaks for a hull of all eight corners.
    mesh->SetMesh(v, {0, 1, 2, 1, 3, 2});
    go->AddComponent<Rigidbody>();
    StepPhysics(300);
    EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.02f);
}

}  // namespace

namespace {

TEST_F(PhysicsMeshColliderTest, AnEngineMeshMakesTheColliderAndSceneFilesNameItLikeAMeshFilter) {
    CreateFloor(0.f);
    GameObject* go = GameObject::Create("Crate");
    go->transform()->SetPosition({0, 2, 0});
    auto* mesh = go->AddComponent<MeshCollider>();
    mesh->SetConvex(true);
    mesh->SetSharedMesh(MeshPrimitives::Create(PrimitiveType::Cube));
    go->AddComponent<Rigidbody>();
    StepPhysics(300);
    EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.02f) << "a unit cube";
    const Bounds b = mesh->bounds();
    // The tolerance leaves room for the collision margin around the points.
    EXPECT_NEAR(b.size().x, 1.f, 0.03f);
    EXPECT_NEAR(b.center.y, 0.5f, 0.03f);

    // Read from a scene record: the primitive by name.
    const ComponentType* type = ComponentRegistry::Find("MeshCollider");
    ASSERT_NE(type, nullptr);
    GameObject* loaded = GameObject::Create("Loaded");
    // Kept inactive while the fields are read, so that the collider enters the world once, with
    // its mesh and position in place.
    loaded->SetActive(false);
    auto* fromFile = loaded->AddComponent<MeshCollider>();
    LoadContext ctx("test");
    const Json fields = Json::parse(R"({"sharedMesh": "Plane", "convex": false})");
    // Goes through the registered fields and looks each one up in the record; a field the record
    // lacks keeps its default. This stands in for the scene loader.
    for (const FieldEntry& f : type->fields) {
        if (auto it = fields.find(f.name); it != fields.end()) f.read(fromFile, *it, ctx, f.name);
    }
    // Work that the field readers put off runs here, so the mesh and the list of problems are
    // checked after it.
    ctx.RunDeferred();
    EXPECT_TRUE(ctx.problems().empty());
    ASSERT_NE(fromFile->sharedMesh(), nullptr);
    // Away from the crate at the origin, so that the ray below cannot meet the crate.
    loaded->transform()->SetPosition({30, 0, 0});
    loaded->SetActive(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({30.5f, 3, 0.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), fromFile);
}

TEST_F(PhysicsMeshColliderTest, AHullWorkedOutAheadStandsForItsMeshOnlyAsGivenAndAtItsScale) {
    // A unit cube mesh given with the hull of a box three units tall: where the hull is used, a
    // ray from above meets it at y 1.5 (times the scale); where it is not, at the cube's 0.5.
    std::vector<glm::vec3> tall;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-1.5f, 1.5f})
            for (float z : {-0.5f, 0.5f}) tall.push_back({x, y, z});
    struct Case {
        const char* name;
        float scale;      // of the object
        float hullScale;  // the hull was worked out for
        // The hull belongs to the vertices it was given with, so this case makes it stale.
        bool editMesh;    // the mesh is halved in size after, and the collider made again
        float topY;
    };
    // Where the hull counts, the top is 1.5 times its scale: 1.5 and 3. Where it is turned down,
    // the cube's own top shows: 0.5 * 2 = 1 at the other scale, and 0.5 * 0.5 = 0.25 once the mesh
    // is halved.
    const Case cases[] = {
        {"as given", 1.f, 1.f, false, 1.5f},
        {"at its own scale", 2.f, 2.f, false, 3.f},
        {"at another scale", 2.f, 1.f, false, 1.f},
        {"after the mesh changed", 1.f, 1.f, true, 0.25f},
    };
    // Earlier objects stay in the world, so each case gets its own place, 10 apart; the widest
    // shape reaches 1 to either side.
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto hull = MeshCollider::ComputeConvexHull(tall, glm::vec3(c.hullScale), error);
        ASSERT_TRUE(hull) << error;
        auto cube = MeshPrimitives::Create(PrimitiveType::Cube);
        GameObject* go = GameObject::Create(c.name);
        go->transform()->SetPosition({x, 0, 0});
        go->transform()->SetLocalScale(glm::vec3(c.scale));
        auto* collider = go->AddComponent<MeshCollider>();
        collider->SetConvex(true);
        collider->SetSharedMesh(cube, std::make_shared<const MeshCollider::ConvexHull>(*hull));
        StepPhysics();
        if (c.editMesh) {
            std::vector<glm::vec3> half = cube->vertices();
            for (glm::vec3& v : half) v *= 0.5f;
            // Edits the same Mesh object in place, so the pointer is unchanged and cannot tell the
            // collider that the hull no longer fits.
            cube->SetVertices(std::move(half));
            // Taking the collider out and putting it back makes it build its shape anew, and at
            // that moment it has to notice the changed vertices.
            collider->SetEnabled(false);
            StepPhysics();
            collider->SetEnabled(true);
            StepPhysics();
        }
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider.Get(), collider);
        EXPECT_NEAR(hit.point.y, c.topY, 0.02f);
        x += 10.f;
    }
}

TEST_F(PhysicsMeshColliderTest, AHullWorkedOutAheadIsTheOneTheColliderWouldMake) {
    // Bad points give no hull and the collider's own reason; good ones the collider's own shape.
    std::string error;
    EXPECT_FALSE(MeshCollider::ComputeConvexHull({}, glm::vec3(1.f), error));
    EXPECT_NE(error.find("no vertices"), std::string::npos);
    const std::vector<glm::vec3> nan{{0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 1}};
    EXPECT_FALSE(MeshCollider::ComputeConvexHull(nan, glm::vec3(1.f), error));
    EXPECT_NE(error.find("NaN"), std::string::npos);
    const std::vector<glm::vec3> line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_FALSE(MeshCollider::ComputeConvexHull(line, glm::vec3(1.f), error));
    EXPECT_NE(error.find("span no area"), std::string::npos);

    const std::vector<glm::vec3> points = CutCubePoints();
    auto hull = MeshCollider::ComputeConvexHull(points, glm::vec3(1.f), error);
    ASSERT_TRUE(hull) << error;
    auto mesh = Mesh::Create("Piece");
    mesh->SetVertices(points);
    // Indexed by the bool of the loop: 0 holds the bounds of the hull the collider made itself, 1
    // those of the hull given ahead.
    Bounds made[2];
    for (bool ahead : {false, true}) {
        GameObject* go = GameObject::Create("Piece");
        auto* collider = go->AddComponent<MeshCollider>();
        collider->SetConvex(true);
        collider->SetSharedMesh(
            mesh, ahead ? std::make_shared<const MeshCollider::ConvexHull>(*hull) : nullptr);
        StepPhysics();
        made[ahead] = collider->bounds();
        // Switched off after its bounds are read, so the second piece does not share its place
        // with an active one.
        go->SetActive(false);
    }
    // Compared exactly: both ways must give the very same hull, not merely a similar one.
    EXPECT_EQ(made[1].min(), made[0].min());
    EXPECT_EQ(made[1].max(), made[0].max());
    // The points run from y -0.5 to 0.1, which is 0.6, and a margin of 0.01 at top and bottom adds
    // 0.02.
    EXPECT_NEAR(made[0].max().y - made[0].min().y, 0.6f + 0.02f, 1e-3f) << "points and margin";
}

TEST_F(PhysicsMeshColliderTest, AnInvalidEngineMeshIsRefusedWithItsName) {
    auto bad = Mesh::Create("Broken");
    bad->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    // Index 9 is outside the three vertices. The collider is not convex, so the triangles count.
    bad->SetTriangles(std::vector<std::uint32_t>{0, 1, 9});
    GameObject* go = GameObject::Create("Holder");
    auto* mesh = go->AddComponent<MeshCollider>();
    mesh->SetSharedMesh(bad);
    EXPECT_FALSE(mesh->IsInPhysicsWorld());
    ASSERT_FALSE(Errors().empty());
    // The message must name the mesh, "Broken", and not just the object, "Holder", since several
    // objects can share one mesh.
    EXPECT_NE(Errors().back().find("Broken"), std::string::npos);
}

}  // namespace
