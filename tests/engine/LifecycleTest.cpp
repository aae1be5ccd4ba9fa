/*
 * Runs a World frame by frame and checks when components get their messages and when objects go.
 * Recorder components append "object:Message" entries to the shared Journal, and IndexOf turns
 * these into positions, so an order check is a comparison of two indices. Ref handles show whether
 * a target is still alive without touching a dead pointer. The small behaviours defined here
 * destroy themselves, spawn from OnDestroy or throw, which Recorder does not do.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

using namespace Engine;
using namespace EngineTest;

namespace {
// Gives the position of the first match, or -1 if there is none. Messages that may come more than
// once are counted with std::count instead.
long IndexOf(const std::string& entry) {
    auto& j = Journal();
    auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : static_cast<long>(it - j.begin());
}

class SelfDestroyer : public Behaviour {
public:
    // Points to a counter owned by the test, because the component is gone by the time the count
    // is read.
    int* updates = nullptr;
    bool immediate = false;
    void Update() override {
        if (updates) ++*updates;
        if (immediate)
            Object::DestroyImmediate(gameObject());
        else
            Object::Destroy(gameObject());
    }
};

// Spawns an object from its destruction handler, as a lazily made helper would.
class SpawnsWhenDestroyed : public Behaviour {
public:
    std::shared_ptr<std::vector<Ref<GameObject>>> spawned;
    bool everyTime = false;  // the spawned objects spawn again when they go
    void OnDestroy() override {
        GameObject* go = GameObject::Create("Spawned");
        // Kept as a Ref because a spawned object may be destroyed before the test looks at it, and
        // then has to read as null.
        spawned->emplace_back(go);
        if (everyTime) {
            // Hands the list and the flag on to the new object, so that its own destruction spawns
            // the next one. Without the flag the chain ends after one object.
            auto* again = go->AddComponent<SpawnsWhenDestroyed>();
            again->spawned = spawned;
            again->everyTime = true;
        }
    }
};
}  // namespace

using LifecycleTest = EngineFixture;

TEST_F(LifecycleTest, ObjectsSpawnedWhileTheirSceneUnloadsNeverKeepTheUnloadedScene) {
    for (bool everyTime : {false, true}) {
        SCOPED_TRACE(everyTime ? "spawning on every destruction" : "spawning once");
        Scene* level = m_world->CreateScene("Level");
        // GameObject::Create puts new objects in the active scene, so the spawner, and what it
        // spawns while the level is still active, belong to the level.
        SceneManager::SetActiveScene(level);
        // Shared: the last spawner still spawns when the World goes after the test.
        auto spawned = std::make_shared<std::vector<Ref<GameObject>>>();
        auto* spawner = GameObject::Create("Spawner")->AddComponent<SpawnsWhenDestroyed>();
        spawner->spawned = spawned;
        spawner->everyTime = everyTime;
        SceneManager::UnloadScene(level);
        Step();
        ASSERT_FALSE(spawned->empty());
        // Unloading the active scene must leave another one active, or later objects would have
        // nowhere to go.
        EXPECT_NE(SceneManager::GetActiveScene(), nullptr);
        const auto made = *spawned;  // destroying a survivor below may spawn again
        for (const auto& ref : made) {
            GameObject* go = ref.Get();
            // An object that is already gone is fine; only those still alive must be found among
            // the roots of a listed scene.
            if (!go) continue;
            // A survivor belongs to a scene that is still loaded.
            bool listed = false;
            for (const auto& scene : m_world->Scenes()) {
                const auto roots = scene->GetRootGameObjects();
                listed = listed || std::find(roots.begin(), roots.end(), go) != roots.end();
            }
            EXPECT_TRUE(listed) << "a spawned object was left in the unloaded scene";
            if (listed) Object::DestroyImmediate(go);
        }
        // With a single spawn, the object made during the unload must have gone with the level. In
        // the repeating case later objects may survive, so only their scene is checked.
        if (!everyTime) {
            EXPECT_FALSE(spawned->front()) << "it goes with the scene it was made in";
        }
        Step();
    }
}

TEST_F(LifecycleTest, EveryCreationHandlerOfALoadedSceneRunsBeforeAnyStart) {
    ASSERT_NE(SceneManager::LoadSceneNow("Lifecycle"), nullptr);
    Step();
    // Start values that any real entry replaces. They would also satisfy the comparison if no
    // Start had been recorded, which is why the loop below looks for the Start of each named
    // object.
    long lastCreation = -1, firstStart = 1 << 30;
    for (std::size_t i = 0; i < Journal().size(); ++i) {
        const std::string& e = Journal()[i];
        if (e.ends_with(":Awake") || e.ends_with(":OnEnable")) lastCreation = static_cast<long>(i);
        if (e.ends_with(":Start")) firstStart = std::min(firstStart, static_cast<long>(i));
    }
    // The last creation entry lying before the first Start covers every pair at once, across all
    // objects of the scene.
    EXPECT_LT(lastCreation, firstStart);
    for (const char* name : {"A", "A1", "B"}) {
        EXPECT_LT(IndexOf(std::string(name) + ":Awake"), IndexOf(std::string(name) + ":OnEnable"))
            << name;
        EXPECT_GE(IndexOf(std::string(name) + ":Start"), 0) << name;
    }
    // Parents wake before their children, in file order.
    EXPECT_LT(IndexOf("A:Awake"), IndexOf("A1:Awake"));
    EXPECT_LT(IndexOf("A1:Awake"), IndexOf("B:Awake"));
}

TEST_F(LifecycleTest, AnInactiveObjectWakesAtItsFirstActivationOnly) {
    Scene* scene = SceneManager::LoadSceneNow("Lifecycle");
    Step();
    EXPECT_EQ(IndexOf("Sleeper:Awake"), -1);
    GameObject* sleeper = nullptr;
    for (GameObject* go : scene->GetRootGameObjects()) {
        if (go->name() == "Sleeper") sleeper = go;
    }
    ASSERT_NE(sleeper, nullptr);
    sleeper->SetActive(true);
    // Awake runs inside SetActive itself, with no frame in between, whereas Start needs the Step
    // below.
    EXPECT_GE(IndexOf("Sleeper:Awake"), 0);
    EXPECT_EQ(IndexOf("Sleeper:Start"), -1) << "Start waits for the next frame";
    Step();
    EXPECT_GE(IndexOf("Sleeper:Start"), 0);
    sleeper->SetActive(false);
    sleeper->SetActive(true);
    // Switching off and on again repeats only the enable messages: Awake stays at 1, and OnEnable
    // reaches 2 with one OnDisable between.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Sleeper:Awake"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Sleeper:OnEnable"), 2);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Sleeper:OnDisable"), 1);
}

TEST_F(LifecycleTest, DisablingABehaviourStopsItsUpdatesButKeepsItAwake) {
    GameObject* go = GameObject::Create("X");
    auto* r = go->AddComponent<Recorder>();
    r->m_recordUpdates = true;
    Step();
    r->SetEnabled(false);
    Step(3);
    r->SetEnabled(true);
    Step();
    // One update comes before the disabling, none in the three frames while disabled, and one
    // after enabling again, which makes 2.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "X:Update"), 2);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "X:Start"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "X:Awake"), 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("Doomed");
    int updates = 0;
    go->AddComponent<SelfDestroyer>()->updates = &updates;
    auto* r = go->AddComponent<Recorder>();
    // The handles are taken before the frame runs, since the raw pointers must not be used once
    // the object has been destroyed.
    Ref<GameObject> ref(go);
    Ref<Recorder> rref(r);
    // Stays alive while the frame that asked runs (its LateUpdate still comes), gone after.
    Step();
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    // Checked separately because a missing entry gives -1, which would pass the comparison that
    // follows.
    EXPECT_GE(IndexOf("Doomed:OnDisable"), 0);
    EXPECT_LT(IndexOf("Doomed:OnDisable"), IndexOf("Doomed:OnDestroy"));
    Step();
    EXPECT_EQ(FindObjectOfType<SelfDestroyer>(), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateIsSafeAndIdempotent) {
    GameObject* go = GameObject::Create("Now");
    auto* d = go->AddComponent<SelfDestroyer>();
    // The object now goes while its own Update is still on the call stack and the World is in the
    // middle of the frame, taking the child with it.
    d->immediate = true;
    GameObject* child = GameObject::Create("Child", go->transform());
    child->AddComponent<Recorder>();
    Ref<GameObject> childRef(child);
    Step();
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_GE(IndexOf("Child:OnDestroy"), 0);
    Object::DestroyImmediate(childRef.Get());  // null: ignored
    Object::Destroy(nullptr);
    Step();
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = GameObject::Create("Later");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // Twenty frames of 0.02 s stay below the 0.5 s delay, and six more reach 0.52 s. Stopping one
    // frame beyond the exact 25 keeps float rounding from deciding the result.
    Step(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    Step(6, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefReadsNullOnceItsTargetIsDestroyed) {
    GameObject* a = GameObject::Create("A");
    auto* rec = a->AddComponent<Recorder>();
    Ref<GameObject> ga(a);
    Ref<Component> asComponent(rec);
    // Goes from a base handle back to the derived type and must still refer to the same component,
    // not to a copy of it.
    Ref<Recorder> copy = DynamicRefCast<Recorder>(asComponent);
    EXPECT_EQ(copy.Get(), rec);
    // Destroys the component alone: its object stays alive, and the handle made by the cast reads
    // null although it was never reset.
    Object::DestroyImmediate(rec);
    EXPECT_TRUE(ga);
    EXPECT_FALSE(copy);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    Object::DestroyImmediate(a);
    EXPECT_FALSE(ga);
    EXPECT_TRUE(ga == nullptr);
}

TEST_F(LifecycleTest, PauseAndQuitReachComponentsOfActiveObjects) {
    GameObject::Create("On")->AddComponent<Recorder>();
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Recorder>();
    off->SetActive(false);
    m_world->SendApplicationPause(true);
    m_world->SendApplicationPause(false);
    m_world->SendApplicationQuit();
    EXPECT_GE(IndexOf("On:Pause"), 0);
    EXPECT_GT(IndexOf("On:Resume"), IndexOf("On:Pause"));
    EXPECT_GT(IndexOf("On:Quit"), IndexOf("On:Resume"));
    EXPECT_EQ(IndexOf("Off:Pause"), -1);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesUnloadingItsScene) {
    Scene* scene = SceneManager::LoadSceneNow("Second");
    ASSERT_NE(scene, nullptr);
    GameObject* keep = GameObject::Create("Keep");
    // Objects created from here on go into the loaded scene, so "Lose" is removed when that scene
    // is unloaded.
    SceneManager::SetActiveScene(scene);
    GameObject* lose = GameObject::Create("Lose");
    SceneManager::DontDestroyOnLoad(keep);
    Ref<GameObject> keepRef(keep), loseRef(lose);
    SceneManager::UnloadScene(scene);
    Step();
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(loseRef);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveObjectsUnlessAsked) {
    GameObject* go = GameObject::Create("Hidden");
    go->AddComponent<Recorder>();
    go->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("T")->AddComponent<Thrower>();
    auto* r = GameObject::Create("R")->AddComponent<Recorder>();
    r->m_recordUpdates = true;
    Step();
    // The exception has to stop at the handler that threw it: the other object still gets its
    // update, and the text of the exception reaches the captured log as an error.
    EXPECT_GE(IndexOf("R:Update"), 0);
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors()[0].find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, SystemsOutliveTheObjectsThatUseThem) {
    struct Registry {
        int live = 0;
        // Lets the destructor report to the test that the registry is gone; null until the test
        // sets it.
        bool* alive = nullptr;
        ~Registry() {
            if (alive) *alive = false;
        }
    };
    struct User : Behaviour {
        void OnEnable() override { World::Current()->System<Registry>().live++; }
        void OnDestroy() override { World::Current()->System<Registry>().live--; }
    };
    bool alive = true;
    GameObject::Create("U")->AddComponent<User>();
    m_world->System<Registry>().alive = &alive;
    // No frame is needed: AddComponent runs OnEnable at once. That handler's System call and the
    // ones made here reach the same registry, so the count is 1.
    EXPECT_EQ(m_world->System<Registry>().live, 1);
    // FindSystem only looks: a type that was never asked for gives null and is not created.
    EXPECT_EQ(m_world->FindSystem<int>(), nullptr);
    // Objects must be destroyed before the systems, and World::Current() must still work
    // meanwhile, because the handler uses both. The flag turns false only when the registry itself
    // goes.
    m_world.reset();  // the user's OnDestroy still reaches the registry
    EXPECT_FALSE(alive);
}
