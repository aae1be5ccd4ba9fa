// The demo scene played headless: boxes fall onto the floor through the physics and the
// trigger volume counts them; and primitive objects come with their colliders.

#include <filesystem>

#include "EngineTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerCounter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PrimitiveObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "support/SourcePaths.h"

using namespace Engine;
using namespace EngineTest;

namespace {

// Both tests share this fixture. The scene is owned by the engine, so the raw pointers here are
// only borrowed, while the back end is held by shared_ptr so that a test can read its recorded
// draws.
class RenderDemoSceneTest : public EngineFixture {
protected:
    // The base SetUp comes first because m_world must exist before a render system can be attached
    // to it. A failed ASSERT here keeps GoogleTest from running the test body, so the tests use
    // m_scene and m_counter without checking them for null.
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(Assets::SetRoot(TestSupport::SourceRoot() / "assets"));
        m_backend = std::make_shared<NullRenderBackend>();
        RenderSystem::Attach(*m_world, m_backend);
        m_scene = SceneManager::LoadSceneNow("Demo");
        ASSERT_NE(m_scene, nullptr);
        m_counter = FindObjectOfType<TriggerCounter>();
        ASSERT_NE(m_counter, nullptr);
    }
    // Collects the boxes afresh on each call, so the result matches the scene at that moment. Only
    // root objects are looked at, and a box parented under another object would be missed.
    std::vector<GameObject*> Boxes() const {
        std::vector<GameObject*> out;
        for (GameObject* go : m_scene->GetRootGameObjects()) {
            // With a start position of 0, rfind can match only at index 0. It is a prefix test:
            // "Box3" passes and "BigBox" does not.
            if (go->name().rfind("Box", 0) == 0) out.push_back(go);
        }
        return out;
    }
    std::shared_ptr<NullRenderBackend> m_backend;
    Scene* m_scene = nullptr;
    TriggerCounter* m_counter = nullptr;
};

}  // namespace

// Runs in three stages that build on each other: nothing counted at the start, boxes settled and
// counted after the fall, and one fewer after a counted box is destroyed.
TEST_F(RenderDemoSceneTest, BoxesFallOntoTheFloorAndTheTriggerCountsThem) {
    ASSERT_EQ(Boxes().size(), 5u);
    Step();
    EXPECT_EQ(m_counter->count(), 0) << "the boxes start above the volume";
    std::vector<int> counts;
    // The listener writes into the local vector by reference, so it has to be removed before this
    // test returns. The fixture's address serves as the key for both Add and Remove.
    m_counter->CountChanged().Add(HandlerKey(this), [&](int n) { counts.push_back(n); });
    // The checks below look at the state after the fall, not at the path to it, so they need
    // enough steps for the boxes to come to rest.
    Step(300);
    for (GameObject* box : Boxes()) {
        const float y = box->transform()->position().y;
        EXPECT_GT(y, 0.3f) << box->name() << " rests on the floor, not through it";
        EXPECT_LT(y, 2.f) << box->name() << " has come down";
    }
    EXPECT_GE(m_counter->count(), 2);
    ASSERT_FALSE(counts.empty());
    // The last number sent to listeners must agree with the getter, so an event raised before the
    // count was updated would show up here.
    EXPECT_EQ(counts.back(), m_counter->count());
    EXPECT_GE(m_backend->draws().size(), 6u) << "floor, zone and the boxes in view";
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    // A box destroyed inside stops counting.
    const int before = m_counter->count();
    // Looks for one box above the zone's footprint, comparing x and z only. The loop stops at the
    // first match, so exactly one box goes and the expected count is before - 1.
    for (GameObject* box : Boxes()) {
        auto* zone = m_counter->GetComponent<BoxCollider>();
        const glm::vec3 lo = zone->bounds().min(), hi = zone->bounds().max();
        const glm::vec3 p = box->transform()->position();
        if (p.x > lo.x && p.x < hi.x && p.z > lo.z && p.z < hi.z) {
            Object::Destroy(box);
            break;
        }
    }
    // The count is read only after further steps, which give the destruction time to reach the
    // trigger.
    Step(2);
    EXPECT_EQ(m_counter->count(), before - 1);
    m_counter->CountChanged().Remove(HandlerKey(this));
}

// Creates one object of each listed type and checks it against its row in the table. Note the
// pairs that differ in name: a Cylinder carries a CapsuleCollider, and Plane and Quad carry a
// MeshCollider.
TEST_F(RenderDemoSceneTest, PrimitiveObjectsComeWithTheirMeshMaterialAndCollider) {
    struct Case {
        PrimitiveType type;
        // GetComponent takes its type as a template argument, which a table cannot store as data.
        // Lambdas without captures convert to this plain function pointer, so each row brings its
        // own check.
        bool (*hasCollider)(GameObject*);
    } cases[] = {
        {PrimitiveType::Cube,
         [](GameObject* g) { return g->GetComponent<BoxCollider>() != nullptr; }},
        {PrimitiveType::Sphere,
         [](GameObject* g) { return g->GetComponent<SphereCollider>() != nullptr; }},
        {PrimitiveType::Capsule,
         [](GameObject* g) { return g->GetComponent<CapsuleCollider>() != nullptr; }},
        {PrimitiveType::Cylinder,
         [](GameObject* g) { return g->GetComponent<CapsuleCollider>() != nullptr; }},
        {PrimitiveType::Plane,
         [](GameObject* g) { return g->GetComponent<MeshCollider>() != nullptr; }},
        {PrimitiveType::Quad,
         [](GameObject* g) { return g->GetComponent<MeshCollider>() != nullptr; }},
    };
    // Filled by the first case and compared with all later ones. Comparing shared_ptrs compares
    // addresses, so an equal copy of the material would fail.
    std::shared_ptr<Material> first;
    for (const Case& c : cases) {
        GameObject* go = PrimitiveObject::Create(c.type);
        EXPECT_EQ(go->name(), MeshPrimitives::Name(c.type));
        ASSERT_NE(go->GetComponent<MeshFilter>(), nullptr);
        EXPECT_EQ(go->GetComponent<MeshFilter>()->sharedMesh(), MeshPrimitives::Shared(c.type));
        auto* r = go->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->sharedMaterial()->shaderName(), "Standard");
        if (!first) first = r->sharedMaterial();
        EXPECT_EQ(r->sharedMaterial(), first) << "one shared default material";
        EXPECT_TRUE(c.hasCollider(go)) << go->name();
    }
    // All six objects are in the world together for this step, so an error raised by any of them
    // while stepping is caught.
    Step();
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}
