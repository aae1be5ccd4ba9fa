/*
 * Playback, channel volume and the sound switches are passed on to one audio service, whose
 * pointer is fetched again on every call. Without the service, commands are dropped and queries
 * answer false or null. The two looping-capable play methods meet in PlaySFX, and both volume
 * methods meet in SetChannelVolumeInTime, so each pair has a single place that reaches the
 * service.
 */
#pragma once
// Access to the audio service. PlaySFX and PlayMusic are the same call: the channel alone decides
// where a clip plays.

#include <cstdint>
#include <functional>

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/IAudioManager.h"

namespace TNCore {

class Revovavo::AudioAccess {
public:
    explicit AudioAccess(TNAudio::IAudioManager* audioManager) : m_audioManager(audioManager) {}

    // The service takes the channel second, while callers here pass it after the callback.
    // Integers, booleans and floats convert into one another silently, so a changed order could
    // still compile. Without the service `onFinished` is not called.
    void PlaySFX(const TNAudio::AudioClipReference& clip, std::uint64_t delay, bool force,
                 bool looping, std::function<void()> onFinished, int channel, float pitch) {
        if (auto* manager = m_audioManager.Get())
            manager->Play(clip, channel, delay, force, looping, std::move(onFinished), pitch);
    }
    void PlayMusic(const TNAudio::AudioClipReference& clip, std::uint64_t delay, bool force,
                   bool looping, std::function<void()> onFinished, int channel, float pitch) {
        PlaySFX(clip, delay, force, looping, std::move(onFinished), channel, pitch);
    }
    // Volume comes before channel here but after it in the service call; mixing them up would turn
    // a volume of 0.5 into channel 0.
    void PlayOneShotSFX(const TNAudio::AudioClipReference& clip, float volume, int channel,
                        float pitch) {
        if (auto* manager = m_audioManager.Get())
            manager->PlayOneShot(clip, channel, volume, pitch);
    }
    // A fade of zero seconds: (2, 0.5) becomes (2, 0.5, 0).
    void SetChannelVolume(int channel, float volume) {
        SetChannelVolumeInTime(channel, volume, 0.f);
    }
    void SetChannelVolumeInTime(int channel, float volume, float seconds) {
        if (auto* manager = m_audioManager.Get())
            manager->SetChannelVolumeInTime(channel, volume, seconds);
    }
    void Stop(int channel) {
        if (auto* manager = m_audioManager.Get()) manager->Stop(channel);
    }
    /// The game's sound list, or none without the audio service.
    TNAudio::AudioSoundList* AudioSoundList() {
        auto* manager = m_audioManager.Get();
        return manager ? manager->GetAudioSoundList() : nullptr;
    }
    // False means either switched off or no service, so it does not prove that the player turned
    // the sound off.
    bool GetSFXEnabled() const {
        auto* manager = m_audioManager.Get();
        return manager && manager->GetSFXEnabled();
    }
    void SetSFXEnabled(bool enabled) {
        if (auto* manager = m_audioManager.Get()) manager->SetSFXEnabled(enabled);
    }
    bool GetMusicEnabled() const {
        auto* manager = m_audioManager.Get();
        return manager && manager->GetMusicEnabled();
    }
    void SetMusicEnabled(bool enabled) {
        if (auto* manager = m_audioManager.Get()) manager->SetMusicEnabled(enabled);
    }

private:
    ServiceHandle<TNAudio::IAudioManager> m_audioManager;
};

}  // namespace TNCore
