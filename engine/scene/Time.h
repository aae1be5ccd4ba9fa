#pragma once
// Frame time of the current World. Scaled values follow the time scale; unscaled ones do not.
// Tests drive frames with an explicit delta (World::Tick), so nothing here reads a wall clock.

namespace Engine {

class Time {
public:
    /// Scaled seconds of this frame (0 while the time scale is 0).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// The physics step, 0.02 s.
    static float FixedDeltaTime();
    /// Scaled seconds since start-up, at the start of this frame.
    static double Elapsed();
    static double UnscaledElapsed();
    /// Real seconds since start-up (the sum of every frame's real delta).
    static double RealtimeSinceStartup();
    static double FixedTime();
    static float TimeScale();
    /// 0 halts scaled waits, scaled time and physics. Negative values are taken as 0.
    static void SetTimeScale(float scale);
    static long FrameCount();
    /// Largest scaled delta of one frame; longer frames are cut to it (keeps physics stable).
    static constexpr float MAXIMUM_DELTA_TIME = 1.f / 3.f;
    static constexpr float FIXED_DELTA_TIME = 0.02f;
};

}  // namespace Engine
