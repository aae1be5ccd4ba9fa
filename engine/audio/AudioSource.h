#pragma once
// Plays clips on its object, routed to a mixer group whose volume (and its parents') scales it.
// The source keeps its own play clock on the frame's real time (audio ignores the time scale):
// a clip that is not looped stops once its length divided by the pitch has passed, and
// isPlaying turns false in the first frame after that. A delayed play counts as playing while
// it waits. One-shots play on top of the source's clip, at their own volume, and Stop ends them
// too. Nothing here fails when there is no sound device: the state is kept all the same.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class AudioSource final : public Behaviour {
public:
    static void Reflect(FieldList& f);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The clip (the file clip loads on first use); null plays nothing.
    std::shared_ptr<AudioClip> clip() const;
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return m_volume; }
    void SetVolume(float v);
    float pitch() const { return m_pitch; }
    /// 0.01 to 3; values outside are clamped, non-finite ones ignored.
    void SetPitch(float p);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);
    bool mute() const { return m_mute; }
    void SetMute(bool m) { m_mute = m; }

    /// Routes the output to a group of a mixer (null mixer or -1: straight out at full volume).
    void SetOutput(std::shared_ptr<AudioMixer> mixer, int group);
    const std::shared_ptr<AudioMixer>& outputMixer() const { return m_mixer; }
    int outputGroup() const { return m_group; }

    void Play();
    /// Starts after `delaySamples` samples at 44.1 kHz.
    void Play(std::uint64_t delaySamples);
    void PlayDelayed(float seconds);
    /// Plays `clip` once on top of whatever plays, at volume × `volumeScale`.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    /// One-shot voices still sounding on top of the source's own clip.
    int oneShotsPlaying() const { return static_cast<int>(m_oneShots.size()); }
    bool isPaused() const { return m_paused; }
    /// The gain sent to the mixer now: volume × the group's effective volume (0 when muted).
    float outputVolume() const { return m_volume * OutputGain(); }
    /// Seconds into the clip (at pitch 1 this is real time since the start).
    float time() const { return m_position; }

    /// Plays a clip once outside every mixer group, at a point (positions are not spatialised).
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const glm::vec3& position,
                                float volume = 1.f);

    /// Advances the play clock (the audio system calls it each frame).
    void Advance(float seconds);

    AssetPath m_clip;
    AssetPath m_mixerAsset;
    std::string m_outputGroupName;
    float m_volume = 1.f;
    float m_pitch = 1.f;
    bool m_loop = false;
    bool m_playOnAwake = false;
    bool m_mute = false;

private:
    enum class State { Stopped, Delayed, Playing };
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        int channel = -1;
        float remaining = 0.f;  // real seconds left
        float volumeScale = 1.f;
    };
    bool CanPlay() const;
    void StartVoice();
    void StopVoice();
    float OutputGain() const;
    void ApplyVolumes();

    mutable std::shared_ptr<AudioClip> m_loadedClip;
    mutable std::string m_loadedClipPath;
    std::shared_ptr<AudioMixer> m_mixer;
    int m_group = -1;
    State m_state = State::Stopped;
    bool m_paused = false;
    float m_delay = 0.f;
    float m_position = 0.f;
    int m_channel = -1;
    std::vector<Voice> m_oneShots;
};

}  // namespace Engine
