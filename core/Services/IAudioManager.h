#pragma once
// What the framework core relies on of the audio service (the concrete class is
// TNAudio::AudioManager in core/Audio).

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {
class AudioMixer;
class AudioMixerSnapshot;
}  // namespace Engine

namespace TNAudio {

class AudioClipReference;
class AudioSoundList;

class IAudioManager {
public:
    /// Implemented by the scene's `AudioInterface`: the mixer whose groups become the channels,
    /// the four snapshots that follow the switches, and the game's sound list. Any of them may
    /// be none (no channels, no snapshot change, no sounds).
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual std::shared_ptr<Engine::AudioMixer> GetAudioMixer() = 0;
        virtual const Engine::AudioMixerSnapshot* GetAllSnapshot() = 0;
        virtual const Engine::AudioMixerSnapshot* GetNoneSnapshot() = 0;
        virtual const Engine::AudioMixerSnapshot* GetMusicSnapshot() = 0;
        virtual const Engine::AudioMixerSnapshot* GetSFXSnapshot() = 0;
        virtual AudioSoundList* GetAudioSoundList() = 0;
    };

    virtual ~IAudioManager() = default;
    virtual void Initialise(IDelegate* audioDelegate) = 0;
    /// Plays a clip on a channel (-1 one-shot, 0 master, 1 music, 2 effects, more per group).
    /// `delay` goes to the audio source's delayed play (samples at 44.1 kHz); `onFinished` runs
    /// once the clip's length has passed.
    virtual void Play(const AudioClipReference& clip, int channel, std::uint64_t delay, bool force,
                      bool looping, std::function<void()> onFinished, float pitch) = 0;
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
