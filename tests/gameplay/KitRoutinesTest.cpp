// The kit's timed routines on the manual frame clock: the values each step applies, when the end
// action and callback run, zero durations, curves that overshoot, and scaled against real time.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "gameplay/Kit/RoutineUtils.h"

using namespace Engine;
using TNGameplay::RoutineUtils;

namespace {

// Starts timed routines on a host behaviour in a fresh world and steps that world by hand,
// comparing what they apply with values worked out beforehand. Run starts a routine, whose first
// step happens inside that call, and Tick then advances the clock by DT a frame. A check placed
// straight after Run therefore already sees the effect of one frame of elapsed time. Callbacks
// record into locals captured by reference, so the looping tests tick until the routine has ended
// before those locals go out of scope.
class KitRoutineHost final : public Behaviour {};

// A quarter is exact in binary, so four of them add up to exactly 1 and the number of steps in the
// tables does not depend on rounding.
constexpr float DT = 0.25f;

class KitRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<World>();
        m_host = GameObject::Create("Host")->AddComponent<KitRoutineHost>();
        // One frame first, so the frame delta a routine reads when started is DT.
        m_world->Tick(DT);
    }
    void TearDown() override { m_world.reset(); }
    void Run(Routine r) { m_host->StartRoutine(std::move(r)); }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_world->Tick(DT);
    }

    std::unique_ptr<World> m_world;
    KitRoutineHost* m_host = nullptr;
};

TEST_F(KitRoutinesTest, StartedRoutineSeesTheFrameDelta) {
    // Guards the assumption the tables below rest on.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), DT);
}

// The length of `steps` also fixes the timing: n values mean n - 1 frames of stepping, then one
// more frame before the end action.
struct FloatCase {
    std::string name;
    float duration;
    bool clamp;
    std::vector<float> steps;  // value reported at the start and after each frame
};

TEST_F(KitRoutinesTest, LerpFloatStepValuesAndFinish) {
    const std::vector<FloatCase> cases = {
        {"clamped", 1.f, true, {2.5f, 5.f, 7.5f, 10.f, 10.f}},
        // Unclamped, the last step has p past 1 and passes the end value.
        {"unclamped", 1.f, false, {2.5f, 5.f, 7.5f, 10.f, 12.5f}},
        {"zero duration clamped", 0.f, true, {10.f}},
        // A zero duration without clamping would divide by zero; it completes at once instead.
        {"zero duration unclamped", 0.f, false, {10.f}},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> values;
        // A list rather than a flag, so a second call of the end action would show up as a size of
        // 2.
        std::vector<float> finished;
        Run(RoutineUtils::LerpFloat(
            0.f, 10.f, c.duration, [&](float v) { values.push_back(v); },
            [&](float v) { finished.push_back(v); }, std::nullopt, c.clamp));
        // The start already ran the first step; each frame runs one more.
        for (size_t i = 1; i < c.steps.size(); ++i) {
            EXPECT_TRUE(finished.empty()) << "finished early at step " << i;
            Tick();
        }
        // One value from the start plus one per frame: five for a one-second run, one for a zero
        // duration. Stopping here on a mismatch also protects the indexing below.
        ASSERT_EQ(values.size(), c.steps.size());
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_TRUE(std::isfinite(values[i]));
            EXPECT_NEAR(values[i], c.steps[i], 1e-4f) << "step " << i;
        }
        // The end action is not part of the last step but takes a further frame. In the
        // zero-duration rows 10 is reported inside Run and the action follows one tick later.
        EXPECT_TRUE(finished.empty());
        Tick();
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_FLOAT_EQ(finished[0], 10.f);  // exact end value, not the last step's
        // Extra frames show that an ended routine neither reports another value nor finishes
        // twice.
        Tick(3);
        EXPECT_EQ(values.size(), c.steps.size());
        EXPECT_EQ(finished.size(), 1u);
    }
}

TEST_F(KitRoutinesTest, OvershootingCurveIsKeptInRangeOnlyWhenClamped) {
    // The peak sits at 0.5, which the second step samples exactly; unclamped, that step reports 10
    // * 1.6 = 16.
    AnimationCurve curve({Keyframe{0.f, 0.f}, Keyframe{0.5f, 1.6f}, Keyframe{1.f, 1.f}});
    // If the curve did not pass 1, the clamped case would succeed without testing anything.
    ASSERT_GT(curve.Evaluate(0.5f), 1.f);
    for (bool clamp : {false, true}) {
        SCOPED_TRACE(clamp ? "clamped" : "unclamped");
        float highest = -1.f;
        bool done = false;
        Run(RoutineUtils::LerpFloat(
            0.f, 10.f, 1.f, [&](float v) { highest = std::max(highest, v); },
            [&](float) { done = true; }, curve, clamp));
        // A one-second lerp ends on the fifth frame, so eight leave some room.
        Tick(8);
        ASSERT_TRUE(done);
        if (clamp) {
            EXPECT_LE(highest, 10.f);
        } else {
            EXPECT_GT(highest, 10.f);
        }
    }
}

enum class TransformRoutine { Move, MoveLocal, Scale };

TEST_F(KitRoutinesTest, MoveMoveLocalAndScaleStepThenLandOnTarget) {
    struct Case {
        TransformRoutine kind;
        const char* name;
    };
    for (const Case& c :
         {Case{TransformRoutine::Move, "MoveTo"}, Case{TransformRoutine::MoveLocal, "MoveToLocal"},
          Case{TransformRoutine::Scale, "ScaleTo"}}) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("Parent");
        // The offset of 10 keeps world and local positions apart, so a routine writing in the
        // wrong space would be caught.
        parent->transform()->SetPosition({10.f, 0.f, 0.f});
        GameObject* go = GameObject::Create("Moved", parent->transform());
        Transform* t = go->transform();
        // Reads back in the same space the routine under test writes to.
        auto read = [&] {
            switch (c.kind) {
                case TransformRoutine::Move:
                    return t->position();
                case TransformRoutine::MoveLocal:
                    return t->localPosition();
                case TransformRoutine::Scale:
                    return t->localScale();
            }
            return glm::vec3(0.f);
        };
        // y is equal at both ends, so it has to stay at 2 while x and z move.
        const glm::vec3 from(0.f, 2.f, 0.f), to(4.f, 2.f, -8.f);
        int calls = 0;
        auto done = [&] { ++calls; };
        switch (c.kind) {
            case TransformRoutine::Move:
                Run(RoutineUtils::MoveTo(t, from, to, 1.f, {}, done, true));
                break;
            case TransformRoutine::MoveLocal:
                Run(RoutineUtils::MoveToLocal(t, from, to, 1.f, {}, done, true));
                break;
            case TransformRoutine::Scale:
                Run(RoutineUtils::ScaleTo(t, from, to, 1.f, {}, done, true));
                break;
        }
        // Steps at elapsed 0.25, 0.5, 0.75, 1.0 and 1.25 (clamped to the target).
        const float expected[] = {0.25f, 0.5f, 0.75f, 1.f, 1.f};
        // Each pass checks before it ticks, because Run has already applied the step for 0.25. The
        // tick after the fifth check is the one that ends the routine.
        for (float p : expected) {
            // For p 0.25 this is (4 * 0.25, 2, -8 * 0.25) = (1, 2, -2).
            const glm::vec3 want = from + (to - from) * p;
            EXPECT_NEAR(glm::length(read() - want), 0.f, 1e-4f) << "p " << p;
            EXPECT_EQ(calls, 0);
            Tick();
        }
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(glm::length(read() - to), 0.f, 1e-5f);
        if (c.kind == TransformRoutine::MoveLocal) {
            EXPECT_NEAR(t->position().x, 14.f, 1e-4f);
        }
        if (c.kind == TransformRoutine::Move) {
            // World x 4 under a parent at 10 is local 4 - 10 = -6.
            EXPECT_NEAR(t->localPosition().x, -6.f, 1e-4f);
        }
        Object::Destroy(parent);
        Tick();
    }
}

TEST_F(KitRoutinesTest, DestroyedTargetEndsTheRoutineWithoutCallback) {
    GameObject* go = GameObject::Create("Moved");
    int calls = 0;
    Run(RoutineUtils::MoveTo(
        go->transform(), {}, {1, 0, 0}, 1.f, {}, [&] { ++calls; }, true));
    Object::Destroy(go);
    // With a live target the callback would have come on the fifth frame, so eight are enough to
    // show that it was dropped.
    Tick(8);
    EXPECT_EQ(calls, 0);
}

float AngleDegrees(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
}

TEST_F(KitRoutinesTest, RotateOverTimeTurnsToTargetAndZeroDurationLandsOnTarget) {
    GameObject* go = GameObject::Create("Turned");
    Transform* t = go->transform();
    const glm::quat target = EulerToQuat({0.f, 90.f, 0.f});
    int calls = 0;
    Run(RoutineUtils::RotateOverTime(
        t, {0.f, 90.f, 0.f}, 1.f, {}, [&] { ++calls; }, true));
    EXPECT_NEAR(AngleDegrees(t->rotation(), glm::quat(1, 0, 0, 0)), 22.5f, 1.f);
    Tick();
    EXPECT_NEAR(AngleDegrees(t->rotation(), glm::quat(1, 0, 0, 0)), 45.f, 0.1f);
    // Brings elapsed time to exactly 1. The callback still waits for the next frame, which is the
    // fourth after the start and one sooner than MoveTo with the same duration.
    Tick(2);
    EXPECT_EQ(calls, 0);
    Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(AngleDegrees(t->rotation(), target), 0.f, 0.1f);

    // No step runs: the turn ends on the target (not the identity) and calls back at once.
    t->SetRotation(EulerToQuat({0.f, 0.f, 30.f}));
    calls = 0;
    Run(RoutineUtils::RotateOverTime(
        t, {0.f, 90.f, 0.f}, 0.f, {}, [&] { ++calls; }, true));
    // No tick lies between Run and this check, so the callback ran inside the starting call.
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(AngleDegrees(t->rotation(), target), 0.f, 0.1f);
}

TEST_F(KitRoutinesTest, RotateBySpeedSlerpsThenSetsTarget) {
    GameObject* go = GameObject::Create("Turned");
    Transform* t = go->transform();
    int calls = 0;
    // The speed counts whole turns to the target per second, not degrees: each frame adds 0.25 * 2
    // = 0.5 to t, whatever the angle.
    Run(RoutineUtils::Rotate(t, {0.f, 90.f, 0.f}, 2.f, {}, [&] { ++calls; }));
    // Unlike RotateOverTime, the first step is taken at t = 0 and leaves the object where it was.
    EXPECT_NEAR(AngleDegrees(t->rotation(), glm::quat(1, 0, 0, 0)), 0.f, 0.1f);
    Tick();  // t = 0.5
    EXPECT_NEAR(AngleDegrees(t->rotation(), glm::quat(1, 0, 0, 0)), 45.f, 0.1f);
    EXPECT_EQ(calls, 0);
    Tick();  // t = 1: the target and the callback
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(AngleDegrees(t->rotation(), EulerToQuat({0.f, 90.f, 0.f})), 0.f, 0.1f);
}

TEST_F(KitRoutinesTest, DelayFollowsScaledTimeAndRealTimeDelayDoesNot) {
    int scaled = 0, real = 0;
    Run(RoutineUtils::Delay(0.5f, [&] { ++scaled; }));
    Run(RoutineUtils::DelayRealTime(0.5f, [&] { ++real; }));
    Run(RoutineUtils::Delay(0.1f, nullptr));  // no callback: ends quietly
    Time::SetTimeScale(0.f);
    // Four frames are one real second, twice the delay, while scaled time stands still.
    Tick(4);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    // The checks above are EXPECTs, which do not return early, so the normal scale is restored
    // even when one of them fails.
    Time::SetTimeScale(1.f);
    Tick(3);
    EXPECT_EQ(scaled, 1);
}

TEST_F(KitRoutinesTest, ColourAndAlphaLerpsOnVectorsAndMaterials) {
    std::vector<glm::vec3> vecs;
    glm::vec3 end(0.f);
    Run(RoutineUtils::LerpVector(
        {0, 0, 0}, {4, -4, 8}, 0.5f, [&](glm::vec3 v) { vecs.push_back(v); }, {},
        [&](glm::vec3 v) { end = v; }, true));
    auto material = Material::Create();
    material->SetColor(Color(0.2f, 0.4f, 0.6f, 1.f));
    bool faded = false;
    Run(RoutineUtils::LerpAlpha(
        material, 1.f, 0.f, 0.5f, {}, [&] { faded = true; }, true));
    EXPECT_NEAR(material->color().a, 0.5f, 1e-5f);
    // Exactly enough for half a second: steps at elapsed 0.5 (at the start), 1.0 and 0.75 are
    // followed by the ending frame.
    Tick(3);
    ASSERT_GE(vecs.size(), 2u);
    EXPECT_NEAR(vecs[0].y, -2.f, 1e-5f);
    EXPECT_EQ(end, glm::vec3(4, -4, 8));
    EXPECT_TRUE(faded);
    // Only alpha may change; the red, green and blue set above have to survive the fade exactly.
    EXPECT_EQ(material->color(), Color(0.2f, 0.4f, 0.6f, 0.f));

    std::vector<Color> colours;
    Run(RoutineUtils::LerpColour(
        Color(0, 0, 0, 0), Color(1, 1, 1, 1), 1.f, [&](Color c) { colours.push_back(c); }, {}, {},
        true));
    // Four more steps and the ending frame, which adds no colour, so five values are collected in
    // all.
    Tick(5);
    ASSERT_EQ(colours.size(), 5u);
    EXPECT_NEAR(colours[1].g, 0.5f, 1e-5f);
    EXPECT_EQ(colours.back(), Color(1, 1, 1, 1));
}

}  // namespace
