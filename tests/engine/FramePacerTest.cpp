// The window loop's frame pacing, on a fake clock: a loop whose frames take `work` of real time
// (and, with vsync, whose swap waits for the next refresh) is held at the target frame rate.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/FramePacer.h"

namespace {

using Clock = Engine::FramePacer::Clock;
using Seconds = std::chrono::duration<double>;

struct PacedLoop {
    Clock::time_point now{};
    int sleeps = 0;
    Clock::duration wakesLate{};  ///< how much later than asked a sleep ends (a busy machine)
    Engine::FramePacer pacer{[this] { return now; },
                             [this](Clock::time_point t) {
                                 ++sleeps;
                                 if (t > now) now = t + wakesLate;
                             }};

    void Advance(double seconds) {
        now += std::chrono::duration_cast<Clock::duration>(Seconds(seconds));
    }
    /// Runs `frames` frames of `work` seconds each; with `refreshHz` > 0 the swap then waits for
    /// the next refresh. Gives each frame's length (end to end).
    std::vector<double> Run(int frames, double work, double refreshHz, int target) {
        std::vector<double> lengths;
        Clock::time_point previous = now;
        for (int i = 0; i < frames; ++i) {
            Advance(work);
            if (refreshHz > 0) {
                const double t = Seconds(now.time_since_epoch()).count();
                const double next = std::ceil(t * refreshHz - 1e-9) / refreshHz;
                Advance(next - t);
            }
            pacer.EndFrame(target);
            lengths.push_back(Seconds(now - previous).count());
            previous = now;
        }
        return lengths;
    }
};

double Mean(const std::vector<double>& v, size_t from) {
    double sum = 0;
    for (size_t i = from; i < v.size(); ++i) sum += v[i];
    return sum / static_cast<double>(v.size() - from);
}

struct PacingCase {
    std::string name;
    double work;       // seconds of real work a frame
    double refreshHz;  // 0: the swap does not wait (software GL, vsync refused)
    int target;
    double expectedFps;
    bool expectSleeps;
    friend void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }
};

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, HoldsTheTargetWhateverTheSwapDoes) {
    const auto& c = GetParam();
    PacedLoop loop;
    const auto lengths = loop.Run(600, c.work, c.refreshHz, c.target);
    // After the probe frames every frame counts.
    const size_t settled = Engine::FramePacer::PROBE_FRAMES + 2;
    EXPECT_NEAR(1.0 / Mean(lengths, settled), c.expectedFps, c.expectedFps * 0.01);
    EXPECT_EQ(loop.sleeps > 0, c.expectSleeps) << loop.sleeps << " sleeps";
    if (c.expectSleeps) {
        // A drag of the same pixels over the same time moves the cannon as far as at 60 Hz:
        // every paced frame is as long as a headless frame, not just their average.
        for (size_t i = settled; i < lengths.size(); ++i)
            ASSERT_NEAR(lengths[i], 1.0 / c.target, 1e-6) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loops, FramePacerTest,
    ::testing::Values(
        // An uncapped software GL runs ~600 frames a second: held at 60.
        PacingCase{"UncappedSoftwareGl", 0.0016, 0, 60, 60, true},
        // A 144 Hz monitor with vsync gives 144 frames a second: held at 60.
        PacingCase{"VsyncFasterThanTheTarget", 0.002, 144, 60, 60, true},
        // A 60 Hz display with vsync already paces the loop: the pacer only measures (sleeping
        // too could miss a refresh and drop a frame).
        PacingCase{"VsyncAtTheTarget", 0.004, 60, 60, 60, false},
        // A loop slower than the target is never slowed further and never bursts.
        PacingCase{"SlowerThanTheTarget", 0.025, 0, 60, 40, false},
        // No target: unlimited.
        PacingCase{"NoTarget", 0.002, 0, -1, 500, false}),
    [](const auto& info) { return info.param.name; });

TEST(FramePacerSchedule, ALongFrameStartsANewScheduleInsteadOfABurst) {
    PacedLoop loop;
    loop.Run(100, 0.002, 0, 60);
    loop.Advance(0.5);  // a stall: a dragged window, a level loading
    loop.pacer.EndFrame(60);
    const auto after = loop.Run(10, 0.002, 0, 60);
    for (double length : after) EXPECT_NEAR(length, 1.0 / 60, 1e-6);
}

TEST(FramePacerSchedule, SaysHowLateEachSleepWokeAndNothingForAFrameThatDidNotSleep) {
    PacedLoop loop;
    loop.Run(100, 0.002, 0, 60);
    EXPECT_EQ(loop.pacer.lastWakeDelay(), 0.0);
    loop.wakesLate = std::chrono::microseconds(3000);
    loop.Run(1, 0.002, 0, 60);
    EXPECT_NEAR(loop.pacer.lastWakeDelay(), 0.003, 1e-9);
    // A frame longer than the target does not sleep: the last frame's delay is not kept.
    loop.Run(1, 0.030, 0, 60);
    EXPECT_EQ(loop.pacer.lastWakeDelay(), 0.0);
}

TEST(FramePacerSchedule, ANewTargetProbesAgain) {
    PacedLoop loop;
    loop.Run(100, 0.002, 0, 60);
    const auto at30 = loop.Run(200, 0.002, 0, 30);
    EXPECT_NEAR(1.0 / Mean(at30, Engine::FramePacer::PROBE_FRAMES + 2), 30, 0.3);
}

}  // namespace
