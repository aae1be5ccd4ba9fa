// The synchronous slice path: a box object becomes two capped halves inside the Slice call.

#include <gtest/gtest.h>

#include "SliceChecks.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "slicing/SliceErrors.h"
#include "slicing/engine/GvEngineMesh.h"
#include "slicing/engine/GvSliceableObjectBase.h"
#include "slicing/engine/MeshGenerator/Cube.h"
#include "slicing/engine/StaticComponentManager.h"

namespace PipelineTest {

using namespace Gorvane::ObjectSlicer;

/// A sliceable that cuts its object's colliders, as the game's does.
class TestSliceable final : public GvSliceableObjectBase {
public:
    // Raised by OnSliceFinished, so a test can check that hook separately from the callback it
    // passes to Slice.
    int finishedCount = 0;
    std::string ToString() const override { return "TestSliceable"; }

protected:
    // Supplies what one slice request needs: the plane and a manager for the colliders. The
    // colliders are gathered anew at each call, children included, so a half that is cut again
    // hands over its present colliders. With none to hand over, the request ends in an unsliced
    // result, as RefusalsFollowTheRequestRules shows.
    std::optional<GvSliceTryData> PrepareData(const GvPlane& plane) override {
        GvSliceTryData d;
        d.plane = plane;
        d.componentManager = std::make_shared<StaticComponentManager>(
            gameObject(), plane, gameObject()->GetComponentsInChildren<Engine::Collider>());
        return d;
    }
    void OnSliceFinished(const GvSliceTryResult&) override { ++finishedCount; }
};

}  // namespace PipelineTest

ENGINE_REGISTER_COMPONENT(PipelineTest::TestSliceable, "TestSliceable");

namespace PipelineTest {
namespace {

class PipelineSyncSlice : public ::testing::Test {
protected:
    // Makes an object that Slice accepts: it needs the collider for the component manager and the
    // default slice material for the cap. Tests that expect a refusal take one of these away
    // again.
    Engine::GameObject* MakeBox(const std::string& name, const glm::vec3& at) {
        auto* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<Engine::MeshFilter>()->SetSharedMesh(
            MeshGenerator::Cube::Create({1, 1, 1}, {0, 0, 0}));
        go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(m_material);
        go->AddComponent<Engine::BoxCollider>();
        auto* s = go->AddComponent<TestSliceable>();
        s->SetDefaultSliceMaterial(m_cap);
        return go;
    }
    // Reads the mesh the object has at the time of the call, so it must be called after the slice
    // to see a half. Vertices come back in the object's local space.
    static GvMeshData Data(Engine::GameObject* go) {
        return GvEngineMesh::FromMesh(*go->GetComponent<Engine::MeshFilter>()->sharedMesh());
    }

    // GoogleTest builds a new fixture object for each test, so no objects or pending slices carry
    // over from one test to the next.
    Engine::World m_world;
    std::shared_ptr<Engine::Material> m_material = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> m_cap = std::make_shared<Engine::Material>();
};

TEST_F(PipelineSyncSlice, ABoxCutCompletesInsideTheCallIntoTwoClosedHalvesOnTheirSides) {
    auto* parent = Engine::GameObject::Create("parent");
    auto* box = MakeBox("A", {0, 0, 0});
    box->transform()->SetParent(parent->transform(), false);
    auto* sliceable = box->GetComponent<TestSliceable>();
    // A point is on the plane where dot(normal, p) + distance is 0, here x - 0.1 = 0. The cut is
    // off centre and the positive side is x > 0.1, so mixed-up halves would fail the vertex checks
    // below.
    const GvPlane plane(glm::vec3(1, 0, 0), -0.1f);  // x = 0.1

    // Stays empty until the callback runs, which keeps "never called" apart from "called with an
    // unsliced result".
    std::optional<bool> sliced;
    Engine::GameObject* neg = nullptr;
    Engine::GameObject* pos = nullptr;
    sliceable->Slice(plane, [&](const GvSliceTryResult* r) {
        // A failed ASSERT inside the lambda leaves the lambda alone, not the test. That is why
        // sliced and pos are asserted again after Slice returns.
        ASSERT_NE(r, nullptr);
        sliced = r->sliced;
        neg = r->outObjectNeg.Get();
        pos = r->outObjectPos.Get();
        ASSERT_EQ(r->meshItems.size(), 1u);
        ASSERT_TRUE(r->meshItems[0].has_value());
        // The box is cut along a single closed outline, so each side reports one.
        EXPECT_EQ(r->meshItems[0]->sliceEdgesNeg.size(), 1u);
        EXPECT_EQ(r->meshItems[0]->sliceEdgesPos.size(), 1u);
    });
    ASSERT_TRUE(sliced.has_value()) << "callback must run inside Slice";
    EXPECT_TRUE(*sliced);
    EXPECT_EQ(sliceable->finishedCount, 1);
    // The original object becomes the negative half and the positive half is a new object.
    // Pointers such as box and sliceable therefore stay usable after the cut.
    ASSERT_EQ(neg, box);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(neg->name(), "A_neg");
    EXPECT_EQ(pos->name(), "A_pos");
    EXPECT_EQ(pos->transform()->parent(), parent->transform());
    // The halves keep the vertex coordinates of the uncut box, so they fit together in the scene
    // only if both transforms agree.
    EXPECT_EQ(pos->transform()->position(), neg->transform()->position());

    for (auto [half, positive] : {std::pair{neg, false}, std::pair{pos, true}}) {
        const GvMeshData d = Data(half);
        // An empty string means no open edge was found: the cap has to close the hole that the cut
        // leaves.
        EXPECT_EQ(SliceChecks::OpenEdge(d), "") << half->name();
        ASSERT_EQ(d.SubMeshes.size(), 2u) << "box submesh plus cap";
        for (const auto& v : d.Vertices) {
            // Local x can be compared with the world plane because the box sits at the origin.
            // Vertices on the cut belong to both halves and are computed in float, hence the 1e-5
            // of slack.
            if (positive)
                EXPECT_GE(v.x, 0.1f - 1e-5f);
            else
                EXPECT_LE(v.x, 0.1f + 1e-5f);
        }
        const auto& mats = half->GetComponent<Engine::MeshRenderer>()->sharedMaterials();
        ASSERT_EQ(mats.size(), 2u);
        // Materials pair with submeshes by index, so the cap material has to come second, like the
        // cap submesh.
        EXPECT_EQ(mats[0], m_material);
        EXPECT_EQ(mats[1], m_cap);
        // The box collider became one convex mesh collider of the half's shape.
        EXPECT_EQ(half->GetComponent<Engine::BoxCollider>(), nullptr) << half->name();
        auto* mc = half->GetComponent<Engine::MeshCollider>();
        ASSERT_NE(mc, nullptr) << half->name();
        EXPECT_TRUE(mc->convex());
        for (const auto& v : mc->sharedMesh()->vertices()) {
            if (positive)
                EXPECT_GE(v.x, 0.1f - 1e-5f);
            else
                EXPECT_LE(v.x, 0.1f + 1e-5f);
        }
    }
    // Both halves can be cut again, and keep the try that made them.
    EXPECT_NE(pos->GetComponent<TestSliceable>(), nullptr);
    EXPECT_EQ(pos->GetComponent<TestSliceable>()->lastSuccessfulSlice(),
              sliceable->lastSuccessfulSlice());
    // Passing no callback is allowed. The second cut works on the half's own mesh and collider,
    // and the suffix is added to the name it already has.
    neg->GetComponent<TestSliceable>()->Slice(GvPlane(glm::vec3(0, 1, 0), 0.f), nullptr);
    EXPECT_EQ(neg->name(), "A_neg_neg");
}

TEST_F(PipelineSyncSlice, APlaneMissingTheObjectLeavesItWholeAndUnsliced) {
    auto* box = MakeBox("B", {0, 0, 0});
    auto original = box->GetComponent<Engine::MeshFilter>()->sharedMesh();
    std::optional<bool> sliced;
    box->GetComponent<TestSliceable>()->Slice(
        GvPlane(glm::vec3(1, 0, 0), -5.f), [&](const GvSliceTryResult* r) { sliced = r->sliced; });
    ASSERT_TRUE(sliced.has_value());
    EXPECT_FALSE(*sliced);
    EXPECT_EQ(box->name(), "B");
    // Compares the shared pointers, so even an identical copy of the mesh would fail.
    EXPECT_EQ(box->GetComponent<Engine::MeshFilter>()->sharedMesh(), original);
    EXPECT_NE(box->GetComponent<Engine::BoxCollider>(), nullptr);
}

TEST_F(PipelineSyncSlice, TwoRenderersOnOppositeSidesSplitWithoutCuttingAnyMesh) {
    auto* root = MakeBox("R", {0, 0, 0});
    // Replace the root's own box by two child boxes at x = -1 and x = +1.
    Engine::Object::DestroyImmediate(root->GetComponent<Engine::MeshRenderer>());
    // Removed at once, not at the end of a frame, because Slice runs in this same frame and must
    // not find the root's own mesh. The root keeps its BoxCollider, the only collider in this
    // hierarchy, without which the request would be refused.
    Engine::Object::DestroyImmediate(root->GetComponent<Engine::MeshFilter>());
    for (float x : {-1.f, 1.f}) {
        auto* c = Engine::GameObject::Create(x < 0 ? "left" : "right", root->transform());
        // The plane x = 0 passes between the two boxes, so each goes whole to one side.
        c->transform()->SetLocalPosition({x, 0, 0});
        c->AddComponent<Engine::MeshFilter>()->SetSharedMesh(
            MeshGenerator::Cube::Create({1, 1, 1}, {0, 0, 0}));
        c->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(m_material);
    }
    std::optional<bool> sliced;
    Engine::GameObject* pos = nullptr;
    root->GetComponent<TestSliceable>()->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f),
                                               [&](const GvSliceTryResult* r) {
                                                   sliced = r->sliced;
                                                   pos = r->outObjectPos.Get();
                                               });
    // value_or makes a callback that never ran fail just like an unsliced result.
    ASSERT_TRUE(sliced.value_or(false));
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(GvSliceableBase::GetRenderers(root).size(), 1u);
    // Both halves keep both children, so index 0 is left and 1 is right on either side. A half
    // loses just the renderer and filter of the child that lies on the other side.
    EXPECT_EQ(root->ChildAt(0)->GetComponent<Engine::MeshRenderer>() != nullptr, true);
    EXPECT_EQ(root->ChildAt(1)->GetComponent<Engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(root->ChildAt(1)->GetComponent<Engine::MeshFilter>(), nullptr);
    EXPECT_EQ(pos->ChildAt(0)->GetComponent<Engine::MeshRenderer>(), nullptr);
    EXPECT_NE(pos->ChildAt(1)->GetComponent<Engine::MeshRenderer>(), nullptr);
}

TEST_F(PipelineSyncSlice, RefusalsFollowTheRequestRules) {
    auto* box = MakeBox("C", {0, 0, 0});
    auto* s = box->GetComponent<TestSliceable>();
    s->SetDefaultSliceMaterial(nullptr);
    // A missing cap material is reported by an exception, while a missing collider further down
    // gives an ordinary result with sliced false. Callers have to handle both.
    EXPECT_THROW(s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), nullptr), InvalidOperationError);
    // Put back so that the next refusal can come only from the missing collider.
    s->SetDefaultSliceMaterial(m_cap);
    // Without any collider the manager refuses: an unsliced result, nothing cloned.
    Engine::Object::DestroyImmediate(box->GetComponent<Engine::BoxCollider>());
    std::optional<bool> sliced;
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f),
             [&](const GvSliceTryResult* r) { sliced = r->sliced; });
    ASSERT_TRUE(sliced.has_value());
    EXPECT_FALSE(*sliced);
    EXPECT_EQ(box->name(), "C");
}

}  // namespace
}  // namespace PipelineTest

namespace PipelineTest {
namespace {

TEST_F(PipelineSyncSlice, AnAsynchronousCutNeverCallsBackInsideSliceAndIsAppliedInAFrame) {
    auto* box = MakeBox("D", {0, 0, 0});
    auto* s = box->GetComponent<TestSliceable>();
    // Has to be set before Slice, which otherwise finishes the cut before it returns.
    s->SetAsynchronously(true);
    int calls = 0;
    bool sliced = false;
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), [&](const GvSliceTryResult* r) {
        ++calls;
        sliced = r->sliced;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s->PendingTryCount(), 1);
    // A second request while the first is pending is refused.
    s->Slice(GvPlane(glm::vec3(0, 1, 0), 0.f), [&](const GvSliceTryResult*) { ++calls; });
    EXPECT_EQ(s->PendingTryCount(), 1);
    // Stops at the first callback. The bound counts frames, not time, and is large because ticks
    // run without pause while the cut is being worked out; it ends the test if no result arrives.
    for (int frame = 0; frame < 1000000 && calls == 0; ++frame) m_world.Tick(1.f / 60.f);
    // The refused request shares this counter. Had it called back, calls would be 1 before the
    // loop, no frame would run and sliced would still be false.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sliced);
    EXPECT_EQ(box->name(), "D_neg");
    EXPECT_EQ(s->PendingTryCount(), 0);
}

}  // namespace
}  // namespace PipelineTest

namespace PipelineTest {
namespace {

TEST_F(PipelineSyncSlice, DestroyingTheObjectWhileItsCutRunsNeverCallsBack) {
    auto* box = MakeBox("E", {0, 0, 0});
    auto* other = MakeBox("F", {5, 0, 0});  // keeps a sliceable updating after E is gone
    auto* s = box->GetComponent<TestSliceable>();
    s->SetAsynchronously(true);
    int calls = 0;
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), [&](const GvSliceTryResult*) { ++calls; });
    // From here on box and s dangle, so the checks below use only calls and other.
    Engine::Object::DestroyImmediate(box);
    // These frames give a late result the chance to be delivered; without them the zero below
    // would prove nothing.
    for (int frame = 0; frame < 20; ++frame) m_world.Tick(1.f / 60.f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(other->name(), "F");
}

}  // namespace
}  // namespace PipelineTest

#include "slicing/engine/GvSliceConfiguration.h"

namespace PipelineTest {
namespace {

TEST_F(PipelineSyncSlice, ARendererConfiguredToDuplicateKeepsItsWholeMeshOnBothHalves) {
    auto* box = MakeBox("G", {0, 0, 0});
    box->AddComponent<GvSliceConfiguration>()->SetSliceType(SliceType::Duplicate);
    // Holding the shared pointer keeps the mesh alive, so its address cannot be reused by a new
    // mesh and make the comparison pass by chance.
    const auto original = box->GetComponent<Engine::MeshFilter>()->sharedMesh();
    Engine::GameObject* pos = nullptr;
    box->GetComponent<TestSliceable>()->Slice(
        GvPlane(glm::vec3(1, 0, 0), 0.f),
        [&](const GvSliceTryResult* r) { pos = r->outObjectPos.Get(); });
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(box->GetComponent<Engine::MeshFilter>()->sharedMesh(), original);
    ASSERT_NE(pos->GetComponent<Engine::MeshRenderer>(), nullptr);
    // 24 is the vertex count of an uncut cube with four vertices for each of its six faces.
    EXPECT_EQ(pos->GetComponent<Engine::MeshFilter>()->sharedMesh()->vertexCount(), 24);
}

}  // namespace
}  // namespace PipelineTest
