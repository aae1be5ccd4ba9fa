// The kit's Bezier spline (evaluation by parameter and by arc length, lengths, editing), its
// drawer and placer, the rail's drawer, and the kit's maths helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Spline.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "gameplay/Kit/MathHelper.h"
#include "gameplay/Kit/Splines/Spline.h"
#include "gameplay/Kit/Splines/SplineDrawer.h"
#include "gameplay/Kit/Splines/SplinePlacer.h"
#include "gameplay/Levels/SplineDrawer.h"
#include "support/LogCapture.h"

using namespace Engine;
using TNGameplay::MathHelper;
using Mode = TNGameplay::Spline::BezierControlPointMode;

namespace {

// Builds splines from raw control points and compares points, lengths, velocities and edits with
// positions that can be worked out by hand. Control points are stored as knot, handle, handle,
// knot, so n curves take 3n + 1 points and n + 1 modes. StraightChain produces such a list for
// straight lines, and MakeSpline writes it into a component and then computes the length shares
// that evaluation by arc length reads. The drawer and placer tests attach components to these
// splines and tick the world before looking at the result, while the maths helpers need no world.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what,
                float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

/// Straight Bezier curves through `knots` (handles on the thirds, so t runs evenly along each).
std::vector<glm::vec3> StraightChain(const std::vector<glm::vec3>& knots) {
    // Needs at least one knot, since front() on an empty vector is undefined. A single knot gives
    // one point and no curve.
    std::vector<glm::vec3> points{knots.front()};
    for (std::size_t i = 1; i < knots.size(); ++i) {
        const glm::vec3 a = knots[i - 1], b = knots[i];
        // With evenly spaced points the cubic Bezier reduces to a straight line at constant speed:
        // 0, 1, 2, 3 gives x = 3t. This is what lets the tests below predict positions by simple
        // proportion.
        points.push_back(a + (b - a) / 3.f);
        points.push_back(a + (b - a) * 2.f / 3.f);
        points.push_back(b);
    }
    return points;
}

class KitSplineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<World>();
        m_world->Tick(1.f / 60.f);
    }
    void TearDown() override { m_world.reset(); }

    // The order matters: CurveCount depends on the points, so they go in before the modes are
    // sized, and the distribution is computed last from the finished spline. Seven points give two
    // curves and three modes.
    TNGameplay::Spline* MakeSpline(std::vector<glm::vec3> points, bool distributed = false) {
        auto* spline = GameObject::Create("Spline")->AddComponent<TNGameplay::Spline>();
        spline->m_points = std::move(points);
        spline->m_modes.assign(spline->CurveCount() + 1, Mode::Free);
        spline->m_distributedEvaluation = distributed;
        spline->ComputeDistribution();
        return spline;
    }

    // Declared before the world, so it is constructed first and destroyed after it.
    TestSupport::LogCapture m_log;
    std::unique_ptr<World> m_world;
};

// t is spread evenly over the curves: 0.5 * 2 = 1.0 is curve 1 at its own 0, which is point 3.
// Values outside 0..1 are held at the ends rather than extrapolated.
TEST_F(KitSplineTest, SevenPointsAreTwoCurvesAndHalfWayIsTheSecondCurvesFirstPoint) {
    auto* spline =
        MakeSpline({{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -2, 0}, {5, -2, 0}, {9, 0, 0}});
    EXPECT_EQ(spline->CurveCount(), 2);
    ExpectNear(spline->GetPoint(0.5f), {3, 0, 0}, "t 0.5");
    ExpectNear(spline->GetPoint(0.f), {0, 0, 0}, "t 0");
    ExpectNear(spline->GetPoint(1.f), {9, 0, 0}, "t 1");
    ExpectNear(spline->GetPoint(7.f), {9, 0, 0}, "past the end");
    ExpectNear(spline->GetPoint(-1.f), {0, 0, 0}, "before the start");
}

TEST_F(KitSplineTest, ArcLengthSharesFollowTheCurvesLengths) {
    // The first curve is twice as long as the second.
    auto* spline = MakeSpline(StraightChain({{0, 0, 0}, {2, 0, 0}, {3, 0, 0}}), true);
    ASSERT_EQ(spline->SegmentDistribution().size(), 2u);
    EXPECT_NEAR(spline->SegmentDistribution()[0], 2.f / 3.f, 1e-4f);
    EXPECT_NEAR(spline->SegmentDistribution()[1], 1.f / 3.f, 1e-4f);
    ExpectNear(spline->GetPoint(2.f / 3.f), {2, 0, 0}, "end of the first curve");
    // The first curve's share is 2/3, so t = 1/3 is half of it, x = 1.
    ExpectNear(spline->GetPoint(1.f / 3.f), {1, 0, 0}, "half the first curve");
    // 5/6 less the first share of 2/3 leaves 1/6, half of the second curve's 1/3, so x = 2 + 0.5.
    ExpectNear(spline->GetPoint(5.f / 6.f), {2.5f, 0, 0}, "half the second curve");
    // By parameter the same t lands elsewhere.
    spline->m_distributedEvaluation = false;
    // By arc length 0.5 would be x = 1.5. The flag takes effect at the next evaluation, without
    // recomputing the distribution.
    ExpectNear(spline->GetPoint(0.5f), {2, 0, 0}, "by parameter");
}

TEST_F(KitSplineTest, TheShareWalkStopsAtTheLastCurveWhenTheSharesFallShortOfOne) {
    // Find a chain whose float shares add up to less than 1, then ask for a t above that sum.
    TNGameplay::Spline* spline = nullptr;
    // The largest float below 1, so it is not caught by a shortcut for t = 1 and leaves the
    // smallest possible gap for the shares to fall short in.
    const float t = std::nextafter(1.f, 0.f);
    // Starts at 1 so that the loop condition holds on the first pass.
    float sum = 1.f;
    for (int curves = 3; curves < 200 && !(sum < t); ++curves) {
        std::vector<glm::vec3> knots{{0, 0, 0}};
        // The spacing grows along the chain (0.7, 0.71, 0.73 and so on), so the curves differ in
        // length and their shares round differently.
        for (int i = 0; i < curves; ++i) knots.push_back({0.7f * (i + 1) + 0.01f * i * i, 0, 0});
        spline = MakeSpline(StraightChain(knots), true);
        sum = 0.f;
        // Added up in float on purpose: the rounding error of this very sum is what the test looks
        // for, and a wider type would hide it.
        for (float share : spline->SegmentDistribution()) sum += share;
    }
    // Fails openly if the search found nothing; otherwise the check below would pass without
    // reaching the case.
    ASSERT_LT(sum, t) << "no chain with shares summing below the largest t under 1 found";
    const glm::vec3 end = spline->Points().back();
    ExpectNear(spline->GetPoint(t), end, "just before the end", 1e-3f);
}

// Two divisions are at stake: a curve's length by a total of 0 when the points all coincide, and t
// by a share of 0 when only the first curve has no length. Either could yield NaN, which would
// then spread into positions.
TEST_F(KitSplineTest, ACurveOfNoLengthNeverDividesByZero) {
    const glm::vec3 p{1, 2, 3};
    // Every point the same: no length at all, and a zero-length first curve before a real one.
    for (auto points : {std::vector<glm::vec3>(7, p),
                        std::vector<glm::vec3>{p, p, p, p, {2, 2, 3}, {3, 2, 3}, {4, 2, 3}}}) {
        auto* spline = MakeSpline(points, true);
        for (float share : spline->SegmentDistribution()) EXPECT_TRUE(std::isfinite(share));
        for (float t : {0.f, 0.25f, 0.5f, 0.99f, 1.f}) {
            const glm::vec3 at = spline->GetPoint(t);
            EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << t;
        }
        // Equal ends enclose no stretch of the spline, so the length is exactly 0 and needs no
        // tolerance.
        EXPECT_EQ(spline->GetLengthApproximately(0.4f, 0.4f, 100.f), 0.f);
    }
    // Fewer points than one curve: the first point, and the origin for none.
    ExpectNear(MakeSpline({p, p})->GetPoint(0.5f), p, "two points");
    ExpectNear(MakeSpline({})->GetPoint(0.5f), {0, 0, 0}, "no points");
    EXPECT_EQ(MakeSpline({})->GetVelocity(0.5f), glm::vec3(0.f));
}

// The step is 1 / accuracy within limits: 10 gives 0.1 and 100 gives 0.01, while 3, 0 and -5 all
// give 0.2 and 5000 gives 0.001. A zero or negative accuracy therefore cannot produce an infinite
// or backward step.
TEST_F(KitSplineTest, AccuracyGivesTheStepSize) {
    struct Case {
        float accuracy, step;
    };
    for (const Case c : {Case{0.f, 0.2f}, Case{3.f, 0.2f}, Case{-5.f, 0.2f}, Case{100.f, 0.01f},
                         Case{5000.f, 0.001f}, Case{10.f, 0.1f}})
        EXPECT_FLOAT_EQ(TNGameplay::Spline::AccuracyToStepSize(c.accuracy), c.step) << c.accuracy;
}

TEST_F(KitSplineTest, LengthsAndTheClosestPoint) {
    auto* spline = MakeSpline(StraightChain({{0, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    EXPECT_NEAR(spline->GetLengthApproximately(0.f, 1.f, 100.f), 3.f, 1e-3f);
    // From t 0.5 (x = 2) to 1 (x = 3) is 1, and swapping the ends does not make it negative.
    EXPECT_NEAR(spline->GetLengthApproximately(1.f, 0.5f, 100.f), 1.f, 1e-3f) << "ends swapped";
    EXPECT_NEAR(spline->GetLengthApproximately(-3.f, 0.5f, 10.f), 2.f, 1e-3f) << "kept in 0..1";
    float t = 0.f;
    ExpectNear(spline->FindClosestPoint({1, 5, 0}, t, 100.f), {1, 0, 0}, "closest");
    // The t handed back is the curve parameter: x = 1 is half of the first of two curves, so 0.5 /
    // 2 = 0.25, not the 1/3 it would be by arc length.
    EXPECT_NEAR(t, 0.25f, 1e-4f);
}

TEST_F(KitSplineTest, VelocityIsTheDerivativeTurnedAsADirection) {
    auto* spline = MakeSpline(StraightChain({{0, 0, 0}, {2, 0, 0}}));
    // The derivative at a Bezier's start is three times the first handle's offset, 3 * 2/3 = 2,
    // and on a straight even curve it stays the same throughout.
    ExpectNear(spline->GetVelocity(0.5f), {2, 0, 0}, "unmoved");
    // Moving the object leaves a direction alone; turning it turns the direction.
    spline->transform()->SetPosition({5, 7, 0});
    ExpectNear(spline->GetVelocity(0.5f), {2, 0, 0}, "moved");
    spline->transform()->SetLocalEulerAngles({0, 0, 90});
    ExpectNear(spline->GetVelocity(0.5f), {0, 2, 0}, "turned");
    // t = 1 has to use the last curve at its end, because no curve starts there.
    ExpectNear(spline->GetVelocity(1.f), {0, 2, 0}, "at the end");
    // World-space points come back through the transform.
    spline->m_isInWorldSpace = true;
    // The local end (2, 0, 0) turned by 90 degrees about z is (0, 2, 0); adding the position (5,
    // 7, 0) gives (5, 9, 0).
    ExpectNear(spline->GetPoint(1.f), {5, 9, 0}, "world point");
}

// The steps build on one another: each expected value starts from the points the previous edit
// left behind, so reordering them changes the numbers.
TEST_F(KitSplineTest, EditingKeepsKnotsHandlesAndModes) {
    auto* spline = MakeSpline(StraightChain({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}));
    // Moving the middle knot takes both its handles along.
    spline->SetControlPoint(3, {3, 3, 0});
    ExpectNear(spline->GetControlPoint(2), {2, 3, 0}, "handle before");
    ExpectNear(spline->GetControlPoint(4), {4, 3, 0}, "handle after");
    // Mirrored: the other handle mirrors the moved one through the knot.
    spline->SetControlPointMode(3, Mode::Mirrored);
    spline->SetControlPoint(2, {1, 4, 0});
    // Through the knot (3, 3) the handle (1, 4) mirrors to (2 * 3 - 1, 2 * 3 - 4) = (5, 2).
    ExpectNear(spline->GetControlPoint(4), {5, 2, 0}, "mirrored");
    // Aligned keeps the other handle's length, on the line through the knot.
    spline->SetControlPointMode(3, Mode::Aligned);
    spline->SetControlPoint(2, {3, 5, 0});
    // The other handle was (2, -1) away from the knot, a length of sqrt(5). The moved handle now
    // lies straight above the knot, so that length points straight down.
    ExpectNear(spline->GetControlPoint(4), {3, 3.f - std::sqrt(5.f), 0}, "aligned");
    // Closing it makes the last knot the first.
    spline->SetLoop(true);
    ExpectNear(spline->GetControlPoint(6), {0, 0, 0}, "closed");
    // A new curve in the middle adds three points and a mode.
    spline->AddPointAtIndex(1);
    EXPECT_EQ(spline->ControlPointCount(), 10);
    EXPECT_EQ(spline->CurveCount(), 3);
    // One mode per knot has to hold after an insertion too: three curves, four modes.
    EXPECT_EQ(spline->m_modes.size(), 4u);
    // Out-of-range requests change nothing.
    spline->AddPointAtIndex(0);
    spline->AddPointAtIndex(4);
    spline->SetControlPoint(99, {1, 1, 1});
    EXPECT_EQ(spline->ControlPointCount(), 10);
    auto* fresh = MakeSpline({});
    fresh->InitSpline();
    EXPECT_EQ(fresh->ControlPointCount(), 4);
    EXPECT_EQ(fresh->m_modes.size(), 2u);
}

TEST_F(KitSplineTest, DrawerDrawsAccuracyPlusOnePointsFromStartToEnd) {
    auto* spline = MakeSpline(StraightChain({{0, 0, 0}, {4, 0, 0}}));
    spline->transform()->SetPosition({0, 1, 0});
    auto* drawer = spline->gameObject()->AddComponent<TNGameplay::SplineDrawer>();
    // Set before the first tick, because that is when the drawer looks for its spline; a drawer
    // still without one logs an error, as shown at the end of this test.
    drawer->m_spline = spline;
    m_world->Tick(1.f / 60.f);
    ASSERT_NE(drawer->LineRender(), nullptr);
    EXPECT_EQ(drawer->LineRender()->gameObject()->name(), "LineRender");
    const auto& points = drawer->LineRender()->positions();
    ASSERT_EQ(points.size(), 101u);
    ExpectNear(points.front(), {0, 1, 0}, "start, in world space");
    ExpectNear(points.back(), {4, 1, 0}, "end");
    // Realtime drawers follow edits each physics step.
    drawer->m_updateInRealtime = true;
    spline->SetControlPoint(3, {8, 0, 0});
    // The refresh comes with the physics step, so the tick has to be long enough to contain one.
    m_world->Tick(0.05f);
    ExpectNear(drawer->LineRender()->positions().back(), {8, 1, 0}, "updated");

    auto* none = GameObject::Create("NoSpline")->AddComponent<TNGameplay::SplineDrawer>();
    m_world->Tick(1.f / 60.f);
    EXPECT_EQ(none->LineRender(), nullptr);
    EXPECT_EQ(m_log.Count(LogLevel::Error, "Spline is null"), 1);
}

// Copy k sits at t = k / density and there are ceil(density) of them, so none lands on t = 1. On
// the 7-unit line a density of 3.5 gives four copies at x = 0, 2, 4 and 6.
TEST_F(KitSplineTest, PlacerMakesCeilDensityCopiesAlongTheSpline) {
    auto* original = GameObject::Create("Crate");
    struct Case {
        float density;
        std::vector<float> ts;
    };
    for (const Case& c : {Case{3.f, {0.f, 1.f / 3.f, 2.f / 3.f}},
                          Case{3.5f, {0.f, 2.f / 7.f, 4.f / 7.f, 6.f / 7.f}}, Case{0.f, {}}}) {
        // Every case gets its own spline, because the copies become children of the spline's
        // transform and are counted there.
        auto* spline = MakeSpline(StraightChain({{0, 0, 0}, {7, 0, 0}}));
        auto* placer = spline->gameObject()->AddComponent<TNGameplay::SplinePlacer>();
        placer->m_spline = spline;
        placer->m_objectToSpawn = original;
        placer->m_density = c.density;
        m_world->Tick(1.f / 60.f);
        ASSERT_EQ(spline->transform()->childCount(), static_cast<int>(c.ts.size())) << c.density;
        for (std::size_t k = 0; k < c.ts.size(); ++k)
            ExpectNear(spline->transform()->GetChild(static_cast<int>(k))->position(),
                       {7.f * c.ts[k], 0, 0}, "copy " + std::to_string(k));
    }
    auto* lonely = GameObject::Create("Lonely")->AddComponent<TNGameplay::SplinePlacer>();
    lonely->m_density = 2.f;
    m_world->Tick(1.f / 60.f);
    EXPECT_EQ(m_log.Count(LogLevel::Error, "Spline is null"), 1);
    // Both errors appear for the same placer, so a missing spline does not hide the missing
    // object. The exact counts also show that the placers above logged neither.
    EXPECT_EQ(m_log.Count(LogLevel::Error, "Object to spawn on spline is null"), 1);
}

TEST_F(KitSplineTest, RailDrawerDrawsTheWholeRail) {
    GameObject* rail = GameObject::Create("Rail");
    rail->transform()->SetPosition({0, 2, 0});
    auto* spline = rail->AddComponent<Engine::Spline>();
    spline->SetInterpolation(SplineInterpolation::LINEAR);
    spline->SetLocalPoints({{-3, 0, 0}, {3, 0, 0}});
    // A different type from TNGameplay::SplineDrawer, working on Engine::Spline. No tick follows,
    // so it draws while being added, and the rail's points and interpolation have to be set before
    // this line.
    auto* drawer = rail->AddComponent<SplineDrawer>();
    (void)drawer;
    auto* line = rail->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->widthMultiplier(), 0.1f);
    ASSERT_EQ(line->positionCount(), 33);
    ExpectNear(line->positions().front(), {-3, 2, 0}, "start");
    ExpectNear(line->positions().back(), {3, 2, 0}, "the rail's end");
}

TEST(KitMathHelper, MapsClampsAndPowers) {
    struct Case {
        float v, inMin, inMax, outMin, outMax, unclamped, clamped;
    };
    // Third row: -5 in 0..10 is a fraction of -0.5, and 2 + -0.5 * 2 = 1 lies below the output
    // range, so the clamped form returns 2.
    for (const Case& c : {Case{15, 0, 10, 0, 1, 1.5f, 1.f}, Case{5, 0, 10, 0, 1, 0.5f, 0.5f},
                          Case{-5, 0, 10, 2, 4, 1.f, 2.f}, Case{5, 0, 10, 1, 0, 0.5f, 0.f},
                          // Equal input ends: the lower output, never a division by zero.
                          Case{3, 2, 2, 10, 20, 10.f, 10.f}}) {
        EXPECT_FLOAT_EQ(MathHelper::MapFloatUnclamped(c.v, c.inMin, c.inMax, c.outMin, c.outMax),
                        c.unclamped)
            << c.v << " in " << c.inMin << ".." << c.inMax;
        EXPECT_FLOAT_EQ(MathHelper::MapFloatClamped(c.v, c.inMin, c.inMax, c.outMin, c.outMax),
                        c.clamped)
            << c.v << " in " << c.inMin << ".." << c.inMax;
    }
    EXPECT_EQ(MathHelper::LongPower(2, 10), 1024);
    // The largest power of ten a signed 64-bit integer can hold.
    EXPECT_EQ(MathHelper::LongPower(10, 18), 1000000000000000000LL);
    EXPECT_EQ(MathHelper::LongPower(2, 64), 0) << "wraps";
    EXPECT_EQ(MathHelper::LongPower(7, 0), 1);
    // Exponents of zero or less all give 1; no fraction is attempted for a negative one.
    EXPECT_EQ(MathHelper::LongPower(7, -3), 1);
}

}  // namespace
