#pragma once
// The process's sound output through SDL2_mixer: opened on first use (44.1 kHz stereo). When no
// device can be opened (no sound card, a server without audio) it falls back to SDL's "dummy"
// driver, which plays silently at the right pace; SDL_AUDIODRIVER=dummy picks it directly (tests
// and CI). If even that fails the device is "silent": every audio call still keeps its state,
// nothing is heard, and start-up never fails because of audio. Main thread only.

#include <string>

namespace Engine {

class AudioDevice {
public:
    /// Opens the device if needed; true when a mixer is running (a real or the dummy driver).
    static bool Open();
    static bool IsOpen();
    /// The SDL audio driver in use ("pulseaudio", "dummy", ...), "none" when silent.
    static std::string DriverName();
    /// Output rate in Hz and channel count (what loaded clips are converted to).
    static int Frequency();
    static int Channels();

    /// A free mixer channel reserved for the caller, growing the mixer when all are taken;
    /// -1 when silent.
    static int AcquireChannel();
    /// Halts the channel and gives it back.
    static void ReleaseChannel(int channel);
};

}  // namespace Engine
