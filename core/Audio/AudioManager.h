#pragma once
// The game's sounds and music on numbered channels, one per group of the audio interface's
// mixer in the mixer's order (0 master, 1 music, 2 sound effects, then the game's own groups);
// -1, or any number without a channel, plays once outside the mixer at full volume. Keeps the
// player's music and sound-effect switches in the save bucket "Audio" (on when nothing is
// stored; a stored value other than 1 is off), selects the mixer snapshot matching them, and
// silences everything from an advert's start until it ends or fails. Built once by start-up
// and alive for the whole process; game code reaches it through Revovavo's audio access and
// Tarnel. Main thread only.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/Audio/AudioChannel.h"
#include "core/Audio/AudioClipReference.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Locator/ServiceHandle.h"
#include "core/Services/IAudioManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace TNAudio {

class AudioManager : public IAudioManager {
public:
    static constexpr int CHANNEL_ONESHOT = -1;
    static constexpr int CHANNEL_MASTER = 0;
    static constexpr int CHANNEL_MUSIC = 1;
    static constexpr int CHANNEL_SFX = 2;
    /// Save keys of the switches (bucket "Audio").
    static constexpr const char* MUSIC_ENABLED_KEY = "MUSIC_ENABLED";
    static constexpr const char* SFX_ENABLED_KEY = "SFX_ENABLED";

    AudioManager();
    ~AudioManager() override;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    /// Subscribes to the ad events; then, with a delegate, makes one channel per mixer group,
    /// reads the switches from the save store and selects their snapshot. Without a delegate
    /// there are no channels, both switches stay on and no snapshot is chosen.
    void Initialise(IDelegate* audioDelegate) override;

    void Play(const AudioClipReference& clip, int channel, std::uint64_t delay, bool force,
              bool looping, std::function<void()> onFinished, float pitch) override;
    void PlayOneShot(const AudioClipReference& clip, int channel, float volume,
                     float pitch) override;
    /// Stops a channel's clip and one-shots; numbers without a channel are ignored.
    void Stop(int channel) override;
    void SetLooping(int channel, bool looping);
    void PauseChannel(int channel, float fadeTime);
    void UnpauseChannel(int channel, float fadeTime);
    /// Sets the channel source's volume at once (time 0 or less) or moves it there linearly
    /// over `time` seconds of game time, one step per frame. The channel's base volume stays,
    /// so the next Play sets the volume from it again.
    void SetChannelVolumeInTime(int channel, float volume, float time) override;

    /// The channel, none for a number without one.
    AudioChannel* GetChannel(int channel) const;
    Engine::AudioSource* GetAudioSourceForChannel(int channel) const;
    int ChannelCount() const { return static_cast<int>(m_channels.size()); }

    bool GetMusicEnabled() const override { return m_musicEnabled; }
    bool GetSFXEnabled() const override { return m_sfxEnabled; }
    /// Store the switch, select the snapshot and save both switches.
    void SetMusicEnabled(bool enabled) override;
    void SetSFXEnabled(bool enabled) override;

    /// The delegate's sound list, asked each time (the game may switch lists at run time).
    AudioSoundList* GetAudioSoundList() override;

    /// Switches to the silent snapshot at once.
    void MuteForAds();
    /// Selects the snapshot of the switches at once: All, Music, SFX or None.
    void UpdateChannels();
    void SaveAudioSettings();
    /// Plays a clip once outside every mixer group, at full volume (positions are not heard).
    void PlayClipAtPoint(const AudioClipReference& clip, const glm::vec3& position);

private:
    /// The switch's "player_interaction" record (action TOGGLED, value 1 or 0).
    static void SendToggledRecord(const char* context, bool enabled);

    void PopulateChannels();
    void HandleAdStartedShow();
    void HandleAdShown(const std::string& location);
    void HandleAdFailedShow();
    static Engine::Routine SetVolumeInTime(Engine::Ref<Engine::AudioSource> source, float volume,
                                           float time);

    TNCore::ServiceHandle<IDelegate> m_delegate;
    std::vector<Engine::Ref<AudioChannel>> m_channels;
    bool m_sfxEnabled = true;
    bool m_musicEnabled = true;
    bool m_subscribed = false;
};

}  // namespace TNAudio
