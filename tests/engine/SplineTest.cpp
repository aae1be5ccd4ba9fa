// Arc-length splines and the controller that rides them.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "EngineTestSupport.h"
#include "engine/math/Spline.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SplineController.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

class SplineTest : public EngineTest::EngineFixture {
protected:
    // The points are local to a new object at the origin, so they equal world positions until a
    // test moves or scales the transform.
    Spline* MakeSpline(std::vector<glm::vec3> points,
                       SplineInterpolation mode = SplineInterpolation::LINEAR) {
        Spline* s = GameObject::Create("Rail")->AddComponent<Spline>();
        s->SetInterpolation(mode);
        s->SetLocalPoints(std::move(points));
        return s;
    }
    // The rider starts in ABSOLUTE_PRECISE mode, where position is a distance along the spline and
    // speed is in units per second.
    SplineController* MakeRider(Spline* spline, float speed, SplineClamping clamping) {
        SplineController* c = GameObject::Create("Rider")->AddComponent<SplineController>();
        c->SetMoveMode(SplineMoveMode::ABSOLUTE_PRECISE);
        c->SetClamping(clamping);
        c->SetSpeed(speed);
        c->SetSpline(spline);
        return c;
    }
};

// Compares each axis on its own, so eps bounds the error per component and not the distance
// between the points.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(SplineTest, AStraightSplineIsAsLongAsItsPolylineInWorldUnits) {
    Spline* s = MakeSpline({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    EXPECT_NEAR(s->GetLength(), 7.f, 1e-4f);
    // The length was already asked for once, so a value kept from before the scaling would still
    // read 7.
    s->transform()->SetLocalScale(glm::vec3(2.f));
    EXPECT_NEAR(s->GetLength(), 14.f, 1e-3f) << "the transform's scale changes the world length";
}

TEST_F(SplineTest, ACurvedSplineThroughACircleIsAboutItsCircumference) {
    std::vector<glm::vec3> circle;
    const int n = 16;
    // Runs to i == n on purpose: the 17th point repeats the first and closes the circle with 16
    // segments.
    for (int i = 0; i <= n; ++i) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / n;
        circle.emplace_back(5.f * std::cos(a), 5.f * std::sin(a), 0.f);
    }
    Spline* s = MakeSpline(circle, SplineInterpolation::CATMULL_ROM);
    const float expected = 2.f * std::numbers::pi_v<float> * 5.f;
    // One percent is about 0.31 on a circumference of 31.42. The straight chords add up to about
    // 31.21 and would pass as well, so the comparison with them below is what proves that the
    // spline curves.
    EXPECT_NEAR(s->GetLength(), expected, 0.01f * expected);
    // A curved spline is longer than the chords between its points.
    float chords = 0.f;
    for (int i = 0; i < n; ++i) chords += glm::length(circle[i + 1] - circle[i]);
    EXPECT_GT(s->GetLength(), chords);
}

TEST_F(SplineTest, PointsAtAFractionAreMeasuredAlongTheLengthNotPerSegment) {
    // Segments of length 1 and 3: the middle of the length lies inside the second segment.
    Spline* s = MakeSpline({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    s->transform()->SetPosition({0, 2, 0});
    struct Case {
        float fraction;
        glm::vec3 world;
    };
    // The length is 4, so 0.25 is distance 1, right on the joint, and 0.5 is distance 2. Fractions
    // outside 0 to 1 clamp to the ends, and NaN counts as 0. The y of 2 comes from the transform.
    const Case cases[] = {{0.f, {0, 2, 0}}, {0.25f, {1, 2, 0}}, {0.5f, {2, 2, 0}},
                          {1.f, {4, 2, 0}}, {-1.f, {0, 2, 0}},  {2.f, {4, 2, 0}},
                          {NAN, {0, 2, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        ExpectNear(s->GetWorldPositionAtFraction(c.fraction), c.world);
    }
    const SplinePoint mid = s->GetPointAtFraction(0.5f);
    EXPECT_EQ(mid.segment, 1);
    // Distance 2 is 1 unit into the second segment, which is 3 long, so t is 1/3.
    // GetDistanceAtPoint must lead back to 2.
    EXPECT_NEAR(mid.t, 1.f / 3.f, 1e-3f);
    EXPECT_NEAR(s->GetDistanceAtPoint(mid), 2.f, 1e-3f);
}

TEST_F(SplineTest, SplinesWithTooFewPointsAreEmptyButSafe) {
    Spline* none = MakeSpline({});
    EXPECT_EQ(none->GetLength(), 0.f);
    EXPECT_FALSE(none->GetFirstSegment().has_value());
    // With no points the answer is the origin, where the object stands; with one point, that point
    // at any fraction.
    ExpectNear(none->GetWorldPositionAtFraction(0.5f), {0, 0, 0});
    Spline* one = MakeSpline({{1, 2, 3}});
    EXPECT_EQ(one->GetLength(), 0.f);
    ExpectNear(one->GetWorldPositionAtFraction(0.5f), {1, 2, 3});
    // An index past the end gives a control point that reports itself invalid, so callers have to
    // ask IsValid() before using it.
    EXPECT_FALSE(one->GetControlPoint(5).IsValid());
}

TEST_F(SplineTest,
       WalkingControlPointsFromTheFirstSegmentVisitsEachOnceAndSetPositionRebuildsLength) {
    Spline* s = MakeSpline({{0, 0, 1}, {2, 0, -1}, {2, 2, 3}});
    // The offset makes world and local z differ: a point at world z 0 has local z -5. Writing the
    // world value as if it were local would leave the points at z 5.
    s->transform()->SetPosition({0, 0, 5});
    int visited = 0;
    // Flatten every point onto world z = 0, the way rails are pinned to the play plane.
    std::optional<SplineControlPoint> p = s->GetFirstSegment()->GetStartControlPoint();
    while (p) {
        const glm::vec3 w = p->GetPosition();
        p->SetPosition({w.x, w.y, 0.f});
        ++visited;
        // After the last point there is no next one; the empty optional ends the loop.
        p = s->GetNextControlPoint(*p);
    }
    EXPECT_EQ(visited, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s->GetControlPoint(i).GetPosition().z, 0.f, 1e-5f);
    // Before flattening, the two segments were about 2.83 and 4.47 long. In the plane they are 2
    // and 2, so a length that was not rebuilt would read about 7.30.
    EXPECT_NEAR(s->GetLength(), 4.f, 1e-4f);
}

TEST_F(SplineTest, PingPongControllerTurnsBackAtEachEndOverFrames) {
    Spline* s = MakeSpline({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    SplineController* c = MakeRider(s, 3.f, SplineClamping::PING_PONG);
    // 0.25 s frames at 3 units/s: 0.75 per frame over a rail of length 4.
    const float expected[] = {0.75f, 1.5f, 2.25f, 3.f,  3.75f, 3.5f,
                              2.75f, 2.f,  1.25f, 0.5f, 0.25f, 1.f};
    // The overshoot is carried back, not dropped. In the sixth frame 3.75 + 0.75 = 4.5 lies 0.5
    // past the end and becomes 3.5; in the eleventh, 0.5 - 0.75 = -0.25 becomes 0.25. The
    // direction flips in those same frames.
    const int directions[] = {1, 1, 1, 1, 1, -1, -1, -1, -1, -1, 1, 1};
    for (int frame = 0; frame < 12; ++frame) {
        Step(1, 0.25f);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(c->AbsolutePosition(), expected[frame], 1e-3f);
        EXPECT_EQ(c->Direction(), directions[frame]);
        ExpectNear(c->transform()->position(), {expected[frame], 0, 0});
    }
}

TEST_F(SplineTest, ADisabledControllerStaysWhereItIs) {
    Spline* s = MakeSpline({{0, 0, 0}, {10, 0, 0}});
    SplineController* c = MakeRider(s, 1.f, SplineClamping::CLAMP);
    Step(1, 0.25f);
    c->SetEnabled(false);
    // A full second passes while disabled. It is not made up later: the next enabled frame adds
    // just its own 0.25.
    Step(4, 0.25f);
    EXPECT_NEAR(c->AbsolutePosition(), 0.25f, 1e-4f);
    c->SetEnabled(true);
    Step(1, 0.25f);
    EXPECT_NEAR(c->AbsolutePosition(), 0.5f, 1e-4f);
}

TEST_F(SplineTest, RelativeAndAbsolutePositionsDescribeTheSamePlace) {
    Spline* s = MakeSpline({{0, 0, 0}, {8, 0, 0}});
    // Speed 0, so that each change of position comes from a setter.
    SplineController* c = MakeRider(s, 0.f, SplineClamping::CLAMP);
    c->SetAbsolutePosition(2.f);
    c->SetMoveMode(SplineMoveMode::RELATIVE);
    // Changing the mode converts the position instead of reinterpreting it: distance 2 on a length
    // of 8 is the fraction 0.25.
    EXPECT_NEAR(c->Position(), 0.25f, 1e-4f);
    EXPECT_NEAR(c->AbsolutePosition(), 2.f, 1e-4f);
    c->SetPosition(0.75f);
    EXPECT_NEAR(c->AbsolutePosition(), 6.f, 1e-4f);
    // The setter moves the object at once, with no Step in between: 0.75 of 8 is 6.
    ExpectNear(c->transform()->position(), {6, 0, 0});
    c->SetPosition(5.f);
    EXPECT_NEAR(c->Position(), 1.f, 1e-5f) << "clamping keeps the position on the spline";
}

TEST_F(SplineTest, FollowingTheSplineTurnsTheChosenAxisAlongIt) {
    Spline* s = MakeSpline({{0, 0, 0}, {5, 0, 0}});
    SplineController* c = MakeRider(s, 1.f, SplineClamping::PING_PONG);
    c->SetOrientationMode(SplineOrientationMode::FOLLOW_SPLINE);
    c->SetOrientationAxis(SplineOrientationAxis::X);
    // Close to the end, so that one frame turns the rider round: 4.9 + 0.25 = 5.15, which bounces
    // to 4.85.
    c->SetPosition(4.9f);
    ExpectNear(c->transform()->right(), {1, 0, 0});
    Step(1, 0.25f);  // bounces off the end and travels back
    EXPECT_EQ(c->Direction(), -1);
    ExpectNear(c->transform()->right(), {-1, 0, 0});
    c->SetIgnoreDirection(true);
    // Sets the pose again without advancing time. The rider still travels backwards, yet its axis
    // now points along the spline.
    c->Apply();
    ExpectNear(c->transform()->right(), {1, 0, 0});
}

TEST_F(SplineTest, ARailSceneLoadsTheSplineAndTheControllerFields) {
    Scene* scene = SceneManager::LoadSceneNow("SplineRail");
    ASSERT_NE(scene, nullptr);
    // A field or reference the loader could not read would be reported here, before the getters
    // below compare the values one by one.
    EXPECT_TRUE(Errors().empty());
    auto* rider = World::Current()->FindObjectOfType<SplineController>();
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(rider->GetSpline(), nullptr);
    EXPECT_EQ(rider->moveMode(), SplineMoveMode::ABSOLUTE_PRECISE);
    EXPECT_EQ(rider->clamping(), SplineClamping::PING_PONG);
    EXPECT_EQ(rider->orientationAxis(), SplineOrientationAxis::X);
    EXPECT_TRUE(rider->ignoreDirection());
    EXPECT_NEAR(rider->GetSpline()->GetLength(), 4.f, 1e-4f);
    // Four frames make one second, after which the rider is at 3, short of the turn at 4.
    Step(4, 0.25f);
    EXPECT_NEAR(rider->AbsolutePosition(), 3.f, 1e-3f);
}

}  // namespace
