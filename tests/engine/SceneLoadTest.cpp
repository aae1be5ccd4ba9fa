/*
 * Loads scenes and templates by name and checks what is in the world afterwards. An additive load
 * or unload hands back an operation that completes in the next Step, while LoadSceneNow returns
 * the scene directly. The tests then look at the objects' Recorder fields, at the lifecycle calls
 * noted in Journal() and at the messages in Errors(). The last test clones a template and follows
 * which references move to the copy and which stay.
 */
#include <algorithm>

#include "EngineTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"

using namespace Engine;
using namespace EngineTest;

namespace {
// Searches the root objects, not their children, and returns the first match. Most callers use the
// result unchecked, so a missing root shows up as a crash, not as a failed expectation.
GameObject* Root(Scene* s, const std::string& name) {
    for (GameObject* go : s->GetRootGameObjects()) {
        if (go->name() == name) return go;
    }
    return nullptr;
}
// Notes in each Update whether the scene is present, which shows the order of loading and updating
// within one frame.
class FrameProbe : public Behaviour {
public:
    std::vector<bool>* seen = nullptr;
    void Update() override { seen->push_back(SceneManager::GetSceneByName("Second") != nullptr); }
};
}  // namespace

using SceneLoadTest = EngineFixture;

TEST_F(SceneLoadTest, AnAdditiveLoadIsCompleteAtTheStartOfTheNextFrame) {
    std::vector<bool> seen;
    GameObject::Create("Probe")->AddComponent<FrameProbe>()->seen = &seen;
    // Records the false entry in seen, from a frame before the load was requested; the next Step
    // adds the true one.
    Step();
    auto op = SceneManager::LoadSceneAdditive("Second");
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Second"), nullptr);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(seen, (std::vector<bool>{false, true})) << "in place before that frame's Update";
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "S:Awake"), Journal().end());

    auto unload = SceneManager::UnloadScene("Second");
    // Unloading is deferred like loading: the scene can still be found until the next frame has
    // run.
    EXPECT_NE(SceneManager::GetSceneByName("Second"), nullptr);
    Step();
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Second"), nullptr);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "S:OnDestroy"), Journal().end());
}

TEST_F(SceneLoadTest, UnknownAndMalformedScenesFailWithTheReason) {
    EXPECT_FALSE(SceneManager::CanLoadScene("Nowhere"));
    // A name is not a path. This one is refused although its last part names a scene that can be
    // loaded.
    EXPECT_FALSE(SceneManager::CanLoadScene("../Scenes/Second"));
    EXPECT_TRUE(SceneManager::CanLoadScene("Second"));
    auto op = SceneManager::LoadSceneAdditive("Nowhere");
    // Both failing loads are pending in the same frame; each operation must end with its own error
    // text, and neither may hold up the other.
    auto bad = SceneManager::LoadSceneAdditive("Malformed");
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_NE(op->error().find("Nowhere"), std::string::npos);
    EXPECT_FALSE(bad->succeeded());
    EXPECT_NE(bad->error().find("Malformed.scene.json"), std::string::npos);
}

TEST_F(SceneLoadTest, ReferencesInsideAFileResolveInAnyOrder) {
    Scene* s = SceneManager::LoadSceneNow("Lifecycle");
    ASSERT_NE(s, nullptr);
    auto* a = Root(s, "A")->GetComponent<Recorder>();
    auto* b = Root(s, "B")->GetComponent<Recorder>();
    // Both roots come from the same file and refer to each other, so whichever is built first
    // points at one that does not exist yet.
    EXPECT_EQ(a->m_peer.Get(), b)
        << "a reference to an object stands for its component of the field's type";
    EXPECT_EQ(b->m_target.Get(), Root(s, "A"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SceneLoadTest, BadEntriesAreReportedOnceWithFileAndPathAndTheRestLoads) {
    Scene* s = SceneManager::LoadSceneNow("Broken");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Root(s, "Good")->GetComponent<Recorder>()->m_count, 7);
    EXPECT_EQ(Root(s, "Unknown")->GetComponent<Recorder>()->m_label, "kept");
    auto* wrong = Root(s, "WrongType")->GetComponent<Recorder>();
    EXPECT_EQ(wrong->m_count, 0) << "a field of the wrong type keeps its default";
    // The bad m_count costs just that field: m_speed on the same component is still read.
    EXPECT_FLOAT_EQ(wrong->m_speed, 2.5f);
    EXPECT_FALSE(Root(s, "Dangling")->GetComponent<Recorder>()->m_target);

    const auto errors = Errors();
    // True when exactly one message holds the file name and both texts, so a problem that is
    // reported twice fails as surely as one that is not reported.
    auto has = [&](const std::string& a, const std::string& b) {
        return std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
                   return e.find("Broken.scene.json") != std::string::npos &&
                          e.find(a) != std::string::npos && e.find(b) != std::string::npos;
               }) == 1;
    };
    EXPECT_TRUE(has("No.SuchThing", "unknown component type"));
    EXPECT_TRUE(has("'WrongType'.components[0](Test.Recorder).m_count", "expected an integer"));
    EXPECT_TRUE(has("m_target", "dangling reference"));
    EXPECT_TRUE(has("Templates/Nope", "missing"));
}

TEST_F(SceneLoadTest, ATemplateCloneCopiesFieldsAndRemapsInnerReferences) {
    GameObject* proto = Resources::LoadTemplate("Templates/Turret");
    ASSERT_NE(proto, nullptr);
    EXPECT_FALSE(proto->activeInHierarchy()) << "templates never wake";
    EXPECT_EQ(FindObjectOfType<Recorder>(true), nullptr) << "templates are not found";
    EXPECT_EQ(Resources::LoadTemplate("templates/turret"), nullptr) << "paths are case-exact";

    GameObject* outside = GameObject::Create("Outside");
    auto* protoRec = proto->GetComponent<Recorder>();
    // Set on the template itself, so the clone has to copy the reference. Inner references such as
    // m_target are remapped to the copy instead.
    protoRec->m_spawn = outside;  // a reference leaving the copied hierarchy keeps its target

    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* clone = Instantiate(proto, parent->transform());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Turret(Clone)");
    EXPECT_EQ(clone->tag(), "Enemy");
    EXPECT_EQ(clone->layer(), 8);
    // The clone keeps its local offset under the new parent: (10, 0, 0) plus (1, 2, 3) gives (11,
    // 2, 3).
    EXPECT_EQ(clone->transform()->position(), glm::vec3(11, 2, 3));
    auto* rec = clone->GetComponent<Recorder>();
    GameObject* barrel = clone->transform()->Find("Barrel")->gameObject();
    EXPECT_EQ(rec->m_count, 3);
    EXPECT_EQ(rec->m_numbers, (std::vector<int>{1, 2, 3}));
    // The colour's alpha is stored as a fraction of 255, hence 128 / 255, about 0.502.
    EXPECT_NEAR(rec->m_tint.a, 128.f / 255.f, 1e-6);
    // Compared with the clone's own Barrel, found through its transform; a reference left on the
    // template's barrel would fail here.
    EXPECT_EQ(rec->m_target.Get(), barrel);
    EXPECT_EQ(rec->m_peer.Get(), barrel->GetComponent<Recorder>());
    EXPECT_EQ(rec->m_spawn.Get(), outside);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Turret(Clone):Awake"),
              Journal().end());
    // Passing a component clones the object it sits on together with its children, so m_peer still
    // leads to a barrel.
    EXPECT_EQ(Instantiate(rec, nullptr)->GetComponent<Recorder>()->m_peer->m_label, "barrel");
}
