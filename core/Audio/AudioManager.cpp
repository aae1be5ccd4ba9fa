/*
 * Routes sounds to numbered channels and keeps the mixer in step with the music and effects
 * settings. Initialise subscribes to ad events, builds one channel per mixer group, reads the
 * saved settings and applies the matching snapshot. Later setting changes and the end of an ad's
 * muting go through UpdateChannels, which derives the snapshot afresh from the two flags. The
 * delegate supplies the mixer, snapshots and sound list, and may be absent, so its users check for
 * null.
 */
#include "core/Audio/AudioManager.h"

#include <algorithm>
#include <string>

#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/Utils/RoutineHelper.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "monetisation/Ads/AdEvents.h"
#include "monetisation/Analytics/Schemas.h"

namespace TNAudio {

using TNAds::Ads::AdEvents;

AudioManager::AudioManager() = default;

AudioManager::~AudioManager() {
    // The subscriptions last as long as the manager, which start-up keeps for the whole
    // process; a manager that goes earlier (tests) must not leave them pointing at it.
    if (!m_subscribed) return;
    AdEvents::AdStartedShow().Remove(this, &AudioManager::HandleAdStartedShow);
    AdEvents::AdShown().Remove(this, &AudioManager::HandleAdShown);
    AdEvents::AdFailedShow().Remove(this, &AudioManager::HandleAdFailedShow);
}

void AudioManager::Initialise(IDelegate* audioDelegate) {
    m_delegate = TNCore::ServiceHandle<IDelegate>(audioDelegate);
    // A second call may bring a new delegate, but must not add the handlers again, or each event
    // would run them twice.
    if (!m_subscribed) {
        AdEvents::AdStartedShow().Add(this, &AudioManager::HandleAdStartedShow);
        AdEvents::AdShown().Add(this, &AudioManager::HandleAdShown);
        AdEvents::AdFailedShow().Add(this, &AudioManager::HandleAdFailedShow);
        m_subscribed = true;
    }
    if (!m_delegate) return;

    PopulateChannels();
    // The sound list loads now, at start-up, and so starts decoding every sound it names on a
    // worker: the first play of each (the level-complete jingle) then decodes nothing.
    audioDelegate->GetAudioSoundList();
    if (auto* core = TNCore::Revovavo::Instance().Core()) {
        // A missing key reads as 1, so sound is on until the player turns it off. Any value other
        // than 1 counts as off.
        m_musicEnabled = core->GetInt(MUSIC_ENABLED_KEY, 1) == 1;
        m_sfxEnabled = core->GetInt(SFX_ENABLED_KEY, 1) == 1;
    }
    // This has to follow the reads above, because the snapshot is chosen from the two flags.
    UpdateChannels();
}

void AudioManager::PopulateChannels() {
    IDelegate* audioDelegate = m_delegate.Get();
    std::shared_ptr<Engine::AudioMixer> mixer =
        audioDelegate ? audioDelegate->GetAudioMixer() : nullptr;
    if (!mixer) {
        Engine::Log::Error(
            "audio: the audio interface names no usable mixer, so there are no channels and "
            "every sound plays outside the mixer; set its m_audioMixer");
        return;
    }
    // Every group, in the mixer's order: the channel number is the group's index.
    const std::vector<int> groups = mixer->FindMatchingGroups("");
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string& groupName = mixer->groups()[static_cast<std::size_t>(groups[i])].name;
        Engine::GameObject* host =
            Engine::GameObject::Create(groupName + " Channel (" + std::to_string(i) + ")");
        // The host objects must survive scene changes, as the channels are created here and not
        // again on a scene load.
        Engine::SceneManager::DontDestroyOnLoad(host);
        auto* channel = host->AddComponent<AudioChannel>();
        // The channel number is the position i in the list, while groups[i] is the mixer's own
        // index for the group, which is what the source's output needs.
        channel->Init(mixer, groups[i]);
        m_channels.emplace_back(channel);
    }
}

// Null has two causes: a number out of range, or a channel whose object has been destroyed.
AudioChannel* AudioManager::GetChannel(int channel) const {
    if (channel < 0 || channel >= ChannelCount()) return nullptr;
    return m_channels[static_cast<std::size_t>(channel)].Get();
}

Engine::AudioSource* AudioManager::GetAudioSourceForChannel(int channel) const {
    AudioChannel* audioChannel = GetChannel(channel);
    return audioChannel ? audioChannel->GetAudioSource() : nullptr;
}

void AudioManager::Play(const AudioClipReference& clip, int channel, std::uint64_t delay,
                        bool force, bool looping, std::function<void()> onFinished, float pitch) {
    // The range is tested apart from GetChannel to tell those two cases apart. With 3 channels,
    // number 2 is the last valid one; a destroyed channel in range plays nothing, while -1 or 3
    // plays at the world origin. Only the clip is passed on there, not the delay, looping, pitch
    // or callback.
    if (channel >= 0 && channel < ChannelCount()) {
        if (AudioChannel* audioChannel = GetChannel(channel))
            audioChannel->Play(clip, delay, force, looping, std::move(onFinished), pitch);
        return;
    }
    PlayClipAtPoint(clip, glm::vec3(0.f));
}

void AudioManager::PlayOneShot(const AudioClipReference& clip, int channel, float volume,
                               float pitch) {
    // The same split as in Play: a number in range never falls through to the origin, even if its
    // channel is gone.
    if (channel >= 0 && channel < ChannelCount()) {
        if (AudioChannel* audioChannel = GetChannel(channel))
            audioChannel->PlayOneShot(clip, volume, pitch);
        return;
    }
    PlayClipAtPoint(clip, glm::vec3(0.f));
}

void AudioManager::PlayClipAtPoint(const AudioClipReference& clip, const glm::vec3& position) {
    // Full volume: the play-at-position path ignores the reference's volume.
    if (std::shared_ptr<Engine::AudioClip> audioClip = clip.Clip())
        Engine::AudioSource::PlayClipAtPoint(std::move(audioClip), position, 1.f);
}

void AudioManager::Stop(int channel) {
    if (AudioChannel* audioChannel = GetChannel(channel)) audioChannel->Stop();
}

void AudioManager::SetLooping(int channel, bool looping) {
    if (AudioChannel* audioChannel = GetChannel(channel)) {
        audioChannel->SetLooping(looping);
    } else {
        Engine::Log::Error("audio: SetLooping on channel " + std::to_string(channel) +
                           ", which does not exist (the mixer has " +
                           std::to_string(ChannelCount()) + " groups)");
    }
}

void AudioManager::PauseChannel(int channel, float fadeTime) {
    if (AudioChannel* audioChannel = GetChannel(channel)) audioChannel->Pause(fadeTime);
}

void AudioManager::UnpauseChannel(int channel, float fadeTime) {
    if (AudioChannel* audioChannel = GetChannel(channel)) audioChannel->Unpause(fadeTime);
}

// Changes the source's volume directly and leaves the channel's base volume alone, so the next
// clip played on the channel starts from the base volume again. A time of 0 or less applies at
// once; without a RoutineHelper a timed change does not happen.
void AudioManager::SetChannelVolumeInTime(int channel, float volume, float time) {
    Engine::AudioSource* source = GetAudioSourceForChannel(channel);
    if (!source) return;
    if (time <= 0.f) {
        source->SetVolume(volume);
        return;
    }
    if (auto* runner = TNCore::Utils::RoutineHelper::Instance())
        runner->Run(SetVolumeInTime(Engine::Ref<Engine::AudioSource>(source), volume, time));
}

// The reference is taken by value because the routine outlives the call that started it and must
// hold its own copy across the waits.
Engine::Routine AudioManager::SetVolumeInTime(Engine::Ref<Engine::AudioSource> source, float volume,
                                              float time) {
    const float startVolume = source ? source->volume() : 0.f;
    float elapsed = 0.f;
    while (elapsed < time) {
        co_await Engine::WaitFrame{};
        if (!source) co_return;
        elapsed += Engine::Time::DeltaTime();
        // From 1 to 0.2 over 2 s, an elapsed 0.5 s gives progress 0.25 and volume 0.8. The cap
        // stops a long last frame from overshooting the target.
        const float progress = std::min(elapsed / time, 1.f);
        source->SetVolume(startVolume + (volume - startVolume) * progress);
    }
    // Sets the exact target, free of rounding from the interpolation. It also covers a time of 0
    // or less, where the loop never runs.
    if (source) source->SetVolume(volume);
}

void AudioManager::SendToggledRecord(const char* context, bool enabled) {
    if (auto* analytics = TNCore::Revovavo::Instance().Analytics())
        analytics->AddClosedEvent(std::make_shared<TNAnalytics::PlayerInteractionSchema>(
            context, TNAnalytics::PlayerInteractionSchema::InteractionAction::TOGGLED,
            enabled ? 1 : 0));
}

void AudioManager::SetMusicEnabled(bool enabled) {
    // The flag changes first, since both UpdateChannels and SaveAudioSettings read the member and
    // not the argument.
    m_musicEnabled = enabled;
    UpdateChannels();
    SaveAudioSettings();
    SendToggledRecord("Audio Music", enabled);
}

void AudioManager::SetSFXEnabled(bool enabled) {
    m_sfxEnabled = enabled;
    UpdateChannels();
    SaveAudioSettings();
    SendToggledRecord("Audio SFX", enabled);
}

// Writes both settings whichever one changed. Without the core service the change lasts only as
// long as this manager.
void AudioManager::SaveAudioSettings() {
    if (auto* core = TNCore::Revovavo::Instance().Core()) {
        core->SetBool(MUSIC_ENABLED_KEY, m_musicEnabled);
        core->SetBool(SFX_ENABLED_KEY, m_sfxEnabled);
    }
}

AudioSoundList* AudioManager::GetAudioSoundList() {
    IDelegate* audioDelegate = m_delegate.Get();
    return audioDelegate ? audioDelegate->GetAudioSoundList() : nullptr;
}

// Maps the two flags to one of four snapshots: music on with effects off picks the music snapshot,
// both off the none snapshot. The transition takes 0 seconds, so the change is immediate. With no
// delegate or no snapshot the mixer stays as it is.
void AudioManager::UpdateChannels() {
    IDelegate* audioDelegate = m_delegate.Get();
    if (!audioDelegate) return;
    const Engine::AudioMixerSnapshot* snapshot = nullptr;
    if (m_musicEnabled && m_sfxEnabled) {
        snapshot = audioDelegate->GetAllSnapshot();
    } else if (m_musicEnabled) {
        snapshot = audioDelegate->GetMusicSnapshot();
    } else if (m_sfxEnabled) {
        snapshot = audioDelegate->GetSFXSnapshot();
    } else {
        snapshot = audioDelegate->GetNoneSnapshot();
    }
    if (snapshot) snapshot->TransitionTo(0.f);
}

// Leaves the two flags untouched, which is what lets UpdateChannels bring back the player's own
// choice afterwards.
void AudioManager::MuteForAds() {
    IDelegate* audioDelegate = m_delegate.Get();
    if (!audioDelegate) return;
    if (const Engine::AudioMixerSnapshot* none = audioDelegate->GetNoneSnapshot())
        none->TransitionTo(0.f);
}

void AudioManager::HandleAdStartedShow() {
    MuteForAds();
}
// Shown and failed both restore the mix, so either outcome ends the muting begun when the ad
// started. If music was off before the ad, it stays off.
void AudioManager::HandleAdShown(const std::string&) {
    UpdateChannels();
}
void AudioManager::HandleAdFailedShow() {
    UpdateChannels();
}

}  // namespace TNAudio
