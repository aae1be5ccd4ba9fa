#pragma once
// The engine's application settings that game code sets at run time.

namespace Engine {

class Application {
public:
    /// Frames a second the window loop holds; 0 or less leaves it unlimited (the default). The
    /// headless loop always steps 1/60 s and ignores it.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace Engine
