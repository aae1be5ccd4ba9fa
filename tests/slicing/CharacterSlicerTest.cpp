// The character slicer: skinned meshes are cut as posed, the warm-up rig, and the centre of mass
// taken from a body's colliders.

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "slicing/character/CenterOfMassColliderBasedHelper.h"
#include "slicing/character/CharacterSlicerInitializer.h"
#include "slicing/character/GvSliceSkinnedMeshAdapter.h"

namespace CharacterSlicerTest {
namespace {

using namespace Gorvane::ObjectSlicer;
using namespace Gorvane::CharacterSlicer;
using Obj = CharacterSlicerInitializer::CharacterSlicerInitializerObj;

// Drives the character slicer on engine objects held by a World. The skinned tests build a rig
// with PosedRig, cut it or measure it, and compare the outcome with what the renderer bakes. The
// ragdoll tests further down do the same with a jointed two-limb body from MakeRagdoll. A cut
// reports through a callback whose result can be null; the object that was cut stays on as the
// negative half, and outObjectPos is the positive one. The checks read what the callback stored
// right after Slice returns, so they rely on it having run by then.
class CharacterSlicer : public ::testing::Test {
protected:
    /// The warm-up rig with its upper bone raised by `lift`, at `at`.
    Engine::GameObject* PosedRig(float lift, const glm::vec3& at = {}) {
        Engine::GameObject* rig = CharacterSlicerInitializer::CreateRig();
        rig->transform()->SetPosition(at);
        // Child 1 is the upper bone. The call replaces its local position instead of adding to it,
        // so `lift` is the bone's height in the rig.
        rig->transform()->GetChild(1)->SetLocalPosition({0, lift, 0});
        auto* s = rig->AddComponent<Obj>();
        s->SetDefaultSliceMaterial(Engine::Material::Create("Standard"));
        // Switched on last, so the pose, the slicer and its material are all in place by then.
        rig->SetActive(true);
        return rig;
    }

    // GoogleTest makes a new fixture for each test, so the objects of one test do not show up when
    // another walks AllObjects().
    Engine::World m_world;
};

// Compares two independent routes to a posed vertex: the adapter's own skinning, and the
// renderer's bake carried into world space. If they disagreed, a cut would run somewhere other
// than where the character is drawn.
TEST_F(CharacterSlicer, TheSkinnedAdapterPlacesVerticesWhereTheRendererDrawsThem) {
    Engine::GameObject* rig = PosedRig(1.f, {3, 0, 0});
    // Turning the other bone as well brings a rotation into the skinning, which a lift alone would
    // leave untried.
    rig->transform()->GetChild(0)->SetLocalEulerAngles({0, 0, 20});
    auto* skinned = rig->GetComponent<Engine::SkinnedMeshRenderer>();
    const GvSliceSkinnedMeshAdapter adapter(*skinned->sharedMesh(), *skinned);
    auto baked = Engine::Mesh::Create("baked");
    skinned->BakeMesh(*baked);
    // Must stop the test on failure, since the loop uses one index for both meshes.
    ASSERT_EQ(baked->vertices().size(), skinned->sharedMesh()->vertices().size());
    for (std::size_t i = 0; i < baked->vertices().size(); ++i) {
        // Baked vertices are in the rig's space, so the rig's transform is still to be applied.
        const glm::vec3 drawn = rig->transform()->TransformPoint(baked->vertices()[i]);
        EXPECT_LT(glm::distance(adapter.GetWorldPos(int(i)), drawn), 1e-4f) << i;
    }
    // The centre is the rig's own position, not the middle of the posed box, which stands above y
    // = 0.
    EXPECT_EQ(adapter.GetObjectCenterInWorldSpace(), glm::vec3(3, 0, 0));
}

TEST_F(CharacterSlicer, ACutFollowsThePoseAndBothHalvesStaySkinnedToTheirOwnBones) {
    // Unposed the box ends at y = 2; the raised upper bone carries its top to y = 3.
    Engine::GameObject* rig = PosedRig(1.f);
    Engine::GameObject* pos = nullptr;
    bool sliced = false;
    // A plane holds the points where dot(normal, p) + distance = 0, so -2.5 with an upward normal
    // is y = 2.5. The positive half is the part above.
    rig->GetComponent<Obj>()->Slice(GvPlane(glm::vec3(0, 1, 0), -2.5f),
                                    [&](const GvSliceTryResult* r) {
                                        // A null result counts as no cut, and is tested before
                                        // anything is read from it.
                                        sliced = r && r->sliced;
                                        if (sliced) pos = r->outObjectPos.Get();
                                    });
    ASSERT_TRUE(sliced) << "only the posed mesh reaches the plane";
    ASSERT_NE(pos, nullptr);
    // `rig` now holds the negative half, `pos` the positive one.
    for (auto* half : {rig, pos}) {
        auto* skinned = half->GetComponent<Engine::SkinnedMeshRenderer>();
        ASSERT_NE(skinned, nullptr) << half->name();
        ASSERT_NE(skinned->sharedMesh(), nullptr);
        // Vertices made along the cut need bone weights too, or the two lists would differ in
        // length.
        EXPECT_EQ(skinned->sharedMesh()->boneWeights().size(),
                  skinned->sharedMesh()->vertices().size());
        ASSERT_EQ(skinned->bones().size(), 2u);
        // Each half must point at its own child. A copy still bound to the other half's bones
        // would follow the wrong pose.
        EXPECT_EQ(skinned->bones()[1].Get(), half->transform()->GetChild(1))
            << "the half's own bone";
    }
    // Drawn as posed, each half lies on its own side of the plane.
    for (auto [half, above] : {std::pair{rig, false}, std::pair{pos, true}}) {
        auto baked = Engine::Mesh::Create("baked");
        half->GetComponent<Engine::SkinnedMeshRenderer>()->BakeMesh(*baked);
        for (const auto& v : baked->vertices()) {
            const float y = half->transform()->TransformPoint(v).y;
            // Vertices made by the cut lie on y = 2.5 itself and belong to both halves, so both
            // bounds include it, with a thousandth of slack for skinning.
            if (above)
                EXPECT_GE(y, 2.5f - 1e-3f);
            else
                EXPECT_LE(y, 2.5f + 1e-3f);
        }
    }
}

// Adding the component is enough to run the warm-up, as no tick comes before the first checks. The
// second component must find the work done: a second cut would leave four halves instead of two.
TEST_F(CharacterSlicer, TheWarmUpCutsOneRigPerProcessAndRemovesBothHalves) {
    Engine::GameObject::Create("A")->AddComponent<CharacterSlicerInitializer>();
    Engine::GameObject::Create("B")->AddComponent<CharacterSlicerInitializer>();
    EXPECT_TRUE(CharacterSlicerInitializer::Initialized());
    int rigs = 0;
    // rfind with start 0 is a prefix test, so a half with something added to its name still
    // counts. Objects already marked destroyed do not.
    for (auto* go : m_world.AllObjects())
        rigs += go->name().rfind("CharacterSlicerRig", 0) == 0 && !go->IsDestroyed();
    EXPECT_EQ(rigs, 2) << "one rig, cut at once into two halves";
    // One frame is enough for both halves to go.
    m_world.Tick(1.f / 60.f);
    rigs = 0;
    for (auto* go : m_world.AllObjects())
        rigs += go->name().rfind("CharacterSlicerRig", 0) == 0 && !go->IsDestroyed();
    EXPECT_EQ(rigs, 0);
}

// The collider centres (0, 2, 0) and (0, 0, 2) have their middle at (0, 1, 1) in the body's space.
// The body is moved and turned so that an answer left in world space would differ.
TEST_F(CharacterSlicer, TheCentreOfMassIsTheMiddleOfTheBodysOwnColliders) {
    auto* go = Engine::GameObject::Create("Body");
    go->transform()->SetPosition({1, 0, 0});
    go->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* body = go->AddComponent<Engine::Rigidbody>();
    go->AddComponent<Engine::BoxCollider>()->SetCenter({0, 2, 0});
    go->AddComponent<Engine::SphereCollider>()->SetCenter({0, 0, 2});
    // A child with its own body keeps its collider to itself.
    auto* child = Engine::GameObject::Create("Child");
    // With false the child keeps its local pose, so it sits at the body's origin, turned with it.
    child->transform()->SetParent(go->transform(), false);
    child->AddComponent<Engine::Rigidbody>();
    // Far off on purpose: counted in, it would pull the mean height from 1 to 52 / 3, about 17.3.
    child->AddComponent<Engine::BoxCollider>()->SetCenter({0, 50, 0});
    CenterOfMassColliderBasedHelper::SetCenterOfMass(*body);
    EXPECT_LT(glm::distance(body->centerOfMass(), glm::vec3(0, 1, 1)), 1e-4f);
    // A body that owns no collider gets the token mass.
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<Engine::Rigidbody>();
    CenterOfMassColliderBasedHelper::SetCenterOfMass(*bare);
    // Without colliders the helper sets the body's mass.
    EXPECT_FLOAT_EQ(bare->mass(), CenterOfMassColliderBasedHelper::MASS_WITHOUT_COLLIDERS);
}

}  // namespace
}  // namespace CharacterSlicerTest

#include "engine/physics/Joint.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "slicing/character/CharacterSlicerSampleFast.h"
#include "slicing/engine/MeshGenerator/Cube.h"

namespace CharacterSlicerTest {
namespace {

using Gorvane::CharacterSlicerSamples::CharacterSlicerSampleFast;

/// Two limbs, each a body with its own box, the right one jointed to the left (the root).
Engine::GameObject* MakeRagdoll(std::shared_ptr<Engine::Material> material) {
    auto* go = Engine::GameObject::Create("Ragdoll");
    // Kept inactive while it is put together, so the slicer starts with its mesh, limbs and
    // material present.
    go->SetActive(false);
    // The mesh spans x from -1.5 to 1.5 and covers both limbs.
    go->AddComponent<Engine::MeshFilter>()->SetSharedMesh(
        Gorvane::ObjectSlicer::MeshGenerator::Cube::Create({3, 1, 1}, {}));
    go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    Engine::Rigidbody* left = nullptr;
    for (float x : {-1.f, 1.f}) {
        auto* limb = Engine::GameObject::Create(x < 0 ? "rootChrSlr" : "Right");
        limb->transform()->SetParent(go->transform(), false);
        // With a width of 0.9 the limb boxes cover -1.45 to -0.55 and 0.55 to 1.45, so the plane x
        // = 0 passes between them and touches neither.
        limb->transform()->SetLocalPosition({x, 0, 0});
        auto* body = limb->AddComponent<Engine::Rigidbody>();
        // Held kinematic until a cut; the first ragdoll test checks that the cut releases it.
        body->SetIsKinematic(true);
        limb->AddComponent<Engine::BoxCollider>()->SetSize({0.9f, 1, 1});
        // `left` is null on the first pass, so only the second limb gets a joint, tied to the body
        // made before it.
        if (left) limb->AddComponent<Engine::FixedJoint>()->SetConnectedBody(left);
        left = body;
    }
    auto* s = go->AddComponent<CharacterSlicerSampleFast>();
    s->SetDefaultSliceMaterial(material);
    s->_maxSliceCount = 2;
    go->SetActive(true);
    return go;
}

// Both halves keep the two limb objects as children, so child indexes mean the same on each. What
// the cut takes away is the physics on a limb whose collider lies on the other side.
TEST_F(CharacterSlicer, ARagdollCutKeepsOnEachHalfOnlyTheLimbsWhoseCollidersItHolds) {
    auto* go = MakeRagdoll(Engine::Material::Create("Standard"));
    auto* s = go->GetComponent<CharacterSlicerSampleFast>();
    Engine::GameObject* pos = nullptr;
    // The plane is x = 0: the left limb stays with `go`, the right one goes to `pos`. The 4 is the
    // id of this cut, which the slicer remembers.
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), 4, [&](const GvSliceTryResult* r) {
        if (r && r->sliced) pos = r->outObjectPos.Get();
    });
    ASSERT_NE(pos, nullptr);
    auto limb = [](Engine::GameObject* half, int i) {
        return half->transform()->GetChild(i)->gameObject();
    };
    EXPECT_NE(limb(go, 0)->GetComponent<Engine::Rigidbody>(), nullptr);
    EXPECT_EQ(limb(go, 1)->GetComponent<Engine::Rigidbody>(), nullptr)
        << "its collider went to the other half";
    EXPECT_EQ(limb(go, 1)->GetComponent<Engine::Joint>(), nullptr);
    EXPECT_EQ(limb(pos, 0)->GetComponent<Engine::Rigidbody>(), nullptr);
    EXPECT_NE(limb(pos, 1)->GetComponent<Engine::Rigidbody>(), nullptr);
    EXPECT_EQ(limb(pos, 1)->GetComponent<Engine::Joint>(), nullptr) << "its partner is gone";
    // Ragdolls now, dead, with one cut less left on both halves.
    EXPECT_FALSE(limb(go, 0)->GetComponent<Engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(s->IsDead());
    // MakeRagdoll allows two cuts. One is spent, and the clone carries the reduced count as well.
    EXPECT_EQ(s->_maxSliceCount, 1);
    EXPECT_EQ(pos->GetComponent<CharacterSlicerSampleFast>()->_maxSliceCount, 1);
    EXPECT_NE(CharacterSlicerSampleFast::drawText.find("Ragdoll"), std::string::npos);
}

// A blow that cut the body must not cut the fresh half again, so the clone has to know the id
// already. Id 4 is refused without a callback, while 5 goes through.
TEST_F(CharacterSlicer, TheClonedHalfRefusesTheIdThatMadeItLikeTheOtherHalf) {
    for (const auto& [secondId, accepted] : {std::pair{4, false}, std::pair{5, true}}) {
        SCOPED_TRACE(secondId);
        // A new ragdoll for each row, because a cut uses up both the id and part of the count.
        auto* go = MakeRagdoll(Engine::Material::Create("Standard"));
        Engine::GameObject* pos = nullptr;
        go->GetComponent<CharacterSlicerSampleFast>()->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), 4,
                                                             [&](const GvSliceTryResult* r) {
                                                                 if (r && r->sliced)
                                                                     pos = r->outObjectPos.Get();
                                                             });
        ASSERT_NE(pos, nullptr);
        int calls = 0;
        // Through the middle of the clone's limb, which it may still be cut once more.
        pos->GetComponent<CharacterSlicerSampleFast>()->Slice(
            GvPlane(glm::vec3(1, 0, 0), -1.f), secondId, [&](const GvSliceTryResult*) { ++calls; });
        EXPECT_EQ(calls, accepted ? 1 : 0);
        // Both halves go at once, so nothing from this round is left for the next.
        Engine::Object::DestroyImmediate(go);
        Engine::Object::DestroyImmediate(pos);
    }
}

// Two kinds of refusal: with no cuts left the callback runs once with null, while a repeated id
// gets no callback at all.
TEST_F(CharacterSlicer, TheEnemyRefusesRepeatsAndAnswersNothingWhenItHasNoCutsLeft) {
    auto* go = MakeRagdoll(Engine::Material::Create("Standard"));
    auto* s = go->GetComponent<CharacterSlicerSampleFast>();
    s->_maxSliceCount = 0;
    int calls = 0;
    // Starts false, so a callback that never ran cannot pass for a null answer.
    bool gotNothing = false;
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), 4, [&](const GvSliceTryResult* r) {
        ++calls;
        gotNothing = r == nullptr;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gotNothing);
    // The id was recorded although the first call cut nothing, so the counter stays at 1.
    s->Slice(GvPlane(glm::vec3(1, 0, 0), 0.f), 4, [&](const GvSliceTryResult*) { ++calls; });
    EXPECT_EQ(calls, 1) << "the same id again";
    EXPECT_EQ(go->name(), "Ragdoll");
}

}  // namespace
}  // namespace CharacterSlicerTest
