#pragma once
// The frame loop without a window: fixed 60 Hz frames on the null renderer, scripted input,
// bounded length (a headless run never waits forever).

#include <string>

#include "engine/input/Input.h"

struct HeadlessResult {
    long frames = 0;
    int scenesLoaded = 0;
    /// Wall-clock seconds of the frames after the first, measured by the window loop only: the
    /// first frame holds the start-up work (the first level's load, the first draws' shader
    /// builds), which says nothing of the rate the loop holds.
    double seconds = 0;
    /// The frames `seconds` covers.
    long timedFrames = 0;
    /// Of those, the frames whose own work (events, the tick and its drawing) took longer than a
    /// frame at the target rate, and the seconds the frames would last with each waiting only for
    /// the target (the longer of its work and a frame at the target rate) and for the machine
    /// (how late its sleep woke): the rate the machine allowed, which the loop may not fall below.
    long slowFrames = 0;
    double allowedSeconds = 0;
};

class HeadlessRunner {
public:
    /// Frames a run without --frames and without --input plays: the built-in demo.
    static constexpr long DEMO_FRAMES = 240;
    static constexpr float FRAME_DELTA = 1.f / 60.f;

    /// The built-in demo input: a press in the lower middle, a slow drag right, a release.
    static Engine::InputScript DemoInput();

    /// Runs `frames` frames of the current World, feeding `input`; stops early when SIGTERM or
    /// SIGINT asks the game to quit.
    static HeadlessResult Run(long frames, const Engine::InputScript& input);
};
