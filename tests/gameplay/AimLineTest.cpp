// The aim line's geometry: the direct line to the first wall (or the aim length), its end
// alpha, and the bounce line after a 45° mirror, for a table of aim lengths and wall
// distances; plus the hide fade.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "ShotTestSupport.h"
#include "engine/io/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "gameplay/AimLine/DottedLineRender.h"

using namespace ShotTest;

namespace {

// The cannon stays at its default place, so every expected line starts at the origin and runs
// along +y. A test that needs a hit adds its colliders, steps once so that they enter the physics
// world, sets the fade distances and only then draws.
class AimLineTest : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        Engine::GameObject* cannon = Engine::GameObject::Create("Cannon");
        m_line = cannon->AddComponent<DottedLineRender>();
        m_line->m_dotColour = Engine::Color(0.2f, 0.4f, 0.6f, 1.f);
        Step();  // Start reads the level's aim length; the cases set their own below.
    }
    /// A thin mirror at 45° whose lower face passes through (0, 4): a shot straight up
    /// reflects towards +x.
    void AddMirror() {
        Engine::GameObject* mirror = Engine::GameObject::Create("Mirror");
        mirror->transform()->SetEulerAngles({0, 0, 45});
        // The rotation must be set before this reads up(). At 45° up is about (-0.707, 0.707, 0),
        // so the lower face's normal is (0.707, -0.707, 0), and a +y direction reflects to (1, 0,
        // 0). Moving the centre 0.1 against that normal, half the 0.2 thickness, puts the face
        // itself on (0, 4).
        const glm::vec3 faceNormal = mirror->transform()->up() * -1.f;
        mirror->transform()->SetPosition(glm::vec3(0, 4, 0) - faceNormal * 0.1f);
        mirror->transform()->SetLocalScale({4, 0.2f, 4});
        mirror->AddComponent<Engine::BoxCollider>();
    }
    /// A vertical wall whose left face is at x = `x`.
    void AddWallAt(float x) {
        Engine::GameObject* wall = Engine::GameObject::Create("Wall");
        // The box is 1 wide, so its centre lies half a unit past the wanted face. Its height of 20
        // spans y from -10 to 10, which takes in the bounce line at y = 3.99.
        wall->transform()->SetPosition({x + 0.5f, 0, 0});
        wall->transform()->SetLocalScale({1, 20, 4});
        wall->AddComponent<Engine::BoxCollider>();
    }
    DottedLineRender* m_line = nullptr;
};

// One row of the geometry table. `total` and `bounce` go to SetFadeDistances, and an empty
// `bounceEnd` means that the bounce line must be inactive.
struct AimCase {
    const char* name;
    float total;
    float bounce;
    float nextWallX;
    glm::vec3 directEnd;
    float directEndAlpha;
    std::optional<glm::vec3> bounceEnd;
};

// The tolerance of 0.001 is finer than the 0.01 gap between the mirror at y = 4 and the expected
// end at 3.99, so a line ending on the surface itself would fail.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(AimLineTest, BothLinesDrawWithTheLineShaderNotTheMissingMaterialColour) {
    // The shipped model and the plain lines made when a cannon has no model.
    ASSERT_TRUE(Engine::Assets::SetRoot(Engine::Assets::DefaultRoot()));
    // The asset root has to be set first, as the template is loaded from it.
    Engine::GameObject* model = Engine::Resources::LoadTemplate("Gameplay/AimLine");
    ASSERT_NE(model, nullptr);
    auto* shipped = model->GetComponent<Engine::LineRenderer>();
    ASSERT_NE(shipped, nullptr);
    ASSERT_NE(shipped->sharedMaterial(), nullptr) << "the shipped aim line would draw magenta";
    EXPECT_EQ(shipped->sharedMaterial()->shaderName(), "Vantro/Line");
    for (int i = 0; i < 2; ++i) {
        Engine::LineRenderer* line = m_line->AimLine(i);
        ASSERT_NE(line, nullptr);
        ASSERT_NE(line->sharedMaterial(), nullptr) << "line " << i << " would draw magenta";
        EXPECT_EQ(line->sharedMaterial()->shaderName(), "Vantro/Line") << "line " << i;
    }
}

TEST_F(AimLineTest, GeometryOfTheDirectAndBounceLines) {
    // In the first two rows the mirror is 4 away, and 10/6 equals 10 / (10 - 4), about 1.67: the
    // expected end alpha is not capped at 1. The bounce line runs 2 units from x = 0, so a wall at
    // 3 leaves it whole and a wall at 1.5 cuts it there.
    const AimCase cases[] = {
        {"bounce line of its full length",
         10,
         2,
         3,
         {0, 3.99f, 0},
         10.f / 6.f,
         glm::vec3(2, 3.99f, 0)},
        {"bounce line stops on the next wall",
         10,
         2,
         1.5f,
         {0, 3.99f, 0},
         10.f / 6.f,
         glm::vec3(1.5f, 3.99f, 0)},
        {"wall beyond the aim length", 3, 2, 3, {0, 3, 0}, 0.f, std::nullopt},
        {"aim length equal to the wall distance", 4, 2, 3, {0, 3.99f, 0}, 1.f, std::nullopt},
        {"zero aim length", 0, 2, 3, {0, 0, 0}, 0.f, std::nullopt},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The helpers reuse the same names for each row, so the previous pair must be gone at once
        // or its colliders could still stop the rays. On the first pass both lookups find nothing.
        for (auto* old : {Find("Mirror"), Find("Wall")})
            if (old) Engine::Object::DestroyImmediate(old);
        AddMirror();
        AddWallAt(c.nextWallX);
        Step();
        m_line->SetFadeDistances(c.total, c.bounce);
        m_line->DrawDottedLine();

        Engine::LineRenderer* direct = m_line->AimLine(0);
        Engine::LineRenderer* bounce = m_line->AimLine(1);
        ASSERT_NE(direct, nullptr);
        ASSERT_NE(bounce, nullptr);
        EXPECT_TRUE(direct->gameObject()->activeSelf());
        ASSERT_EQ(direct->positionCount(), 2);
        ExpectNear(direct->GetPosition(0), {0, 0, 0}, "direct start");
        ExpectNear(direct->GetPosition(1), c.directEnd, "direct end");
        EXPECT_NEAR(direct->startColor().a, 1.f, 1e-5f);
        EXPECT_NEAR(direct->endColor().a, c.directEndAlpha, 1e-4f);
        // Red comes from the dot colour given in SetUp; the fade changes alpha and leaves it
        // alone.
        EXPECT_NEAR(direct->endColor().r, 0.2f, 1e-6f);
        if (c.bounceEnd) {
            EXPECT_TRUE(bounce->gameObject()->activeSelf());
            ASSERT_EQ(bounce->positionCount(), 2);
            ExpectNear(bounce->GetPosition(0), c.directEnd, "bounce start");
            ExpectNear(bounce->GetPosition(1), *c.bounceEnd, "bounce end");
            // The bounce line takes over the alpha at which the direct line ended and fades to
            // zero, so the two read as one line.
            EXPECT_NEAR(bounce->startColor().a, c.directEndAlpha, 1e-4f);
            EXPECT_NEAR(bounce->endColor().a, 0.f, 1e-6f);
        } else {
            // The same component serves all rows, so the bounce line is still active from the
            // second row when the third is drawn. This checks that drawing switches it off.
            EXPECT_FALSE(bounce->gameObject()->activeSelf());
        }
    }
}

// With no collider to hit, nothing is drawn. That differs from the table's row with a total of 3,
// where the mirror is hit beyond the aim length and the direct line still appears.
TEST_F(AimLineTest, ARayThatFindsNothingLeavesBothLinesAsTheyWere) {
    m_line->SetFadeDistances(10, 2);
    m_line->DrawDottedLine();
    EXPECT_FALSE(m_line->AimLine(0)->gameObject()->activeSelf());
    EXPECT_FALSE(m_line->AimLine(1)->gameObject()->activeSelf());
    EXPECT_FALSE(m_line->IsHidden());
}

TEST_F(AimLineTest, HideFadesBothLinesOverAFifthOfASecondOnce) {
    AddMirror();
    AddWallAt(3);
    Step();
    m_line->SetFadeDistances(10, 2);
    m_line->DrawDottedLine();
    m_line->Hide();
    EXPECT_TRUE(m_line->IsHidden());
    Step(5);  // 0.1 s: half way
    Engine::LineRenderer* direct = m_line->AimLine(0);
    EXPECT_TRUE(direct->gameObject()->activeSelf());
    EXPECT_GT(direct->startColor().a, 0.f);
    EXPECT_LT(direct->startColor().a, 1.f);
    // Eleven steps of 0.02 s make 0.22 s, one step past the fade's 0.2 s, so the end does not
    // hinge on rounding.
    Step(6);
    EXPECT_FALSE(direct->gameObject()->activeSelf());
    EXPECT_FALSE(m_line->AimLine(1)->gameObject()->activeSelf());
    // A second hide before the next draw starts nothing.
    m_line->Hide();
    EXPECT_TRUE(m_line->IsHidden());
}

TEST_F(AimLineTest, TheGlobalAimLineSizeReplacesTheLevelsOwn) {
    auto& overrides = Gameplay().levelOverrideSettings;
    overrides = std::make_shared<TNGameSettings::GameSettings::LevelOverrideSettings>();
    overrides->useGlobalAimLineSize = true;
    overrides->globalAimLineSize = 6;
    Gameplay().aimLineDistanceAfterWallBounce = 2.5f;
    // The settings are read in Start, which already ran for the fixture's own line, so a second
    // component is created after the overrides are in place and the next step starts it.
    auto* other = Engine::GameObject::Create("Other")->AddComponent<DottedLineRender>();
    Step();
    EXPECT_FLOAT_EQ(other->TotalFadeDistance(), 6.f);
    EXPECT_FLOAT_EQ(other->BounceFadeDistance(), 2.5f);
}

}  // namespace
