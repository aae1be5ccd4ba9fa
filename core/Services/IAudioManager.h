#pragma once
// What the framework core relies on of the audio service (built with the audio issue).

#include <cstdint>
#include <functional>

namespace TNAudio {

class AudioClipReference;
class AudioSoundList;

class IAudioManager {
public:
    /// Implemented by the scene's `AudioInterface` (mixer, snapshots, sound list).
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
    };

    virtual ~IAudioManager() = default;
    virtual void Initialise(IDelegate* audioDelegate) = 0;
    /// Plays a clip on a channel (-1 one-shot, 0 master, 1 music, 2 effects, more per group)
    /// after `delayMs` milliseconds; `onFinished` runs when it ends.
    virtual void Play(const AudioClipReference& clip, int channel, std::uint64_t delayMs,
                      bool force, bool looping, std::function<void()> onFinished, float pitch) = 0;
    virtual void PlayOneShot(const AudioClipReference& clip, int channel, float volume,
                             float pitch) = 0;
    /// Moves a channel's volume to `volume` over `seconds` (0: at once).
    virtual void SetChannelVolumeInTime(int channel, float volume, float seconds) = 0;
    virtual void Stop(int channel) = 0;
    virtual AudioSoundList* GetAudioSoundList() = 0;
    virtual bool GetSFXEnabled() const = 0;
    virtual void SetSFXEnabled(bool enabled) = 0;
    virtual bool GetMusicEnabled() const = 0;
    virtual void SetMusicEnabled(bool enabled) = 0;
};

}  // namespace TNAudio
