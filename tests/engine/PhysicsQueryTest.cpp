/*
 * Checks pairwise penetration, the layer name table, colliders and bodies filled from JSON and
 * then cloned, and queries made with no world present. The penetration tests pass poses into the
 * call, so they need no physics step. The loading test goes through ComponentRegistry by type
 * name, reads fields into live components, activates the object and only then clones it. Layer
 * names are reached through static calls, so the order of set and lookup within a test matters.
 */
#include "PhysicsTestSupport.h"
#include "engine/scene/Instantiate.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

using PhysicsQueryTest = PhysicsFixture;

TEST_F(PhysicsQueryTest, ComputePenetrationGivesTheShortestSeparatingMove) {
    // Both boxes sit at the origin, yet the expected depths follow the poses passed to the call:
    // half extents 0.5 + 0.5 minus a centre distance of 0.8 leaves 0.2. The objects' own
    // transforms play no part.
    GameObject* a = CreateBox("A", {0, 0, 0}, glm::vec3(1.f), false);
    GameObject* b = CreateBox("B", {0, 0, 0}, glm::vec3(1.f), false);
    auto* ca = a->GetComponent<Collider>();
    auto* cb = b->GetComponent<Collider>();
    glm::vec3 dir;
    float dist = 0.f;
    // A placed 0.8 above B: they overlap by 0.2 and A should move up.
    ASSERT_TRUE(Physics::ComputePenetration(ca, {0, 0.8f, 0}, glm::quat(1, 0, 0, 0), cb, {0, 0, 0},
                                            glm::quat(1, 0, 0, 0), dir, dist));
    EXPECT_NEAR(dir.y, 1.f, 1e-3f);
    EXPECT_NEAR(dist, 0.2f, 5e-3f);
    // The direction is the way the first collider must move, so swapping the pair flips its sign.
    ASSERT_TRUE(Physics::ComputePenetration(cb, {0, 0, 0}, glm::quat(1, 0, 0, 0), ca, {0, 0.8f, 0},
                                            glm::quat(1, 0, 0, 0), dir, dist));
    EXPECT_NEAR(dir.y, -1.f, 1e-3f) << "the same pair the other way round";
    // Centres 1.5 apart leave a gap of 0.5 between unit boxes. The miss must also overwrite dist,
    // which still holds about 0.2 from the call before.
    EXPECT_FALSE(Physics::ComputePenetration(ca, {0, 1.5f, 0}, glm::quat(1, 0, 0, 0), cb, {0, 0, 0},
                                             glm::quat(1, 0, 0, 0), dir, dist));
    EXPECT_EQ(dist, 0.f);
    EXPECT_FALSE(Physics::ComputePenetration(ca, {0, 0, 0}, glm::quat(1, 0, 0, 0), nullptr,
                                             {0, 0, 0}, glm::quat(1, 0, 0, 0), dir, dist));
}

TEST_F(PhysicsQueryTest, ComputePenetrationWorksForASphereAgainstADisabledBox) {
    GameObject* s = CreateSphere("S", {0, 0, 0}, 0.5f, false);
    GameObject* b = CreateBox("B", {0, 0, 0}, glm::vec3(1.f), false);
    // A disabled collider takes no part in raycasts, but its shape must still serve here. The
    // depth is radius 0.5 + half extent 0.5 - 0.8 = 0.2, along +X.
    b->GetComponent<BoxCollider>()->SetEnabled(false);
    glm::vec3 dir;
    float dist = 0.f;
    ASSERT_TRUE(Physics::ComputePenetration(s->GetComponent<Collider>(), {0.8f, 0, 0},
                                            glm::quat(1, 0, 0, 0), b->GetComponent<Collider>(),
                                            {0, 0, 0}, glm::quat(1, 0, 0, 0), dir, dist));
    EXPECT_NEAR(dir.x, 1.f, 1e-3f);
    EXPECT_NEAR(dist, 0.2f, 5e-3f);
}

TEST_F(PhysicsQueryTest, LayerNamesCanBeAddedButTheBuiltInOnesStay) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // An unknown name gives -1. This check has to come before the name is assigned to layer 12.
    EXPECT_EQ(LayerMask::NameToLayer("GhostSiceable"), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(12, "GhostSiceable"));
    EXPECT_EQ(LayerMask::NameToLayer("GhostSiceable"), 12);
    EXPECT_EQ(LayerMask::LayerToName(12), "GhostSiceable");
    // Unknown names add no bit, so "Nowhere" is dropped and the mask is 1 + 4096 = 4097.
    EXPECT_EQ(LayerMask::GetMask({"Default", "GhostSiceable", "Nowhere"}), (1 << 0) | (1 << 12));
    EXPECT_FALSE(LayerMask::SetLayerName(0, "Mine")) << "built in";
    EXPECT_FALSE(LayerMask::SetLayerName(13, "GhostSiceable")) << "taken";
    // Valid layers are 0 to 31, one per bit of the mask. An index beyond that is refused on write
    // and answered with a harmless result on lookup.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Out"));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_TRUE(LayerMask(1 << 12).Contains(12));
    EXPECT_FALSE(LayerMask(1 << 12).Contains(40));
}

TEST_F(PhysicsQueryTest, SceneFieldsAreReadByNameAndClonesCopyThem) {
    // The mask read at the end of this test looks "Walls" up by name, so the name must exist by
    // then.
    LayerMask::SetLayerName(8, "Walls");
    // Feeds a component the way a scene would: the type is found by name and just the fields
    // present in the JSON are read, leaving the others at their defaults. A failed ASSERT leaves
    // only this lambda, so the test body carries on after it.
    auto read = [](Component* c, const char* type, const Json& fields) {
        const ComponentType* t = ComponentRegistry::Find(type);
        ASSERT_NE(t, nullptr) << type;
        LoadContext ctx("test");
        for (const FieldEntry& f : t->fields) {
            if (auto it = fields.find(f.name); it != fields.end()) f.read(c, *it, ctx, f.name);
        }
        // Deferred work runs before the problem list is checked, so that anything it reports
        // counts too.
        ctx.RunDeferred();
        EXPECT_TRUE(ctx.problems().empty());
    };
    GameObject* go = GameObject::Create("Crate");
    // The object stays inactive until its fields are read, so activation sees the loaded values.
    go->SetActive(false);
    auto* box = go->AddComponent<BoxCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    read(box, "BoxCollider",
         Json::parse(R"({"size": [2, 1, 1], "center": [0, 0.5, 0], "isTrigger": false,
                         "material": {"bounciness": 0.5, "dynamicFriction": 0.2}})"));
    read(body, "Rigidbody", Json::parse(R"({"mass": 4, "isKinematic": true, "constraints": 14})"));
    EXPECT_EQ(box->size(), glm::vec3(2, 1, 1));
    ASSERT_NE(box->sharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(box->sharedMaterial()->bounciness, 0.5f);
    EXPECT_EQ(body->mass(), 4.f);
    EXPECT_TRUE(body->isKinematic());
    for (const char* name : {"SphereCollider", "CapsuleCollider", "MeshCollider"}) {
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
    }
    go->SetActive(true);
    GameObject* copy = Instantiate(go);
    auto* copyBox = copy->GetComponent<BoxCollider>();
    EXPECT_EQ(copyBox->size(), glm::vec3(2, 1, 1));
    EXPECT_EQ(copyBox->center(), glm::vec3(0, 0.5f, 0));
    // This compares pointers, not contents: changing the material through one box changes it for
    // the other.
    EXPECT_EQ(copyBox->sharedMaterial(), box->sharedMaterial()) << "materials are shared";
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->constraints(), 14);
    EXPECT_TRUE(copyBox->IsInPhysicsWorld());

    struct Holder {
        LayerMask mask;
    } holder;
    LoadContext ctx("test");
    FieldCodec<LayerMask>::Read(holder.mask, Json::parse(R"(["Walls", "Default"])"), ctx, "mask");
    EXPECT_EQ(holder.mask.value, (1 << 8) | 1);
    // A plain number is the raw mask and replaces the old value. Were it merged with the earlier
    // 257, the result would be 263.
    FieldCodec<LayerMask>::Read(holder.mask, Json::parse("6"), ctx, "mask");
    EXPECT_EQ(holder.mask.value, 6);
    EXPECT_TRUE(ctx.problems().empty());
}

TEST_F(PhysicsQueryTest, PhysicsWithoutAWorldAnswersNothing) {
    // Dropping the world must turn queries into misses with a logged error, not a crash. A new
    // world is put back at the end so the fixture does not finish without one.
    m_world.reset();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.f).empty());
    EXPECT_FALSE(Errors().empty());
    m_world = std::make_unique<World>();
}

}  // namespace
