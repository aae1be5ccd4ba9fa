/*
 * Opens the mixer once for the process and hands out its channels by number. All functions share
 * one state: Open fills it, falling back to the dummy driver, and AcquireChannel and
 * ReleaseChannel mark entries in its reservation list, whose size must match the mixer's channel
 * count.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <vector>

#include "engine/io/Log.h"

namespace Engine {
namespace {
struct DeviceState {
    bool tried = false;
    bool open = false;
    std::string driver = "none";
    int frequency = 44100;
    int channels = 2;
    std::vector<bool> reserved;
};
DeviceState& D() {
    static DeviceState s_state;
    return s_state;
}

bool TryOpen(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        *error = std::string("mixer: ") + Mix_GetError();
        // Undoes the successful init above, so that a second attempt starts afresh with another
        // driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

bool AudioDevice::Open() {
    DeviceState& d = D();
    // The outcome is final: after a failure later calls return false without trying again.
    if (d.tried) return d.open;
    d.tried = true;
    std::string error;
    bool ok = TryOpen(&error);
    if (!ok) {
        const char* asked = std::getenv("SDL_AUDIODRIVER");
        Log::Warning("no sound device (" + error + "); using the silent dummy driver");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // An explicit driver in the environment wins over the hint, so replace it too.
        if (asked) setenv("SDL_AUDIODRIVER", "dummy", 1);
        ok = TryOpen(&error);
        if (!ok) Log::Warning("the dummy audio driver failed too (" + error + "); sound is off");
    }
    d.open = ok;
    if (ok) {
        int freq = 0, ch = 0;
        Uint16 format = 0;
        // If the query fails, the defaults of 44100 Hz and 2 channels stay.
        if (Mix_QuerySpec(&freq, &format, &ch)) {
            d.frequency = freq;
            d.channels = ch;
        }
        const char* name = SDL_GetCurrentAudioDriver();
        d.driver = name ? name : "unknown";
        Mix_AllocateChannels(32);
        d.reserved.assign(32, false);
    }
    return ok;
}

bool AudioDevice::IsOpen() {
    return D().open;
}
std::string AudioDevice::DriverName() {
    Open();
    return D().driver;
}
// Does not open the device; before Open this is the default rate.
int AudioDevice::Frequency() {
    return D().frequency;
}
int AudioDevice::Channels() {
    return D().channels;
}

// Returns the lowest free channel, or -1 without a device. The caller keeps it until
// ReleaseChannel.
int AudioDevice::AcquireChannel() {
    if (!Open()) return -1;
    DeviceState& d = D();
    for (std::size_t i = 0; i < d.reserved.size(); ++i) {
        if (!d.reserved[i]) {
            d.reserved[i] = true;
            return static_cast<int>(i);
        }
    }
    // With all 32 channels taken the pool doubles to 64 and channel 32 is returned. 1024 is the
    // largest size reached.
    const int grown = static_cast<int>(d.reserved.size()) * 2;
    if (grown > 1024) return -1;  // runaway one-shots: refuse rather than grow forever
    Mix_AllocateChannels(grown);
    const int first = static_cast<int>(d.reserved.size());
    d.reserved.resize(static_cast<std::size_t>(grown), false);
    d.reserved[static_cast<std::size_t>(first)] = true;
    return first;
}

void AudioDevice::ReleaseChannel(int channel) {
    DeviceState& d = D();
    if (channel < 0 || channel >= static_cast<int>(d.reserved.size())) return;
    if (d.open) {
        // Stops the sound and restores full volume, so the next owner inherits neither.
        Mix_HaltChannel(channel);
        Mix_Volume(channel, MIX_MAX_VOLUME);
    }
    d.reserved[static_cast<std::size_t>(channel)] = false;
}

}  // namespace Engine
