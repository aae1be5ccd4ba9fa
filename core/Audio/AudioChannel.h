#pragma once
// One numbered audio channel: a component on its own persistent object, holding one audio
// source routed to one mixer group. A channel plays one clip at a time (a forced play replaces
// it) plus any number of one-shots on top, and calls the clip's end callback once the clip's
// length has passed (game time). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/Audio/AudioClipReference.h"
#include "core/Utils/BaseBehaviour.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace TNAudio {

class AudioChannel : public TNCore::Utils::BaseBehaviour {
public:
    /// Keeps the group, adds the channel's audio source to this object and routes it there.
    void Init(std::shared_ptr<Engine::AudioMixer> mixer, int group);

    /// Base volume of the channel: each clip plays at this times its reference's volume.
    void SetVolume(float volume) { m_baseVolume = volume; }
    float GetVolume() const { return m_baseVolume; }
    bool GetChannelPaused() const { return m_channelPaused; }
    void SetLooping(bool looping);

    /// Plays the clip after `delay` (samples at 44.1 kHz). A busy channel keeps its clip unless
    /// `force` is set; a forced clip replaces the running one together with its callback, and
    /// the replaced clip's end wait is dropped, so each callback runs at most once. `onFinished`
    /// runs the clip's length (in seconds, whatever the pitch, delay or looping) after this call.
    void Play(const AudioClipReference& clip, std::uint64_t delay, bool force, bool looping,
              std::function<void()> onFinished, float pitch);
    /// Plays the clip once on top of whatever plays, at its reference's volume times `volume`,
    /// then sets the source's pitch.
    void PlayOneShot(const AudioClipReference& clip, float volume, float pitch);
    /// Stops the clip and every one-shot of the channel.
    void Stop();
    /// Pauses (fading out over `fadeTime` seconds when above 0) or resumes (fading back to the
    /// base volume).
    void Pause(float fadeTime);
    void Unpause(float fadeTime);

    Engine::AudioSource* GetAudioSource() const { return m_audioSource.Get(); }
    int GetAudioMixerGroup() const { return m_audioMixerGroup; }

    void OnDestroy() override;

private:
    Engine::Routine OnClipEnd(float delaySeconds);
    Engine::Routine Lerp(float targetVolume, float time);

    float m_baseVolume = 1.f;
    Engine::Ref<Engine::AudioSource> m_audioSource;
    std::function<void()> m_callback;
    std::shared_ptr<Engine::AudioMixer> m_audioMixer;
    int m_audioMixerGroup = -1;
    bool m_channelPaused = false;
    Engine::RoutineHandle m_pauseFn;
    Engine::RoutineHandle m_clipEndWait;
};

}  // namespace TNAudio
