// The World's live lists of components (what FindObjectsOfType answers without a scan) must say
// exactly what a scan of every object says, in the same order, through activations,
// re-parenting, clones and both kinds of destruction, and for a type that is only an interface.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using namespace EngineTest;

namespace {

/// Not a component: found only through the components that also derive from it.
class ITagged {
public:
    virtual ~ITagged() = default;
};

class Plain : public Component {};
class Switchable : public Behaviour {};
/// The interface comes first, so its pointer differs from the component's.
class Tagged final : public ITagged, public Behaviour {};

/// Every component of type T on objects active in the hierarchy, by creation, found by walking
/// every object of the World: what the live lists must match.
template <class T>
std::vector<T*> Scan(const World& world) {
    std::vector<std::pair<int, T*>> found;
    for (GameObject* go : world.AllObjects()) {
        if (!go->activeInHierarchy() || world.IsPrototypeHolder(go)) continue;
        for (const auto& c : go->components()) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) found.emplace_back(c->GetInstanceID(), t);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> out;
    for (const auto& [id, t] : found) out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> ScanWithInactive(const World& world) {
    std::vector<std::pair<int, T*>> found;
    for (GameObject* go : world.AllObjects()) {
        if (world.IsPrototypeHolder(go)) continue;
        for (const auto& c : go->components()) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) found.emplace_back(c->GetInstanceID(), t);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> out;
    for (const auto& [id, t] : found) out.push_back(t);
    return out;
}

/// The components of type T of one object, by a dynamic_cast of each: what GetComponents must
/// answer.
template <class T>
std::vector<T*> ScanObject(const GameObject& go) {
    std::vector<T*> out;
    for (const auto& c : go.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

/// GetComponent and GetComponents (which test types by tag) agree with dynamic_cast on `go`.
template <class T>
void ExpectObjectLookupsMatch(const GameObject& go, const std::string& step) {
    const auto all = ScanObject<T>(go);
    EXPECT_EQ(go.GetComponents<T>(), all) << step << " on " << go.name();
    EXPECT_EQ(go.GetComponent<T>(), all.empty() ? nullptr : all.front())
        << step << " on " << go.name();
}

}  // namespace

class LiveListTest : public EngineFixture {
protected:
    /// Compares every query with its scan; `step` names the operation for the failure message.
    void ExpectListsMatchScan(const std::string& step) {
        World& w = *m_world;
        EXPECT_EQ(w.FindObjectsOfType<Plain>(), Scan<Plain>(w)) << step;
        EXPECT_EQ(w.FindObjectsOfType<Switchable>(), Scan<Switchable>(w)) << step;
        EXPECT_EQ(w.FindObjectsOfType<Behaviour>(), Scan<Behaviour>(w)) << step;
        EXPECT_EQ(w.FindObjectsOfType<ITagged>(), Scan<ITagged>(w)) << step;
        EXPECT_EQ(w.FindObjectsOfType<Transform>(), Scan<Transform>(w)) << step;
        EXPECT_EQ(w.FindObjectsOfType<Tagged>(true), ScanWithInactive<Tagged>(w)) << step;
        EXPECT_EQ(w.FindObjectsOfType<ITagged>(true), ScanWithInactive<ITagged>(w)) << step;
        for (GameObject* go : w.AllObjects()) {
            ExpectObjectLookupsMatch<Plain>(*go, step);
            ExpectObjectLookupsMatch<Behaviour>(*go, step);
            ExpectObjectLookupsMatch<ITagged>(*go, step);
            ExpectObjectLookupsMatch<Tagged>(*go, step);
        }
    }

    /// A live object picked at random, null when there is none.
    GameObject* Pick(std::mt19937& rng) {
        std::vector<GameObject*> all;
        for (GameObject* go : m_world->AllObjects()) {
            if (!go->IsDestroyed() && !m_world->IsPrototypeHolder(go)) all.push_back(go);
        }
        if (all.empty()) return nullptr;
        return all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(rng)];
    }
};

TEST_F(LiveListTest, ListsAgreeWithAScanThroughEveryKindOfChange) {
    // A type whose list exists before anything is made, and one first asked for halfway.
    (void)m_world->FindObjectsOfType<Plain>();
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        for (int i = 0; i < 400; ++i) {
            GameObject* go = Pick(rng);
            const int op = std::uniform_int_distribution<int>(0, 11)(rng);
            std::string step = "seed " + std::to_string(seed) + " step " + std::to_string(i) +
                               " op " + std::to_string(op);
            switch (op) {
                case 0:
                case 1: {
                    GameObject* made = GameObject::Create("made");
                    if (go && op == 1) made->transform()->SetParent(go->transform(), false);
                    made->AddComponent<Switchable>();
                    break;
                }
                case 2:
                    if (go) go->AddComponent<Plain>();
                    break;
                case 3:
                    if (go) go->AddComponent<Tagged>();
                    break;
                case 4:
                    if (go) go->SetActive(!go->activeSelf());
                    break;
                case 5:
                    if (GameObject* parent = Pick(rng); go && parent)
                        go->transform()->SetParent(parent->transform(), false);
                    break;
                case 6:
                    if (go) go->transform()->SetParent(nullptr, true);
                    break;
                case 7:
                    if (go) Object::Destroy(go);
                    break;
                case 8:
                    if (go) Object::DestroyImmediate(go);
                    break;
                case 9:
                    if (go && go->components().size() > 1)
                        Object::DestroyImmediate(go->components().back().get());
                    break;
                case 10:
                    if (go) Instantiate(go, go->transform()->parent());
                    break;
                case 11:
                    if (auto* s = go ? go->GetComponent<Switchable>() : nullptr)
                        s->SetEnabled(!s->enabled());
                    Step();
                    break;
            }
            if (i == 200) (void)m_world->FindObjectsOfType<Tagged>();
            ExpectListsMatchScan(step);
            if (HasFailure()) return;
        }
        Step();
        ExpectListsMatchScan("after the frame of seed " + std::to_string(seed));
    }
}

TEST_F(LiveListTest, AComponentIsStillFoundFromItsOwnDestroyHandlers) {
    // As a scan finds it: a component destroyed alone sees itself until its OnDestroy returned.
    struct Watcher : Behaviour {
        std::vector<Watcher*> seenInDisable, seenInDestroy;
        void OnDisable() override { seenInDisable = FindObjectsOfType<Watcher>(); }
        void OnDestroy() override { seenInDestroy = FindObjectsOfType<Watcher>(); }
    };
    GameObject* go = GameObject::Create("w");
    auto* watcher = go->AddComponent<Watcher>();
    std::vector<Watcher*> disable, destroy;
    struct Keep : Behaviour {};
    go->AddComponent<Keep>();
    // Copy out before the memory goes at the end of the frame.
    Object::DestroyImmediate(watcher);
    disable = watcher->seenInDisable;
    destroy = watcher->seenInDestroy;
    EXPECT_EQ(disable, std::vector<Watcher*>{watcher});
    EXPECT_EQ(destroy, std::vector<Watcher*>{watcher});
    EXPECT_TRUE(FindObjectsOfType<Watcher>().empty());
}

TEST_F(LiveListTest, TemplatesAreNeverListed) {
    GameObject* holder = m_world->PrototypeHolder();
    GameObject* proto = GameObject::Create("proto");
    proto->AddComponent<Tagged>();
    proto->transform()->SetParent(holder->transform(), false);
    EXPECT_TRUE(FindObjectsOfType<Tagged>().empty());
    EXPECT_TRUE(FindObjectsOfType<Tagged>(true).empty());
    GameObject* clone = Instantiate(proto, nullptr);
    EXPECT_EQ(FindObjectsOfType<Tagged>(), std::vector<Tagged*>{clone->GetComponent<Tagged>()});
}
