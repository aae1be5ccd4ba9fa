// Line, trail, sprite and skinned renderers, and the width curve they share.

#include <cmath>
#include <limits>

#include "EngineTestSupport.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using namespace EngineTest;

// Tests the curve alone, without a world, including input that could otherwise spread NaN into a
// strip's vertices.
TEST(RenderCurve, EvaluatesKeysClampsOutsideAndToleratesBadKeys) {
    // Runs from value 1 at time 0 to value 5 at time 2, a slope of 2, so time 0.5 gives 1 + 0.5 *
    // 2 = 2. Times -1 and 9 take the value of the nearest end key.
    AnimationCurve line = AnimationCurve::Linear(0, 1, 2, 5);
    struct Case {
        float t, expected;
    } cases[] = {{-1, 1}, {0, 1}, {0.5f, 2}, {1, 3}, {2, 5}, {9, 5}};
    for (const Case& c : cases) EXPECT_NEAR(line.Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;

    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.f);
    // With both tangents flat the curve is 3t² - 2t³. At 0.25 that is 0.1875 - 0.03125 = 0.15625,
    // below the 0.25 of a straight line.
    AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f) << "flat tangents ease in";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The keys are out of order on purpose, and a kept NaN key would break any sorting by time.
    AnimationCurve messy({{1, 3, 0, 0}, {nan, 100, 0, 0}, {0, 1, 0, 0}});
    EXPECT_NEAR(messy.Evaluate(0.f), 1.f, 1e-6f) << "keys are sorted, the NaN key ignored";
    EXPECT_NEAR(messy.Evaluate(1.f), 3.f, 1e-6f);
    EXPECT_TRUE(std::isfinite(messy.Evaluate(nan)));

    AnimationCurve built;
    built.AddKey(1, 4);
    // AddKey returns the index at which the key ended up. Time 0 goes in front of the key at time
    // 1.
    EXPECT_EQ(built.AddKey(0, 2), 0) << "keys stay in time order";
    EXPECT_NEAR(built.Evaluate(-5), 2.f, 1e-6f);
}

namespace {

// The camera matters to more than the drawing here: line strips are built to face it, so it is
// placed at z = -10, square to the lines in the z = 0 plane.
class RenderStripsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_backend = std::make_shared<NullRenderBackend>();
        RenderSystem::Attach(*m_world, m_backend);
        GameObject* cam = GameObject::Create("Cam");
        cam->transform()->SetPosition({0, 0, -10});
        m_camera = cam->AddComponent<Camera>();
    }
    std::shared_ptr<NullRenderBackend> m_backend;
    Camera* m_camera = nullptr;
};

/// Distance between the two strip vertices of point i.
float WidthAtPoint(const Mesh& strip, int i) {
    // Each point adds two neighbouring vertices to the strip, one per side, so point 1 owns
    // vertices 2 and 3.
    return glm::length(strip.vertices()[static_cast<std::size_t>(2 * i)] -
                       strip.vertices()[static_cast<std::size_t>(2 * i + 1)]);
}

}  // namespace

// Three points make six vertices. The middle point lies halfway along the line, which makes its
// expected width and colour easy to work out.
TEST_F(RenderStripsTest, LineStripFollowsItsPointsWithCurveWidthsAndBlendedColours) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    // The curve's value is multiplied by 0.5 below. It gives 1, 0.6 and 0.2 at the three points,
    // hence widths of 0.5, 0.3 and 0.1.
    line->SetWidthCurve(AnimationCurve::Linear(0, 1, 1, 0.2f));
    line->SetWidthMultiplier(0.5f);
    line->SetStartColor(Color(1, 0, 0));
    line->SetEndColor(Color(0, 0, 1));
    // Called for its effect only, as the result is not used. The draw below is expected to use the
    // line shader because of it.
    line->material();  // its own material of the line shader
    Step();
    const Mesh& strip = *line->strip();
    ASSERT_EQ(strip.vertexCount(), 6);
    EXPECT_TRUE(strip.IsValid()) << strip.Validate();
    EXPECT_NEAR(WidthAtPoint(strip, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(WidthAtPoint(strip, 1), 0.3f, 1e-5f);
    EXPECT_NEAR(WidthAtPoint(strip, 2), 0.1f, 1e-5f);
    // Vertex 2 is the first of the middle point, where red and blue are mixed half and half.
    EXPECT_EQ(strip.colors()[2], Color(0.5f, 0, 0.5f));
    // Facing the camera: the strip spreads across the view, not along it.
    EXPECT_NEAR(strip.vertices()[0].z, 0.f, 1e-5f);
    ASSERT_EQ(m_backend->draws().size(), 1u);
    EXPECT_EQ(m_backend->draws()[0].shader, "Vantro/Line");
}

TEST_F(RenderStripsTest, LinePointsInLocalSpaceMoveWithTheObjectAndBadPointsAreSkipped) {
    GameObject* go = GameObject::Create("Line");
    go->transform()->SetPosition({0, 3, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetUseWorldSpace(false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Of the four points two survive, which gives the four vertices expected below.
    line->SetPositions({{0, 0, 0}, {nan, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    Step();
    ASSERT_EQ(line->strip()->vertexCount(), 4) << "the NaN and the repeated point are dropped";
    // The two vertices lie at equal distances on either side of the line at y = 3, so their
    // heights add up to 6 whatever the width.
    EXPECT_NEAR(line->strip()->vertices()[0].y + line->strip()->vertices()[1].y, 6.f, 1e-5f);
    EXPECT_NEAR(line->bounds().center.y, 3.f, 1e-5f);

    line->SetPositionCount(1);
    Step();
    EXPECT_EQ(line->strip()->vertexCount(), 0);
    EXPECT_TRUE(m_backend->draws().empty()) << "a single point draws nothing";
    // An index beyond the points yields a zero vector instead of reading out of range.
    EXPECT_EQ(line->GetPosition(5), glm::vec3(0.f));
}

// Time is set by hand at 0.1 s a step, so the number of points still alive can be worked out.
TEST_F(RenderStripsTest, TrailRecordsPointsAsItMovesAndForgetsOldOnes) {
    GameObject* go = GameObject::Create("Bullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTime(0.5f);
    trail->SetMinVertexDistance(0.5f);
    for (int i = 0; i < 10; ++i) {
        // The object moves before each step, so that step sees the new position. It ends at x =
        // 2.25.
        go->transform()->SetPosition({0.25f * static_cast<float>(i), 0, 0});
        Step(1, 0.1f);
    }
    // Moving 0.25 a frame with points at least 0.5 apart, aged 0.5 s at most.
    ASSERT_GE(trail->positionCount(), 2);
    // A new point needs two moves of 0.25, so one comes about every 0.2 s, and a life of 0.5 s
    // leaves room for two or three.
    EXPECT_LE(trail->positionCount(), 3);
    for (int i = 1; i < trail->positionCount(); ++i) {
        EXPECT_GE(glm::length(trail->GetPosition(i) - trail->GetPosition(i - 1)), 0.5f - 1e-5f);
    }
    EXPECT_GT(trail->GetPosition(0).x, 1.f) << "the early points have aged away";
    ASSERT_EQ(m_backend->draws().size(), 1u);
    EXPECT_EQ(m_backend->draws()[0].shader, "Hidden/Error") << "no material: the visible default";

    // Ten steps of 0.1 s are twice the life of a point, so with emission off every point must have
    // expired.
    trail->SetEmitting(false);
    Step(10, 0.1f);
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_TRUE(m_backend->draws().empty());
    trail->SetEmitting(true);
    Step();
    // Clear takes effect at once, as the count is read without another step.
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

// A texture of 200 x 100 pixels is expected to measure 2 x 1 units, so 100 pixels make one unit by
// default. The bounds are centred on the object, so the sprite's pivot is its middle.
TEST_F(RenderStripsTest, SpriteQuadTakesItsSizeFromTheTextureAndItsTintFromTheRenderer) {
    auto tex = std::make_shared<Texture2D>(200, 100, std::vector<std::uint8_t>(200 * 100 * 4, 255));
    GameObject* go = GameObject::Create("Arrow");
    go->transform()->SetPosition({1, 0, 0});
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::Create(tex));
    sprite->SetColor(Color(0, 1, 0, 0.5f));
    Step();
    EXPECT_EQ(sprite->bounds().size(), glm::vec3(2, 1, 0));
    EXPECT_EQ(sprite->bounds().center, glm::vec3(1, 0, 0));
    ASSERT_EQ(m_backend->draws().size(), 1u);
    EXPECT_EQ(m_backend->draws()[0].shader, "Sprites/Default");
    EXPECT_FALSE(sprite->sharedMaterial()) << "drawing leaves the renderer's materials alone";
}

// Bakes the mesh twice, once with a moved bone and once after that bone is destroyed, and compares
// with positions worked out by hand.
TEST_F(RenderStripsTest, SkinnedVerticesFollowTheirWeightedBones) {
    GameObject* root = GameObject::Create("Rig");
    GameObject* b0 = GameObject::Create("Bone0", root->transform());
    GameObject* b1 = GameObject::Create("Bone1", root->transform());
    auto mesh = Mesh::Create("Rig");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 0}});
    mesh->SetTriangles(std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3});
    std::vector<BoneWeight> w(4);
    w[0].weight0 = 1;                          // bone 0
    w[1].boneIndex0 = 1, w[1].weight0 = 1;     // bone 1
    w[2].boneIndex0 = 0, w[2].weight0 = 0.5f;  // half and half
    w[2].boneIndex1 = 1, w[2].weight1 = 0.5f;
    w[3].boneIndex0 = 7, w[3].weight0 = 1;  // no such bone
    mesh->SetBoneWeights(w);
    // With identity bind poses and bones starting at the root's origin, a vertex moves by exactly
    // the weighted offset of its bones.
    mesh->SetBindposes({glm::mat4(1.f), glm::mat4(1.f)});
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(mesh);
    skin->SetBones({b0->transform(), b1->transform()});

    // Vertex 1 follows this bone fully and goes to z = 4. Vertex 2 follows it by half, so 0.5 * 0
    // + 0.5 * 4 = 2.
    b1->transform()->SetLocalPosition({0, 0, 4});
    Mesh baked;
    skin->BakeMesh(baked);
    ASSERT_EQ(baked.vertexCount(), 4);
    EXPECT_EQ(baked.vertices()[0], glm::vec3(0, 0, 0));
    EXPECT_EQ(baked.vertices()[1], glm::vec3(1, 0, 4));
    EXPECT_EQ(baked.vertices()[2], glm::vec3(0, 1, 2));
    EXPECT_EQ(baked.vertices()[3], glm::vec3(2, 2, 0)) << "a vertex without a bone stays put";
    EXPECT_TRUE(baked.IsValid());

    // Destroyed at once, while the renderer's bone list still has an entry for it, so the next
    // bake must cope with a bone that is gone.
    Object::DestroyImmediate(b1);
    skin->BakeMesh(baked);
    EXPECT_EQ(baked.vertices()[1], glm::vec3(1, 0, 0))
        << "a destroyed bone no longer moves its vertices";
    // The vertex returns to its full rest position. Simply dropping the lost half of its weight
    // would have pulled it to y = 0.5.
    EXPECT_EQ(baked.vertices()[2], glm::vec3(0, 1, 0));
    Step();
    EXPECT_EQ(m_backend->draws().size(), 1u);
    EXPECT_EQ(mesh->vertices()[1], glm::vec3(1, 0, 0)) << "the shared mesh is never changed";
}
