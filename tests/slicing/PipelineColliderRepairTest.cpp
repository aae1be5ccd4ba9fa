// What a cut does to the colliders of both halves, and the order in which the apply step tells
// the slice handlers, the concrete sliceable and the caller.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "slicing/engine/GvSliceableObjectBase.h"
#include "slicing/engine/LazyActionRunner.h"
#include "slicing/engine/MeshGenerator/Cube.h"
#include "slicing/engine/StaticComponentManager.h"

namespace PipelineRepairTest {

using namespace Gorvane::ObjectSlicer;

/// What the apply step told whom, in order.
inline std::vector<std::string> s_journal;

// Leaves asynchronous mode alone, and the tests here count on the cut being applied before Slice
// returns.
class RepairSliceable final : public GvSliceableObjectBase {
protected:
    // The colliders are collected when the cut is requested, so a test may add them before or
    // after this component, as long as it does so before it calls Slice.
    std::optional<GvSliceTryData> PrepareData(const GvPlane& plane) override {
        GvSliceTryData d;
        d.plane = plane;
        d.componentManager = std::make_shared<StaticComponentManager>(
            gameObject(), plane, gameObject()->GetComponentsInChildren<Engine::Collider>());
        return d;
    }
    void OnSliceFinished(const GvSliceTryResult& r) override {
        // Written for a miss as well, as "finished whole", so the journal also shows that the
        // sliceable hears of cuts that changed nothing.
        s_journal.push_back(std::string("finished ") + (r.sliced ? "sliced" : "whole"));
    }
};

/// Records the slice event with what the halves look like at that moment.
class RecordingHandler final : public Engine::Behaviour, public IGvObjectSlicedEvent {
public:
    static void Reflect(Engine::FieldList& f) { f.Field("label", &RecordingHandler::label); }
    // Names the handler in the journal, so that several handlers on one object can be told apart
    // and their order checked.
    std::string label;
    void ObjectSliced(Engine::GameObject* original, Engine::GameObject* neg,
                      Engine::GameObject* pos) override {
        // Starts with the plain text the test expects and adds a remark for each condition that
        // does not hold. Comparing the journal with a list of plain lines thus checks the order
        // and the state of the halves together.
        std::string line = "event " + label;
        if (original != neg) line += " (original is not the negative half)";
        // A clone made for the positive half may carry a copy of this handler, so being told on
        // the wrong object is recorded with that object's name.
        if (gameObject() != neg) line += " (told on " + gameObject()->name() + ")";
        // Colliders and meshes are repaired before anyone is told.
        if (!neg->GetComponent<Engine::MeshCollider>() ||
            !pos->GetComponent<Engine::MeshCollider>())
            line += " (colliders not repaired)";
        // A rebuilt half is recognised here by having two triangle lists.
        if (neg->GetComponent<Engine::MeshFilter>()->sharedMesh()->subMeshCount() != 2)
            line += " (mesh not rebuilt)";
        s_journal.push_back(line);
    }
};

}  // namespace PipelineRepairTest

ENGINE_REGISTER_COMPONENT(PipelineRepairTest::RepairSliceable,
                          "PipelineRepairTest.RepairSliceable");
ENGINE_REGISTER_COMPONENT(PipelineRepairTest::RecordingHandler,
                          "PipelineRepairTest.RecordingHandler");

namespace PipelineRepairTest {
namespace {

class PipelineColliderRepair : public ::testing::Test {
protected:
    // The journal is shared by all tests in the process, so entries from an earlier test would
    // otherwise show up in the next one.
    void SetUp() override { s_journal.clear(); }

    /// An object with a `size` box mesh and no collider yet.
    Engine::GameObject* MakeObject(const std::string& name, const glm::vec3& size = {1, 1, 1}) {
        // The collider is left to the caller, because which colliders an object has is what these
        // tests vary.
        auto* go = Engine::GameObject::Create(name);
        go->AddComponent<Engine::MeshFilter>()->SetSharedMesh(
            MeshGenerator::Cube::Create(size, {}));
        go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(m_material);
        return go;
    }
    RepairSliceable* MakeSliceable(Engine::GameObject* go) {
        auto* s = go->AddComponent<RepairSliceable>();
        s->SetDefaultSliceMaterial(m_cap);
        return s;
    }
    Engine::BoxCollider* AddBox(Engine::GameObject* go, const glm::vec3& size,
                                const glm::vec3& centre = {}) {
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->SetSize(size);
        box->SetCenter(centre);
        // All boxes share one physics material, so that a replacement collider can be checked for
        // having taken over that same object.
        box->SetSharedMaterial(m_physics);
        return box;
    }
    /// Cuts by x = 0 and gives the positive half.
    Engine::GameObject* CutAtZero(RepairSliceable* s) {
        // Stays null if the cut was refused or if no callback came before Slice returned, so the
        // callers' null check covers both.
        Engine::GameObject* pos = nullptr;
        s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), [&](const GvSliceTryResult* r) {
            // Written before the result is looked at, so that the journal shows the call whatever
            // its outcome.
            s_journal.push_back("callback");
            if (r && r->sliced) pos = r->outObjectPos.Get();
        });
        return pos;
    }
    static int Count(const Engine::GameObject* go, bool mesh) {
        int n = 0;
        // Looks at this object alone and not at its children. With `mesh` true it counts mesh
        // colliders, with false all other kinds: two boxes and one mesh collider give 1 and 2.
        for (auto* c : go->GetComponents<Engine::Collider>())
            n += (dynamic_cast<Engine::MeshCollider*>(c) != nullptr) == mesh;
        return n;
    }

    Engine::World m_world;
    std::shared_ptr<Engine::Material> m_material = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> m_cap = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::PhysicMaterial> m_physics = std::make_shared<Engine::PhysicMaterial>();
};

TEST_F(PipelineColliderRepair, ACrossedBoxBecomesOneConvexMeshColliderPerHalfWithItsMaterial) {
    auto* go = MakeObject("A");
    // The box reaches from -0.5 to 0.5 in x, so the plane at 0 goes through its middle and neither
    // half can keep it as a box.
    AddBox(go, {1, 1, 1});
    auto* pos = CutAtZero(MakeSliceable(go));
    ASSERT_NE(pos, nullptr);
    for (auto* half : {go, pos}) {
        EXPECT_EQ(Count(half, false), 0) << half->name();
        ASSERT_EQ(Count(half, true), 1) << half->name();
        auto* mc = half->GetComponent<Engine::MeshCollider>();
        EXPECT_TRUE(mc->convex());
        EXPECT_FALSE(mc->isTrigger());
        // Compares pointers: the halves must share the original physics material and not carry an
        // equal copy.
        EXPECT_EQ(mc->sharedMaterial(), m_physics);
    }
}

TEST_F(PipelineColliderRepair, EachHalfsColliderComesWithTheHullOfItsMeshAtTheCollidersScale) {
    // Worked out beside the cut, so that placing the halves' colliders need not: the same hull
    // the collider would make of its mesh itself.
    auto* go = MakeObject("H");
    // A different factor on each axis, so that a hull built at unit scale, or with axes mixed up,
    // would not match.
    go->transform()->SetLocalScale({2.f, 0.5f, 1.f});
    AddBox(go, {1, 1, 1});
    auto* pos = CutAtZero(MakeSliceable(go));
    ASSERT_NE(pos, nullptr);
    for (auto* half : {go, pos}) {
        SCOPED_TRACE(half->name());
        auto* mc = half->GetComponent<Engine::MeshCollider>();
        ASSERT_NE(mc, nullptr);
        const auto& hull = mc->convexHull();
        ASSERT_NE(hull, nullptr);
        // Compared exactly. A hull made for another scale would not fit the collider it is
        // attached to.
        EXPECT_EQ(hull->scale, half->transform()->lossyScale());
        std::string error;
        // Computes the hull again from the half's own mesh at the same scale. Points and margin
        // must then be identical, which shows that the precomputed hull can stand in for the
        // collider's own.
        const auto own = Engine::MeshCollider::ComputeConvexHull(mc->sharedMesh()->vertices(),
                                                                 hull->scale, error);
        ASSERT_TRUE(own) << error;
        EXPECT_EQ(hull->points, own->points);
        EXPECT_EQ(hull->margin, own->margin);
        // A hull handed over ready-made must still leave the collider registered with the physics
        // world.
        EXPECT_TRUE(mc->IsInPhysicsWorld());
    }
}

TEST_F(PipelineColliderRepair, BoxesWhollyOnOneSideStayOnTheirOwnHalfOnly) {
    // The mesh reaches from -1.5 to 1.5 in x. The boxes cover -1.25 to -0.75 and 0.75 to 1.25, so
    // the plane at 0 cuts the mesh and misses both colliders.
    auto* go = MakeObject("B", {3, 1, 1});
    auto* left = AddBox(go, {0.5f, 1, 1}, {-1, 0, 0});
    AddBox(go, {0.5f, 1, 1}, {1, 0, 0});
    auto* pos = CutAtZero(MakeSliceable(go));
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(Count(go, true), 0);
    EXPECT_EQ(Count(pos, true), 0);
    ASSERT_EQ(go->GetComponents<Engine::BoxCollider>().size(), 1u);
    ASSERT_EQ(pos->GetComponents<Engine::BoxCollider>().size(), 1u);
    // The surviving box has to be the very component that was added, not a new one in the same
    // place.
    EXPECT_EQ(go->GetComponent<Engine::BoxCollider>(), left);
    EXPECT_EQ(go->GetComponent<Engine::BoxCollider>()->center().x, -1.f);
    EXPECT_EQ(pos->GetComponent<Engine::BoxCollider>()->center().x, 1.f);
}

TEST_F(PipelineColliderRepair, ACutColliderOnAChildIsRepairedOnTheChildOfEachHalf) {
    auto* go = MakeObject("C");
    auto* child = Engine::GameObject::Create("Child");
    // The child sits at its parent's origin, so the sphere of radius 0.5 around it is crossed by
    // the plane.
    child->transform()->SetParent(go->transform(), false);
    auto* sphere = child->AddComponent<Engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    auto* pos = CutAtZero(MakeSliceable(go));
    ASSERT_NE(pos, nullptr);
    // Checked before GetChild(0) is used on both halves: the positive half needs a child of its
    // own to carry the repaired collider.
    ASSERT_EQ(pos->transform()->childCount(), 1);
    for (auto* half : {go, pos}) {
        auto* c = half->transform()->GetChild(0)->gameObject();
        EXPECT_EQ(c->GetComponent<Engine::SphereCollider>(), nullptr) << half->name();
        EXPECT_EQ(c->GetComponents<Engine::MeshCollider>().size(), 1u) << half->name();
        EXPECT_EQ(Count(half, true), 0) << "nothing added on the root";
    }
}

TEST_F(PipelineColliderRepair, ACutTriggerStaysATriggerOnBothHalves) {
    auto* go = MakeObject("T");
    // One trigger and one solid box, both crossed. Having both shows that the flag follows its own
    // collider: losing it would give 0 triggers on a half, spreading it would give 2.
    AddBox(go, {1, 1, 1})->SetIsTrigger(true);
    AddBox(go, {1, 0.5f, 0.5f});
    auto* pos = CutAtZero(MakeSliceable(go));
    ASSERT_NE(pos, nullptr);
    for (auto* half : {go, pos}) {
        const auto colliders = half->GetComponents<Engine::MeshCollider>();
        ASSERT_EQ(colliders.size(), 2u) << half->name();
        int triggers = 0;
        for (auto* c : colliders) triggers += c->isTrigger();
        EXPECT_EQ(triggers, 1) << half->name();
    }
}

// Both boxes are crossed, so each half has two swaps to make. After the first frame it holds one
// mesh collider and one box, after the second two mesh colliders and no box.
TEST_F(PipelineColliderRepair, WithALazyRunnerTheNewCollidersArriveOnePerFrameOnEachHalf) {
    auto* go = MakeObject("L");
    AddBox(go, {1, 1, 1});
    AddBox(go, {1, 0.5f, 0.5f});
    auto* s = MakeSliceable(go);
    s->SetUseLazyRunner(true);
    auto* pos = CutAtZero(s);
    ASSERT_NE(pos, nullptr);
    // In the frame of the cut both halves keep their old colliders, which ignore each other.
    for (auto* half : {go, pos}) {
        EXPECT_EQ(Count(half, false), 2) << half->name();
        EXPECT_EQ(Count(half, true), 0) << half->name();
        EXPECT_NE(half->GetComponent<LazyActionRunner>(), nullptr) << half->name();
    }
    // Matches the two lists by position: box i of the positive half is the counterpart of box i of
    // the negative half. Until they are swapped both have full size and overlap, so without the
    // ignore flag the solver would push the halves apart.
    const auto negBoxes = go->GetComponents<Engine::BoxCollider>();
    const auto posBoxes = pos->GetComponents<Engine::BoxCollider>();
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(negBoxes[0], posBoxes[0]));
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(negBoxes[1], posBoxes[1]));
    for (int frame = 1; frame <= 2; ++frame) {
        // One tick serves both halves, since each has its own runner and makes its own swap in the
        // same frame.
        m_world.Tick(1.f / 60.f);
        for (auto* half : {go, pos}) {
            EXPECT_EQ(Count(half, true), frame) << half->name() << " frame " << frame;
            EXPECT_EQ(Count(half, false), 2 - frame) << half->name() << " frame " << frame;
        }
    }
    // The runner goes away in a frame of its own, after the last swap, so the check has to wait
    // for a third tick.
    m_world.Tick(1.f / 60.f);
    EXPECT_EQ(go->GetComponent<LazyActionRunner>(), nullptr);
    EXPECT_EQ(pos->GetComponent<LazyActionRunner>(), nullptr);
}

TEST_F(PipelineColliderRepair, TheApplyStepTellsHandlersThenTheSliceableThenTheCaller) {
    auto* go = MakeObject("E");
    AddBox(go, {1, 1, 1});
    go->AddComponent<RecordingHandler>()->label = "first";
    // Added second on the same object, so the expected journal also fixes that handlers are told
    // in component order.
    go->AddComponent<RecordingHandler>()->label = "second";
    auto* child = Engine::GameObject::Create("Child");
    child->transform()->SetParent(go->transform(), false);
    // A handler on a child is not told. Its label is absent from the expected list, so a call to
    // it would break the comparison.
    child->AddComponent<RecordingHandler>()->label = "child";
    auto* pos = CutAtZero(MakeSliceable(go));
    ASSERT_NE(pos, nullptr);
    const std::vector<std::string> expected = {"event first", "event second", "finished sliced",
                                               "callback"};
    EXPECT_EQ(s_journal, expected);
    // A cut that misses tells only the sliceable and the caller.
    s_journal.clear();
    // The plane lies 5 units from the origin while the remaining half reaches no further than 0.5
    // in x, so nothing is cut and no handler has an event to hear.
    go->GetComponent<RepairSliceable>()->Slice(
        GvPlane(glm::vec3(1, 0, 0), -5.f),
        [](const GvSliceTryResult*) { s_journal.push_back("callback"); });
    EXPECT_EQ(s_journal, (std::vector<std::string>{"finished whole", "callback"}));
}

/// One object carrying several colliders, listed in a given order, cut at x = 0: each half must
/// keep exactly its own colliders, whatever the order (a repair that destroys while it walks the
/// list shifts the positions it matches the positive half's copies by).
struct SeveralCollidersCase {
    // Becomes part of the test's name, so it has to be unique among the cases and made of
    // characters that googletest accepts in names.
    std::string name;
    std::vector<float> boxCentres;  // x of each 0.5-wide box collider, in component order
    bool lazy;
    // Compared directly with the sorted output of Describe, so the entries must be listed in
    // sorted order, boxes before meshes.
    std::vector<std::string> neg, pos;  // each half's colliders, sorted
    // Found by googletest through argument lookup. Without it a failing case would be printed as
    // raw bytes.
    friend void PrintTo(const SeveralCollidersCase& c, std::ostream* os) { *os << c.name; }
};

class PipelineSeveralColliders : public PipelineColliderRepair,
                                 public ::testing::WithParamInterface<SeveralCollidersCase> {
protected:
    /// "box(X)" for a box collider centred at x = X; "mesh(-)" / "mesh(+)" for a mesh collider
    /// whose mesh lies on the negative / positive side of the cut, "mesh(across)" otherwise.
    static std::vector<std::string> Describe(const Engine::GameObject* half) {
        // Allows for rounding at the cut face, where a vertex may lie a hair beyond x = 0.
        constexpr float eps = 1e-3f;
        std::vector<std::string> out;
        for (auto* c : half->GetComponents<Engine::Collider>()) {
            if (auto* box = dynamic_cast<Engine::BoxCollider*>(c)) {
                // The cast drops any fraction, which loses nothing for the whole-number centres
                // used here: a box at -2 reads "box(-2)".
                out.push_back("box(" + std::to_string(static_cast<int>(box->center().x)) + ")");
            } else if (auto* mc = dynamic_cast<Engine::MeshCollider*>(c)) {
                const auto& b = mc->sharedMesh()->bounds();
                // A crossed box at 0 reaches from -0.25 to 0.25. Its negative part ends at 0,
                // within the tolerance, and reads "mesh(-)". Its positive part starts at 0 and
                // reads "mesh(+)". The uncut shape passes neither test and reads "mesh(across)".
                out.push_back(b.max().x <= eps    ? "mesh(-)"
                              : b.min().x >= -eps ? "mesh(+)"
                                                  : "mesh(across)");
            } else {
                out.push_back("other");
            }
        }
        // Which colliders a half has is what counts. Their component order may differ after the
        // repair, so it is taken out of the comparison.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(PipelineSeveralColliders, EachHalfKeepsItsOwnCollidersInAnyOrder) {
    const auto& c = GetParam();
    // The mesh reaches from -3 to 3, so boxes centred at -2 and 2 lie within it and the plane at 0
    // leaves mesh on both sides.
    auto* go = MakeObject("S", {6, 1, 1});
    for (float x : c.boxCentres) AddBox(go, {0.5f, 1, 1}, {x, 0, 0});
    auto* s = MakeSliceable(go);
    s->SetUseLazyRunner(c.lazy);
    auto* pos = CutAtZero(s);
    ASSERT_NE(pos, nullptr);
    // The lazy runner swaps one collider a frame; a few frames finish every swap.
    for (int frame = 0; frame < 4; ++frame) m_world.Tick(1.f / 60.f);
    EXPECT_EQ(Describe(go), c.neg) << "negative half";
    EXPECT_EQ(Describe(pos), c.pos) << "positive half";
}

// Runs six orders, each with and without the lazy runner, which makes twelve cases.
std::vector<SeveralCollidersCase> SeveralCollidersCases() {
    const std::vector<std::string> negCut = {"box(-2)", "mesh(-)"};
    const std::vector<std::string> posCut = {"box(2)", "mesh(+)"};
    std::vector<SeveralCollidersCase> out;
    for (bool lazy : {false, true}) {
        // Goes at the end of each name, since the two passes would otherwise produce the same
        // names twice.
        const std::string path = lazy ? "Lazy" : "Direct";
        out.push_back({"LeftThenRight" + path, {-2, 2}, lazy, {"box(-2)"}, {"box(2)"}});
        out.push_back({"RightThenLeft" + path, {2, -2}, lazy, {"box(-2)"}, {"box(2)"}});
        // The left box belongs to the negative half alone and the crossed one leaves a part on
        // each side, so the negative half ends with two colliders and the positive half with one.
        out.push_back({"LeftThenCrossed" + path, {-2, 0}, lazy, negCut, {"mesh(+)"}});
        out.push_back({"RightThenCrossed" + path, {2, 0}, lazy, {"mesh(-)"}, posCut});
        // Takes most from the matching by position. The positive half must lose the box at index
        // 0; if the list closed up before the walk went on, index 1 would be the box at 2 and no
        // longer the crossed one.
        out.push_back({"LeftCrossedRight" + path, {-2, 0, 2}, lazy, negCut, posCut});
        // The same colliders in reverse, with the same expected result: now it is the negative
        // half that loses index 0.
        out.push_back({"RightCrossedLeft" + path, {2, 0, -2}, lazy, negCut, posCut});
    }
    return out;
}

// The last argument puts the case's own name into the test name in place of a running number, so a
// failure shows the order and the path at once.
INSTANTIATE_TEST_SUITE_P(Orders, PipelineSeveralColliders,
                         ::testing::ValuesIn(SeveralCollidersCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace PipelineRepairTest
