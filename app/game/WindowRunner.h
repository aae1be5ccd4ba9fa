#pragma once
// The frame loop with a window: a portrait SDL2 window drawn through OpenGL, the mouse as the
// touch pointer, Escape as the back button, frames timed by the clock. Also the offscreen
// screenshot: the same frames drawn into an offscreen target, the last one written as a PNG.

#include <string>

#include "HeadlessRunner.h"

class WindowRunner {
public:
    static constexpr int DEFAULT_WIDTH = 720;
    static constexpr int DEFAULT_HEIGHT = 1280;
    /// Longest frame step fed to the World, so a stall (a dragged window) does not jump.
    static constexpr float MAX_FRAME_DELTA = 0.1f;

    /// Opens the window and runs until it is closed (or `frames` frames when >= 0). False, with
    /// the reason in `error`, when no window or GL context could be made.
    static bool Run(long frames, const Engine::InputScript& input, HeadlessResult& result,
                    std::string& error);

    /// Runs `frames` frames (at least one) drawn offscreen at the default size and writes the
    /// last one to `file`. False with the reason when GL or the file fails.
    static bool Screenshot(const std::string& file, long frames, const Engine::InputScript& input,
                           HeadlessResult& result, std::string& error);
};
