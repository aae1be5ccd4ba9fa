// Pattern movement on the frame clock: passes, loops, ping-pong, phase wrap, spline paths,
// patterns that chain movements with their overshoot, and the drawer of position paths.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "gameplay/Kit/Patterns/Pattern.h"
#include "gameplay/Kit/Patterns/PatternDrawer.h"
#include "gameplay/Kit/Patterns/PatternMovement.h"
#include "gameplay/Kit/Splines/Spline.h"
#include "support/LogCapture.h"

using namespace Engine;
using TNGameplay::Pattern;
using TNGameplay::PatternMovement;
using Type = PatternMovement::TYPE;

namespace {

// Checks how movements and chained patterns move an object over time, by ticking a world in frames
// of chosen length and comparing transforms with positions worked out by hand. A test makes an
// inactive object, adds and fills in its components, and only then activates it. Playing starts
// either with a direct call or on a frame of zero seconds, which starts things without using up
// time. After that, the number of frames times their length gives the elapsed time that the
// expected values rest on.
class KitPatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<World>();
        m_world->Tick(1.f / 60.f);
    }
    void TearDown() override { m_world.reset(); }

    /// An inactive object: components added to it get their fields before they are created, as
    /// a scene gives them.
    GameObject* Prop(const std::string& name = "Prop") {
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        return o;
    }
    // The object must still be inactive here, because the fields are filled in after the component
    // is added. DELAY and SPLINE movements are made without `from` and `to`, which then stay at
    // zero.
    static PatternMovement* Movement(GameObject* o, Type type, float duration,
                                     glm::vec3 from = glm::vec3(0.f),
                                     glm::vec3 to = glm::vec3(0.f)) {
        auto* m = o->AddComponent<PatternMovement>();
        m->m_type = type;
        m->m_duration = duration;
        m->m_initial = from;
        m->m_end = to;
        return m;
    }
    /// Frames of `delta` seconds.
    void Run(int frames, float delta) {
        for (int i = 0; i < frames; ++i) m_world->Tick(delta);
    }

    // Declared before the world, so it is destroyed after it and outlives every object that might
    // log.
    TestSupport::LogCapture m_log;
    std::unique_ptr<World> m_world;
};

// One loop with ping-pong makes two passes of 1 s, up and then down, so the whole run lasts 2 s.
// Sample i is taken at (i + 1) x 0.1 s: heights[4] is 0.5 s and heights[19] is 2 s. The 21st frame
// runs past the end to show that the object stays put and the callback is not raised a second
// time.
TEST_F(KitPatternTest, PingPongGoesUpAndBackDownThenCallsBackWithTheOvershoot) {
    GameObject* o = Prop();
    auto* up = Movement(o, Type::POSITION, 1.f, {0, 0, 0}, {0, 2, 0});
    up->m_loops = 1;
    up->m_pingpong = true;
    o->SetActive(true);
    std::vector<float> overshoots;
    up->Play([&](float overshoot) { overshoots.push_back(overshoot); }, 0.f, 1.f);
    const float frame = 0.1f;
    std::vector<float> heights;
    for (int i = 0; i < 21; ++i) {
        m_world->Tick(frame);
        heights.push_back(o->transform()->localPosition().y);
    }
    EXPECT_NEAR(heights[4], 1.f, 1e-3f) << "half-way up at 0.5 s";
    EXPECT_NEAR(heights[9], 2.f, 1e-3f) << "at the top after 1 s";
    EXPECT_NEAR(heights[14], 1.f, 1e-3f) << "half-way down at 1.5 s";
    EXPECT_NEAR(heights[19], 0.f, 1e-3f) << "back down at 2 s";
    EXPECT_NEAR(heights[20], 0.f, 1e-3f) << "and stays";
    ASSERT_EQ(overshoots.size(), 1u);
    EXPECT_NEAR(overshoots[0], 0.f, 1e-4f);
    EXPECT_FALSE(up->IsActive());
}

// The initial time is in seconds: 0.5 s of a 2 s pass starts at x = 0.25. The pass still lasts its
// full 2 s, so it reaches 1 after 1.5 s (24 frames), goes on from 0 and finishes at 0.25 again. At
// 25 frames the phase is 0.25 + 1.5625 / 2 = 1.03125, which wraps to 0.03125. A phase of exactly 1
// reads as the end, not as 0.
TEST_F(KitPatternTest, APassStartedPartWayWrapsRoundTheCurvesEnd) {
    GameObject* o = Prop();
    auto* move = Movement(o, Type::POSITION, 2.f, {0, 0, 0}, {1, 0, 0});
    move->m_initialTime = 0.5f;
    o->SetActive(true);
    bool done = false;
    move->Play([&](float) { done = true; }, 0.f, 1.f);
    auto x = [o] { return o->transform()->localPosition().x; };
    struct Sample {
        int frames;  // from the start
        float x;
        bool done;
    };
    int ran = 0;
    // Frames of 1/16 s add up exactly.
    for (const Sample s :
         {Sample{1, 0.28125f, false}, Sample{24, 1.f, false}, Sample{25, 0.03125f, false},
          Sample{31, 0.21875f, false}, Sample{32, 0.25f, true}}) {
        // Sample frames count from the start, so only the difference to those already run is
        // ticked.
        Run(s.frames - ran, 0.0625f);
        ran = s.frames;
        EXPECT_NEAR(x(), s.x, 1e-4f) << "after " << s.frames * 0.0625f << " s";
        EXPECT_EQ(done, s.done) << "after " << s.frames * 0.0625f << " s";
    }
}

TEST_F(KitPatternTest, NegativeLoopsRepeatWithoutEndAndStopRewinds) {
    GameObject* o = Prop();
    auto* spin = Movement(o, Type::ROTATION, 1.f, {0, 0, 0}, {0, 0, 90});
    spin->m_loops = -1;
    spin->m_playAtStart = true;
    o->SetActive(true);
    // A frame of no length lets the play-at-start movement begin without advancing it, so the next
    // 100 frames add up to exactly 25 s.
    Run(1, 0.f);
    Run(100, 0.25f);
    EXPECT_TRUE(spin->IsActive()) << "25 passes in, still going";
    // 25 s is a whole number of 1 s passes, and the end of a pass reads as 90 degrees rather than
    // as the 0 of the next one.
    EXPECT_NEAR(o->transform()->localEulerAngles().z, 90.f, 1e-2f);
    spin->Stop(true);
    EXPECT_FALSE(spin->IsActive());
    EXPECT_NEAR(o->transform()->localEulerAngles().z, 0.f, 1e-3f) << "reset to the start";
}

TEST_F(KitPatternTest, APassOfNoDurationEndsAtOnceWithoutDividingByZero) {
    GameObject* o = Prop();
    auto* snap = Movement(o, Type::SCALE, 0.f, {1, 1, 1}, {3, 3, 3});
    o->SetActive(true);
    int calls = 0;
    snap->Play(
        [&](float overshoot) {
            ++calls;
            EXPECT_TRUE(std::isfinite(overshoot));
        },
        0.f, 1.f);
    // The second frame would show a callback raised again after the pass has already ended.
    Run(2, 0.1f);
    EXPECT_EQ(calls, 1);
    const glm::vec3 s = o->transform()->localScale();
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
    EXPECT_NEAR(s.x, 3.f, 1e-4f) << "at its end";
}

TEST_F(KitPatternTest, SplineMovementFollowsTheKitSplineAndFacesAlongIt) {
    GameObject* path = GameObject::Create("Path");
    auto* spline = path->AddComponent<TNGameplay::Spline>();
    // Four evenly spaced control points on one line make a single curve with x = 3t, so half the
    // time gives 1.5. Uneven spacing would break this simple relation and the numbers below.
    spline->m_points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    spline->m_modes.assign(2, TNGameplay::Spline::BezierControlPointMode::Free);
    GameObject* o = Prop();
    auto* ride = Movement(o, Type::SPLINE, 1.f);
    ride->m_spline = spline;
    ride->m_orientateToSplineDirection = true;
    ride->m_rotationDirectionVector = PatternMovement::DirectionVector::UP;
    o->SetActive(true);
    ride->Play(nullptr, 0.f, 1.f);
    Run(5, 0.1f);
    EXPECT_NEAR(o->transform()->localPosition().x, 1.5f, 1e-3f);
    // Even with UP chosen as the direction vector, it is the object's forward axis that must point
    // along the path.
    const glm::vec3 forward = o->transform()->forward();
    EXPECT_NEAR(forward.x, 1.f, 1e-3f) << "faces along +x";
    EXPECT_EQ(ride->GetSplineCount(), 1);
    // Backwards it runs from the end.
    ride->PlayBackwards(nullptr, 0.f, 1.f);
    // 0.2 s back from the end leaves t = 0.8, so x = 3 x 0.8 = 2.4. Stopping with a reset then
    // goes to the start of the spline, not to the end where the backwards run began.
    Run(2, 0.1f);
    EXPECT_NEAR(o->transform()->localPosition().x, 2.4f, 1e-3f);
    ride->Stop(true);
    EXPECT_EQ(o->transform()->localPosition(), glm::vec3(0.f));
}

TEST_F(KitPatternTest, ThreeMovementsInPingPongPlayForwardsThenBackThenForwards) {
    GameObject* o = Prop();
    for (int i = 0; i < 3; ++i) {
        auto* m = Movement(o, Type::DELAY, 1.f);
        // A pattern takes these over: they must not play by themselves.
        m->m_playAtStart = true;
        m->m_loops = 5;
    }
    auto* pattern = o->AddComponent<Pattern>();
    pattern->m_pingpong = true;
    o->SetActive(true);
    // Activation alone must have cleared the loops and the play-at-start flags; no frame has run
    // yet.
    for (const auto& m : pattern->Movements()) {
        EXPECT_EQ(m->Loops(), 0);
        EXPECT_FALSE(m->PlayAtStart());
    }
    std::vector<std::string> order;
    auto note = [&] {
        const std::string step =
            std::to_string(pattern->Current()) +
            (pattern->Movements()[pattern->Current()]->IsReversed() ? "r" : "");
        // A step is noted only when it differs from the last one. The "r" suffix makes the turn
        // from "2" to "2r" count as a change although the index stays the same.
        if (order.empty() || order.back() != step) order.push_back(step);
    };
    Run(1, 0.f);
    // 32 frames of 0.25 s cover eight passes of 1 s, which is one full trip there and back (six
    // passes) plus two more. The movement at each end plays twice in a row, once in each
    // direction.
    for (int i = 0; i < 32; ++i) {
        note();
        m_world->Tick(0.25f);
    }
    ASSERT_GE(order.size(), 8u);
    order.resize(8);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "2r", "1r", "0r", "0", "1"}));
    pattern->StopPattern();
    for (const auto& m : pattern->Movements()) EXPECT_FALSE(m->IsActive());
}

// The 1.5 s offset uses up the 1 s delay and leaves 0.5 s for the second movement. After a further
// 0.1 s it is 0.6 s into 2 s, so x = 4 x 0.3 = 1.2.
TEST_F(KitPatternTest, AnOffsetLongerThanTheFirstMovementStartsTheNextPartWay) {
    GameObject* o = Prop();
    Movement(o, Type::DELAY, 1.f);
    Movement(o, Type::POSITION, 2.f, {0, 0, 0}, {4, 0, 0});
    auto* pattern = o->AddComponent<Pattern>();
    pattern->m_timeOffset = 1.5f;
    o->SetActive(true);
    Run(1, 0.f);
    EXPECT_EQ(pattern->Current(), 1);
    m_world->Tick(0.1f);
    EXPECT_NEAR(o->transform()->localPosition().x, 1.2f, 1e-3f) << "0.5 s + 0.1 s of 2 s in";
}

TEST_F(KitPatternTest, PatternsWithNothingToPlayDoNothing) {
    // No movements at all.
    GameObject* empty = Prop("Empty");
    auto* none = empty->AddComponent<Pattern>();
    empty->SetActive(true);
    Run(2, 0.1f);
    none->Play();
    none->PlayNext();
    none->StopPattern();
    EXPECT_EQ(none->Current(), -1);
    // Movements that all take no time: passed over a bounded number of times, then it rests.
    GameObject* instant = Prop("Instant");
    Movement(instant, Type::DELAY, 0.f);
    Movement(instant, Type::DELAY, 0.f);
    auto* pattern = instant->AddComponent<Pattern>();
    // Ping-pong has no end of its own, so with movements of zero length the chain could go round
    // for ever within one frame if nothing bounded it.
    pattern->m_pingpong = true;
    instant->SetActive(true);
    Run(3, 0.1f);
    for (const auto& m : pattern->Movements()) EXPECT_FALSE(m->IsActive());
    // One warning over three frames: the pattern gives up once and does not try again on each
    // frame.
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "Instant"), 1);
}

TEST_F(KitPatternTest, DrawerDrawsEachPositionPathInTheWorld) {
    GameObject* parent = GameObject::Create("Parent");
    // The paths are given in the parent's space. Raising the parent by 5 tells local and world
    // points apart: the local path (0, 0, 0) to (0, 2, 0) must be drawn from y = 5 to y = 7.
    parent->transform()->SetPosition({0, 5, 0});
    GameObject* o = Prop();
    o->transform()->SetParent(parent->transform());
    Movement(o, Type::POSITION, 1.f, {-1, 0, 0}, {1, 0, 0});
    Movement(o, Type::ROTATION, 1.f, {0, 0, 0}, {0, 0, 90});
    Movement(o, Type::POSITION, 1.f, {0, 0, 0}, {0, 2, 0});
    o->AddComponent<TNGameplay::PatternDrawer>();
    o->SetActive(true);
    Run(1, 0.f);
    const auto lines = o->GetComponentsInChildren<LineRenderer>();
    // Three movements give two lines, since the rotation has no path to draw. The lines come in
    // the order of their movements.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->positions(), (std::vector<glm::vec3>{{-1, 5, 0}, {1, 5, 0}}));
    EXPECT_EQ(lines[1]->positions(), (std::vector<glm::vec3>{{0, 5, 0}, {0, 7, 0}}));
    EXPECT_EQ(lines[0]->gameObject()->name(), "LineRender");
}

}  // namespace
