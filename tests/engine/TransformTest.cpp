/*
 * Checks the pose arithmetic and hierarchy rules of Transform against results worked out by hand.
 * Vectors are compared through ExpectNear, which allows 1e-4 per component because trigonometry in
 * floats seldom lands on exact values. The expected numbers pin down the conventions: +Z is
 * forward, angles are in degrees, and a yaw of 90 takes +Z to +X. Within a test, later steps start
 * from the pose or child order that earlier steps left behind.
 */
#include <glm/gtc/epsilon.hpp>

#include "EngineTestSupport.h"
#include "engine/scene/GameObject.h"

using namespace Engine;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}
}  // namespace

using TransformTest = EngineTest::EngineFixture;

TEST_F(TransformTest, WorldAndLocalPosesComposeThroughParents) {
    Transform* p = GameObject::Create("P")->transform();
    p->SetPosition({1, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    Transform* c = GameObject::Create("C", p)->transform();
    c->SetLocalPosition({0, 0, 1});
    ExpectNear(c->position(), {3, 0, 0});  // +Z turned 90 degrees about Y points to +X
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
    // The world offset from the parent is (0, 5, 0); the yaw leaves it alone and the parent's
    // scale of 2 halves it to 2.5.
    c->SetPosition({1, 5, 0});
    ExpectNear(c->localPosition(), {0, 2.5f, 0});
    // Passing true keeps the world pose, so the scale of 2 that came from the parent must survive
    // the detachment.
    c->SetParent(nullptr, true);
    ExpectNear(c->position(), {1, 5, 0});
    ExpectNear(c->lossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {80, 10, 5}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = EulerToQuat(e);
        const glm::quat back = EulerToQuat(QuatToEuler(q));
        // q and -q are the same rotation, hence the absolute value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    ExpectNear(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});  // pitching down
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
    Transform* t = GameObject::Create("T")->transform();
    t->SetPosition({1, 0, 0});
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90.f);
    ExpectNear(t->position(), {0, 0, -1});
    ExpectNear(t->forward(), {1, 0, 0});
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform* p = GameObject::Create("P")->transform();
    Transform* a = GameObject::Create("a", p)->transform();
    Transform* b = GameObject::Create("b", p)->transform();
    Transform* c = GameObject::Create("c", p)->transform();
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // The order goes from c, a, b to c, b, a.
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_EQ(p->Find("b"), b);
    EXPECT_EQ(p->Find("zz"), nullptr);
    b->SetParent(c, false);
    EXPECT_EQ(p->Find("c/b"), b);
    // From here p holds c, c holds b and b holds a, so a is a descendant of c.
    a->SetParent(b);
    c->SetParent(a);  // would make a cycle: refused
    EXPECT_EQ(c->parent(), p);
}

TEST_F(TransformTest, LookRotationFacesTheTarget) {
    Transform* t = GameObject::Create("T")->transform();
    t->SetPosition({0, 0, 0});
    t->LookAt({0, 0, -5});
    ExpectNear(t->forward(), {0, 0, -1});
    ExpectNear(t->up(), {0, 1, 0});
    ExpectNear(FromToRotation({1, 0, 0}, {0, 1, 0}) * glm::vec3(1, 0, 0), {0, 1, 0});
}
