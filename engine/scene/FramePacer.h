#pragma once
// Holds the window loop at a target frame rate. The cannon moves by pointer delta x frame time,
// so a loop that runs uncapped (a software GL, a 144 Hz monitor) changes how far a drag moves it.
// When the swap already waits for a display refresh at the target rate (vsync), the pacer only
// measures; otherwise it sleeps the rest of each frame.

#include <chrono>
#include <functional>
#include <vector>

namespace Engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using NowFn = std::function<Clock::time_point()>;
    using SleepFn = std::function<void(Clock::time_point)>;

    /// Frames measured unpaced at start to learn whether vsync gives the target.
    static constexpr int PROBE_FRAMES = 30;
    /// A measured median frame within this share of the target period counts as vsync.
    static constexpr double VSYNC_TOLERANCE = 0.05;

    /// `now` and `sleepUntil` default to the steady clock and a precise sleep (no busy wait).
    explicit FramePacer(NowFn now = nullptr, SleepFn sleepUntil = nullptr);

    /// Call once at the end of every frame with the current target (<= 0: unlimited).
    void EndFrame(int targetFrameRate);

    /// Whether the probe found the swap already pacing at the target.
    bool vsyncHoldsTarget() const { return m_vsyncHolds; }

    /// Seconds the last frame's sleep woke after its deadline (0 when it did not sleep): the
    /// machine's delay in giving the loop a processor back, not the loop's.
    double lastWakeDelay() const { return m_wakeDelay; }

private:
    NowFn m_now;
    SleepFn m_sleepUntil;
    int m_target = 0;
    Clock::time_point m_last{}, m_next{};
    std::vector<double> m_probe;  // seconds between frame ends while probing
    double m_wakeDelay = 0;
    bool m_probing = true, m_vsyncHolds = false, m_started = false;

    void Restart(int target, Clock::time_point now);
};

}  // namespace Engine
